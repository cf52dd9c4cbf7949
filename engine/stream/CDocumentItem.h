#pragma once

#include <cstdint>

class LStream;

// The base of the entries of a document's colour and pattern lists.
class CDocumentItem {
public:
    static constexpr uint32_t kColorItemID = 0x1000000;

    virtual ~CDocumentItem();
    virtual void WriteObjectToStream(LStream& stream) const;
    virtual uint32_t GetID() const { return kColorItemID; }
};
