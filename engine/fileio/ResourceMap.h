#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class LStream;

// The typed resources appended to an other-platform drawing: a block found through a 28-byte
// trailer ("RBAL", "RPH ", block type "RSRC") at the end of the data.

// A four-letter resource type as its big-endian 32-bit number.
constexpr uint32_t ResourceType(const char (&letters)[5])
{
    return uint32_t(uint8_t(letters[0])) << 24 | uint32_t(uint8_t(letters[1])) << 16
        | uint32_t(uint8_t(letters[2])) << 8 | uint32_t(uint8_t(letters[3]));
}

// A resource handed to a caller: its own copy of the data.
class ResourceHandle {
public:
    ResourceHandle(std::vector<uint8_t> data, int16_t id)
        : fData(std::move(data))
        , fId(id)
    {
    }
    const uint8_t* GetData() const { return fData.data(); }
    uint8_t* GetData() { return fData.data(); }
    size_t GetSize() const { return fData.size(); }
    // New bytes are zero; false (the old data kept) when memory runs out.
    bool SetSize(size_t size);
    int16_t GetId() const { return fId; }

private:
    std::vector<uint8_t> fData;
    int16_t fId = 0;
};

class ResourceMap {
public:
    // A later resource of the same type and id replaces the earlier one.
    void Add(std::vector<uint8_t> data, uint32_t type, int16_t id);
    // Null when there is no such resource.
    std::unique_ptr<ResourceHandle> GetResource(uint32_t type, int16_t id) const;
    // The index-th resource of the type in ascending id order, from 1; null out of range.
    std::unique_ptr<ResourceHandle> GetIndResource(uint32_t type, int64_t index) const;
    size_t CountResources(uint32_t type) const;

private:
    using Data = std::shared_ptr<const std::vector<uint8_t>>;
    std::map<uint32_t, std::map<int16_t, Data>> fTypes;
};

// Whether a chain of appended blocks ends in (or steps back to) a resource block.
bool HasResourceFork(LStream* stream);
// Loads the entries of the block the last trailer names. A trailer whose numbers do not fit
// the data gives no entries; an entry that does not fit ends the loading with the entries
// read so far. The stream's marker is left anywhere.
void ReadResourceMap(LStream* stream, ResourceMap* map);
