/*
 * Walks the stored reports of a drawing so that their texts reach the callback, and discards each
 * report once it is read. The chunk object is created first and positions the stream for the reads
 * that follow.
 */
#include "engine/fileio/CQLReportList.h"

#include "engine/fileio/CQLReport.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/stream/LStream.h"

int CQLReportList::ReadAllReportsFromStream(
    LStream* stream, int16_t version, const TextCallback& callback)
{
    RequireTextCallback(callback);
    int16_t count = 0;
    *stream >> count;
    // A count of 0 or less reads no report. Reports are stored back to back, so each must be read
    // in full to reach the next.
    for (int16_t i = 0; i < count; ++i) {
        CQLReport report;
        report.ReadReportFromStream(stream, version, callback);
    }
    return 0;
}

std::unique_ptr<CQLReportList> ReadReportListFromStream(
    LStream* stream, CDocument* /*document*/, int16_t version, const TextCallback& callback)
{
    RequireTextCallback(callback);
    StreamChunk chunk(stream, CQLReportList::kReportSlot);
    if (!chunk.IsPresent())
        return nullptr;
    int32_t present = 0;
    *stream >> present;
    if (present == 0)
        return nullptr;
    auto list = std::make_unique<CQLReportList>();
    list->ReadAllReportsFromStream(stream, version, callback);
    return list;
}
