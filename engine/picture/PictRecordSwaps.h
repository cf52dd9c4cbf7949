#pragma once

#include <cstddef>
#include <cstdint>

// In-place conversions of the big-endian parts of own-object records to host order. Each
// routine touches only the bytes its block holds: a block shorter than its layout is left
// as it is and the routine answers false.

// The link block: int32 at 0, two int16 at 4, four int32 at 8, then entries of three int32
// from 24 (only when size is at least 36). Needs the 24-byte head.
bool SwapLinkData(uint8_t* block, size_t size);
// Two int32.
bool SwapFixedPair(uint8_t* block, size_t size);
// The count (int16 at 0, already host order) and its runs of 20 bytes from 4: int32, three
// int16, face and padding bytes, int16 size, three uint16 colour components.
bool SwapStyleRuns(uint8_t* table, size_t size);
bool SwapFillModelRecord(uint8_t* block, size_t size); // 28 bytes
bool SwapPenModelRecord(uint8_t* block, size_t size); // 72 bytes
bool SwapClassicPenRecord(uint8_t* block, size_t size); // 16 bytes
bool SwapValueLabelRecord(uint8_t* block, size_t size); // 136 bytes
bool SwapInt16Block(uint8_t* block, size_t size); // 16 bytes
