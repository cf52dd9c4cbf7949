#pragma once

#include <cstdint>

class LStream;

// The directory of a native drawing file: 25 slots of {int32 offset, int32 length} from byte
// 960, slot N at byte offset N; the chunks begin at 1160.
constexpr int32_t kChunkDirectoryStart = 960;
constexpr int32_t kChunkDirectoryEnd = 1160;

// Whether a chunk of a directory entry lies wholly inside a stream of that many bytes.
bool ChunkFitsStream(int32_t offset, int32_t length, int64_t streamLength);

// The read-side cursor of one chunk: positions the stream at the chunk of a directory slot
// and moves it back to where it was when destroyed. A slot beyond the end of the stream, of
// length 0, or whose chunk runs past the end of the stream is an absent chunk.
class StreamChunk {
public:
    StreamChunk(LStream* stream, int32_t slot);
    ~StreamChunk();

    bool IsPresent() const { return fLength != 0; }
    int32_t GetLength() const { return fLength; }

    StreamChunk(const StreamChunk&) = delete;
    StreamChunk& operator=(const StreamChunk&) = delete;

private:
    LStream* fStream;
    int32_t fSavedMarker;
    int32_t fLength = 0;
};

// The write-side cursor: opened at the current position; Close writes the slot entry with
// the bytes written since.
class ChunkWriter {
public:
    ChunkWriter(LStream* stream, int32_t slot);
    void Close();

    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

private:
    LStream* fStream;
    int32_t fStart;
    int32_t fSlot;
};

// Writes pairs of int32 zeros while the position is below end.
void PadWithZeroPairs(int32_t end, LStream* stream);
