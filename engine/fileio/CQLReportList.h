#pragma once

#include "engine/fileio/TextCallback.h"

#include <cstdint>
#include <memory>

class CDocument;
class LStream;

// The list of a drawing's stored reports. Reading hands their texts over and keeps nothing.
class CQLReportList {
public:
    // The directory slot of the report chunk.
    static constexpr int32_t kReportSlot = 1032;

    // An int16 count, then that many report records, each read into a fresh report that is
    // destroyed afterwards. Returns 0.
    int ReadAllReportsFromStream(LStream* stream, int16_t version, const TextCallback& callback);
};

// The report chunk: an int32 presence word, then the list. Null when the chunk is absent or
// its presence word is 0. The marker is put back in every case; the document is not used.
std::unique_ptr<CQLReportList> ReadReportListFromStream(
    LStream* stream, CDocument* document, int16_t version, const TextCallback& callback);
