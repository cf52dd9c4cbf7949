/*
 * Finds a block of typed resources at the end of a stream and loads its entries into a map from
 * type and id to bytes. Both stream functions rely on the 28-byte trailer: HasResourceFork starts
 * at the last one and follows the back distances to earlier ones, while ReadResourceMap looks at
 * the last one alone. A true answer from the first is therefore no promise of entries from the
 * second. Lookups hand out copies, so changes made to a handle do not reach the map.
 */
#include "engine/fileio/ResourceMap.h"

#include "engine/geometry/LException.h"
#include "engine/stream/LStream.h"

#include <cstring>
#include <new>

namespace {

constexpr int32_t kTrailerBytes = 28;
constexpr int32_t kEntryHeadBytes = 16;

struct Trailer {
    int32_t fDistance = 0; // from the block's start to the end of the data
    int32_t fEntryBytes = 0;
    uint8_t fType[4] = {};
    int32_t fBack = 0; // from this trailer's start to the previous one's
    bool fSigned = false; // "RBAL" and "RPH "
};

// Big-endian: the bytes 0, 0, 1, 44 give 300. Each of the upper bytes is widened to unsigned
// before its shift, because a byte of 128 or more shifted by 24 would not fit a signed int.
int32_t Int32At(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

// False when the 28 bytes at start cannot be read.
bool ReadTrailer(LStream* stream, int32_t start, Trailer& t)
{
    // Subtracting from the length avoids start + 28, which could overflow. With a length of 100,
    // 72 is the last start accepted.
    if (start < 0 || stream->GetLength() - start < kTrailerBytes)
        return false;
    uint8_t b[kTrailerBytes];
    stream->SetMarker(start, kFromStart);
    if (stream->ReadData(b, kTrailerBytes) != kTrailerBytes)
        return false;
    t.fDistance = Int32At(b);
    t.fEntryBytes = Int32At(b + 4);
    std::memcpy(t.fType, b + 8, 4);
    // Bytes 12 to 15 of the trailer are passed over.
    t.fBack = Int32At(b + 16);
    t.fSigned = std::memcmp(b + 20, "RBAL", 4) == 0 && std::memcmp(b + 24, "RPH ", 4) == 0;
    return true;
}

bool IsResourceBlock(const Trailer& t)
{
    return std::memcmp(t.fType, "RSRC", 4) == 0;
}

} // namespace

bool ResourceHandle::SetSize(size_t size)
{
    try {
        fData.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ResourceMap::Add(std::vector<uint8_t> data, uint32_t type, int16_t id)
{
    fTypes[type][id] = std::make_shared<const std::vector<uint8_t>>(std::move(data));
}

std::unique_ptr<ResourceHandle> ResourceMap::GetResource(uint32_t type, int16_t id) const
{
    const auto t = fTypes.find(type);
    if (t == fTypes.end())
        return nullptr;
    const auto r = t->second.find(id);
    if (r == t->second.end() || !r->second)
        return nullptr;
    return std::make_unique<ResourceHandle>(*r->second, id);
}

std::unique_ptr<ResourceHandle> ResourceMap::GetIndResource(uint32_t type, int64_t index) const
{
    const auto t = fTypes.find(type);
    // The order of the tests matters: index is known to be at least 1 before it is cast to
    // unsigned, and the type is known to exist before its map is asked for a size.
    if (index < 1 || t == fTypes.end() || uint64_t(index) > t->second.size())
        return nullptr;
    // The inner map is sorted by signed id, so with the ids -2, 5 and 128 index 2 gives 5.
    auto r = t->second.begin();
    std::advance(r, index - 1);
    if (!r->second)
        return nullptr;
    return std::make_unique<ResourceHandle>(*r->second, r->first);
}

size_t ResourceMap::CountResources(uint32_t type) const
{
    const auto t = fTypes.find(type);
    return t == fTypes.end() ? 0 : t->second.size();
}

bool HasResourceFork(LStream* stream)
{
    if (!stream || stream->GetLength() < kTrailerBytes)
        return false;
    int32_t start = stream->GetLength() - kTrailerBytes;
    Trailer t;
    while (ReadTrailer(stream, start, t) && t.fSigned) {
        if (IsResourceBlock(t))
            return true;
        // Only a step backwards ends.
        if (t.fBack <= 0 || t.fBack > start)
            return false;
        // With a length of 1000 the first start is 972, and a back distance of 100 leads to 872.
        // The start falls on each turn and cannot go below 0, so the loop ends.
        start -= t.fBack;
    }
    return false;
}

void ReadResourceMap(LStream* stream, ResourceMap* map)
{
    if (!stream || !map)
        return;
    const int32_t length = stream->GetLength();
    const int32_t trailerStart = length - kTrailerBytes;
    Trailer t;
    if (!ReadTrailer(stream, trailerStart, t) || !t.fSigned || !IsResourceBlock(t))
        return;
    // The block and its entries lie before the trailer.
    if (t.fDistance < kTrailerBytes || t.fDistance > length || t.fEntryBytes < 0
        || int64_t(t.fEntryBytes) > int64_t(t.fDistance) - kTrailerBytes)
        return;
    // The distance is counted back from the end of the stream: length 1000 and distance 300 put
    // the first entry at 700, with at most 272 bytes of entries before the trailer.
    stream->SetMarker(length - t.fDistance, kFromStart);
    int64_t remaining = t.fEntryBytes;
    try {
        while (remaining > 0) {
            if (remaining < kEntryHeadBytes)
                return;
            int32_t entryLength = 0, dataLength = 0, type = 0;
            int16_t id = 0;
            uint8_t unused = 0, nameLength = 0;
            *stream >> entryLength >> dataLength >> type >> id >> unused >> nameLength;
            // The parts are added in 64 bits, so a huge dataLength cannot wrap round to a match; a
            // 5-byte name and 20 data bytes need an entry length of 41. As this comes before the
            // vector is made, its size is bounded by what the block has left.
            if (dataLength < 0
                || int64_t(entryLength) != int64_t(kEntryHeadBytes) + nameLength + dataLength
                || entryLength > remaining)
                return;
            // The name is read just to get past it. Its length is a single byte, so 255 is enough
            // room.
            uint8_t name[255];
            if (nameLength != 0)
                stream->ReadBlock(name, nameLength);
            std::vector<uint8_t> data(static_cast<size_t>(dataLength));
            if (dataLength > 0)
                stream->ReadBlock(data.data(), dataLength);
            map->Add(std::move(data), uint32_t(type), id);
            remaining -= entryLength;
        }
    } catch (const LException&) {
        // The entries read so far stay.
    }
}
