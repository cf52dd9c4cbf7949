/*
 * Reads and writes directory entries while keeping the stream's position intact: a reader jumps to
 * its chunk and returns on destruction, a writer patches its entry and goes back to the end.
 */
#include "engine/fileio/StreamChunk.h"

#include "engine/stream/LStream.h"

StreamChunk::StreamChunk(LStream* stream, int32_t slot)
    : fStream(stream)
    , fSavedMarker(stream->GetMarker())
{
    // The whole slot entry must be there; a cut directory is a missing chunk.
    if (slot < 0 || int64_t(stream->GetLength()) < int64_t(slot) + 8)
        return;
    stream->SetMarker(slot, kFromStart);
    int32_t offset = 0, length = 0;
    stream->ReadInt32Pair(offset, length);
    if (length == 0 || !ChunkFitsStream(offset, length, stream->GetLength()))
        return;
    // Set only once the entry has passed, so after an early return the chunk counts as absent.
    fLength = length;
    stream->SetMarker(offset, kFromStart);
}

bool ChunkFitsStream(int32_t offset, int32_t length, int64_t streamLength)
{
    if (length == 0)
        return true;
    return offset >= 0 && length > 0 && int64_t(offset) + int64_t(length) <= streamLength;
}

StreamChunk::~StreamChunk()
{
    fStream->SetMarker(fSavedMarker, kFromStart);
}

ChunkWriter::ChunkWriter(LStream* stream, int32_t slot)
    : fStream(stream)
    , fStart(stream->GetMarker())
    , fSlot(slot)
{
}

void ChunkWriter::Close()
{
    const int32_t end = fStream->GetMarker();
    fStream->SetMarker(fSlot, kFromStart);
    // A chunk begun at 96 and ended at 120 is recorded as {96, 24}.
    fStream->WriteInt32Pair(fStart, end - fStart);
    fStream->SetMarker(end, kFromStart);
}

void PadWithZeroPairs(int32_t end, LStream* stream)
{
    // Whole pairs are written, so from 0 an end of 90 stops at 96.
    while (stream->GetMarker() < end)
        stream->WriteInt32Pair(0, 0);
}
