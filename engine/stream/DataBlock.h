#pragma once

#include <cstddef>

// Heap blocks of bytes that know their size, as LStream::ReadPtr makes them and
// LStream::WritePtr writes them.

// A new block of size bytes (zeroed), or null when memory is short.
char* NewDataBlock(size_t size);
// A new block holding a copy of the bytes, or null when memory is short.
char* NewDataBlock(const void* bytes, size_t size);
size_t GetDataBlockSize(const char* block);
// Frees a block made by NewDataBlock; null is ignored.
void DisposeDataBlock(char* block);
