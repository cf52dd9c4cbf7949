#pragma once

#include <cstdint>

// One picture comment: kind, its size and size bytes of data (or null). Kind 43 carries the
// characters of a text opcode; kind 100 the program's own objects. Malformed data is ignored.
void InterpretPictureComment(int16_t kind, int16_t size, const uint8_t* data);
