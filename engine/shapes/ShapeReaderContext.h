#pragma once

#include <cstdint>

class HashTable;
class LStream;

// What the shape reader hands to ReadExtraData: the stream positioned after the shape's class
// data, the drawing's version and the table of identities read so far.
struct ShapeReaderContext {
    LStream* fStream = nullptr;
    int16_t fVersion = 7;
    HashTable* fIdentities = nullptr;
};
