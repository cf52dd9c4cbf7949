/*
 * Reads one report record from a stream into memory and passes its name and text cells to a
 * callback on the way. The record is sequential: name and text attributes, two skipped blocks, a
 * table of row headers, and then the data of the rows flagged in that table. Each reader must
 * therefore consume exactly its own part, or everything after it is misread. Lengths and row
 * counts are checked before they are used.
 */
#include "engine/fileio/CQLReport.h"

#include "engine/fileio/DocumentRecords.h"
#include "engine/geometry/LException.h"
#include "engine/stream/LStream.h"

namespace {

int64_t Remaining(const LStream* stream)
{
    return int64_t(stream->GetLength()) - int64_t(stream->GetMarker());
}

// Moves to an offset that must lie within the stream.
void SkipTo(LStream* stream, int64_t offset)
{
    // Compared in 64 bits before narrowing, so an oversized offset cannot wrap round into the
    // valid range.
    if (offset > stream->GetLength())
        LException::Throw(kErrReadError);
    stream->SetMarker(int32_t(offset), kFromStart);
}

// A data block, passed over: int32 presence, then int32 m and m bytes when m > 0.
void SkipDataBlock(LStream* stream)
{
    int32_t present = 0;
    *stream >> present;
    if (present == 0)
        return;
    int32_t size = 0;
    *stream >> size;
    if (size <= 0)
        return;
    // A size equal to the bytes left is accepted and puts the marker at the end of the stream.
    if (size > Remaining(stream))
        LException::Throw(kErrReadError);
    SkipTo(stream, int64_t(stream->GetMarker()) + size);
}

std::shared_ptr<RowData> ReadTextRow(LStream* stream, const TextCallback& callback)
{
    const int64_t start = stream->GetMarker();
    auto row = std::make_shared<TextRowData>();
    *stream >> row->fWord;
    stream->ReadBlock(row->fBytes, int32_t(sizeof row->fBytes));
    stream->ReadBlock(row->fFlags, int32_t(sizeof row->fFlags));
    *stream >> row->fLastWord;
    // The strings start 40 bytes after the row's start, however many bytes the fields above took;
    // without this jump the first cell would be read from the wrong place.
    SkipTo(stream, start + CQLReport::kRowFixedBytes);
    for (std::string& cell : row->fCells) {
        *stream >> cell;
        callback(cell);
    }
    return row;
}

// Unlike the other two kinds, this record has no jump to a fixed size and no strings: it ends
// where its last value ends.
std::shared_ptr<RowData> ReadCriteriaRow(LStream* stream)
{
    auto row = std::make_shared<CriteriaRowData>();
    *stream >> row->fWord;
    stream->ReadBlock(row->fBytes, int32_t(sizeof row->fBytes));
    for (int16_t& value : row->fValues)
        *stream >> value;
    return row;
}

std::shared_ptr<RowData> ReadFunctionRow(LStream* stream)
{
    const int64_t start = stream->GetMarker();
    auto row = std::make_shared<FunctRowData>();
    *stream >> row->fWord;
    stream->ReadBlock(row->fBytes, int32_t(sizeof row->fBytes));
    stream->ReadBlock(row->fFlags, int32_t(sizeof row->fFlags));
    *stream >> row->fValue >> row->fWords[0] >> row->fWords[1];
    SkipTo(stream, start + CQLReport::kRowFixedBytes);
    // These cells are kept in the row but do not go to the callback, which this reader does not
    // receive.
    for (std::string& cell : row->fCells)
        *stream >> cell;
    return row;
}

} // namespace

int CQLReport::ReadReportFromStream(LStream* stream, int16_t version, const TextCallback& callback)
{
    RequireTextCallback(callback);
    *stream >> fFirstWord >> fName;
    callback(fName);
    ReadDataFromStream(*stream, fTextParams, version);
    *stream >> fSecondWord;
    for (int16_t& word : fWords)
        *stream >> word;
    int16_t rowCount = 0;
    *stream >> fThirdWord >> rowCount;
    SkipDataBlock(stream);
    SkipDataBlock(stream);

    uint32_t headerCount = 0;
    *stream >> headerCount;
    // Clears rows from an earlier read, so a report without headers ends up with no rows even if
    // rowCount is positive.
    fRows.clear();
    if (headerCount == 0)
        return 0;
    // Headers for rows the report does not have mean a damaged record.
    const int64_t rows = rowCount < 0 ? 0 : rowCount;
    // With 5 rows, 3 headers are accepted and the last two rows stay empty; 6 headers throw. A
    // negative row count is taken as 0. The check also bounds the resize below to 32767 rows and
    // keeps the header loop inside fRows.
    if (int64_t(headerCount) > rows)
        LException::Throw(kErrReadError);
    fRows.resize(size_t(rows));
    // All headers come before the first data record, so the presence flags have to be remembered
    // until the second loop.
    std::vector<bool> hasData(size_t(rows), false);
    for (uint32_t i = 0; i < headerCount; ++i) {
        Row& row = fRows[i];
        int32_t flag = 0;
        *stream >> row.fFirstByte >> row.fKind >> row.fWord >> flag;
        hasData[i] = flag != 0;
    }
    for (size_t i = 0; i < fRows.size(); ++i) {
        if (!hasData[i])
            continue;
        Row& row = fRows[i];
        switch (row.fKind) {
        case kTextRow:
            row.fData = ReadTextRow(stream, callback);
            break;
        case kCriteriaRow:
            row.fData = ReadCriteriaRow(stream);
            break;
        case kFunctionRow:
            row.fData = ReadFunctionRow(stream);
            break;
        default:
            break; // no data record for another kind
        }
    }
    return 0;
}
