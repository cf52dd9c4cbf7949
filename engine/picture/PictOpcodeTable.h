#pragma once

#include <cstdint>

// The version-2 picture opcodes as published (Imaging With QuickDraw, appendix A, table A-2):
// one row per opcode or per run of reserved opcodes sharing a data length.
struct PictOpcode {
    int64_t fFirst;
    int64_t fLast;
    const char* fName;
    const char* fDescription;
    // A byte count, or kRegionSized (the data begins with its own 16-bit size),
    // kWordLength (a 16-bit length follows the opcode), kLongLength (a 32-bit length).
    int64_t fDataLength;
};

constexpr int64_t kRegionSized = -1;
constexpr int64_t kWordLength = -2;
constexpr int64_t kLongLength = -4;

// Null for an opcode the table does not list. Reserved opcodes $0100 to $7FFF other than
// Version and HeaderOp are not listed, so that a version-1 picture (whose first opcode reads
// as $11xx) fails at once.
const PictOpcode* FindPictOpcode(int64_t opcode);
// The rows, for tests.
const PictOpcode* PictOpcodeRows(int64_t* count);
