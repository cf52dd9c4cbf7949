#include "engine/fileio/CQLReport.h"
#include "engine/fileio/CQLReportList.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/fileio/StreamChunk.h"
#include "tests/engine/fileio/FileioTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fileio_test;

namespace {

// The version-8 text attributes record with a short font name.
Bytes& TextParamsRecord(Bytes& b)
{
    return b.Text("Helvetica")
        .I32(12)
        .I32(0)
        .I16(0)
        .I32(0)
        .I32(0)
        .I32(-3)
        .I32(1)
        .U8(0)
        .I16(0)
        .F32(0)
        .F32(0)
        .F32(0)
        .F32(1)
        .I16(0);
}

// A report's fields up to and including the header count.
Bytes& ReportHead(Bytes& b, const std::string& name, int16_t rows, uint32_t headers)
{
    b.I16(7).Text(name);
    TextParamsRecord(b);
    b.I16(1);
    for (int i = 0; i < 6; ++i)
        b.I16(int16_t(i));
    b.I16(2).I16(rows);
    b.I32(1).I32(3).Repeat(0xAB, 3); // a data block of three bytes
    b.I32(0); // no second data block
    return b.I32(int32_t(headers));
}

Bytes& RowHeader(Bytes& b, uint8_t kind, int32_t hasData)
{
    return b.U8(0).U8(kind).I16(0).I32(hasData);
}

Bytes& SixTexts(Bytes& b, const char* prefix)
{
    for (int i = 0; i < 6; ++i)
        b.Text(std::string(prefix) + std::to_string(i));
    return b;
}

// A drawing file of the directory alone with the chunk put in the report slot.
QByteArray WithReportChunk(const QByteArray& chunk)
{
    QByteArray file(kChunkDirectoryEnd, '\0');
    file.replace(0, 4, "QL70");
    Bytes slot;
    slot.I32(int32_t(file.size())).I32(int32_t(chunk.size()));
    file.replace(CQLReportList::kReportSlot, 8, slot.Data());
    return file + chunk;
}

struct Collected {
    std::vector<std::string> texts;
    TextCallback Callback()
    {
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

} // namespace

TEST(ReportList, RowKindsFlagsAndSkippedFixedBytes)
{
    Bytes b;
    b.I32(1).I16(2);
    // Rows of kinds 1, 3, 1 with flags 1, 1, 0, and a kind-5 row whose flag is set.
    ReportHead(b, "Kitchen", 4, 4);
    RowHeader(b, 1, 1);
    RowHeader(b, 3, 1);
    RowHeader(b, 1, 0);
    RowHeader(b, 5, 1);
    // Text row: 12 bytes read, 28 skipped even though they are not zero.
    b.I16(1).U8(2).U8(3).Repeat(4, 6).I16(5).Repeat(0xEE, 28);
    SixTexts(b, "cell");
    // Function row: 22 bytes read, then the 40-byte end, then six unreported strings.
    b.I16(1).U8(0).U8(0).Repeat(0, 6).F64(2.5).I16(0).I16(0).Repeat(0x77, 18);
    SixTexts(b, "sum");
    // A report with no headers: its record ends at the header count.
    ReportHead(b, "Second", 3, 0);
    const QByteArray file = WithReportChunk(b.Data());

    ByteStream in(file);
    in.SetMarker(17, kFromStart);
    Collected seen;
    std::unique_ptr<CQLReportList> list
        = ReadReportListFromStream(&in, nullptr, 8, seen.Callback());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(seen.texts,
        (std::vector<std::string> {
            "Kitchen", "cell0", "cell1", "cell2", "cell3", "cell4", "cell5", "Second"}));
    EXPECT_EQ(in.GetMarker(), 17);

    // Reading the first report alone stops exactly where the second begins.
    ByteStream one(b.Data());
    one.SetMarker(6, kFromStart);
    CQLReport report;
    Collected own;
    EXPECT_EQ(report.ReadReportFromStream(&one, 8, own.Callback()), 0);
    ASSERT_EQ(report.fRows.size(), 4u);
    EXPECT_NE(dynamic_cast<TextRowData*>(report.fRows[0].fData.get()), nullptr);
    EXPECT_NE(dynamic_cast<FunctRowData*>(report.fRows[1].fData.get()), nullptr);
    EXPECT_EQ(report.fRows[2].fData, nullptr);
    EXPECT_EQ(report.fRows[3].fData, nullptr);
    CQLReport second;
    second.ReadReportFromStream(&one, 8, own.Callback());
    EXPECT_EQ(second.fName, "Second");
    EXPECT_EQ(one.GetMarker(), one.GetLength());
}

TEST(ReportList, AbsentChunkOrPresenceWordZeroReadsNothing)
{
    Collected seen;
    ByteStream noChunk(WithReportChunk({}));
    EXPECT_EQ(ReadReportListFromStream(&noChunk, nullptr, 8, seen.Callback()), nullptr);
    // The word 0 is followed by what would be a report: it is not read.
    Bytes b;
    b.I32(0).I16(1);
    ReportHead(b, "Hidden", 0, 0);
    ByteStream zero(WithReportChunk(b.Data()));
    EXPECT_EQ(ReadReportListFromStream(&zero, nullptr, 8, seen.Callback()), nullptr);
    EXPECT_TRUE(seen.texts.empty());
    EXPECT_EQ(zero.GetMarker(), 0);
}

TEST(ReportList, DamagedRecordsThrowReadErrorAfterTheTextsBefore)
{
    struct Case {
        const char* what;
        std::function<void(Bytes&)> build;
    };
    const std::vector<Case> cases {
        {"more headers than rows",
            [](Bytes& b) {
                ReportHead(b, "Plan", 1, 2);
                RowHeader(b, 1, 0);
                RowHeader(b, 1, 0);
            }},
        {"headers with a negative row count",
            [](Bytes& b) {
                ReportHead(b, "Plan", -1, 1);
                RowHeader(b, 1, 0);
            }},
        {"a data block longer than the bytes left",
            [](Bytes& b) {
                b.I16(7).Text("Plan");
                TextParamsRecord(b);
                b.I16(1).Repeat(0, 12).I16(2).I16(0).I32(1).I32(0x7FFFFFF0).Repeat(0, 8);
            }},
        {"a cell length past the end",
            [](Bytes& b) {
                ReportHead(b, "Plan", 1, 1);
                RowHeader(b, 1, 1);
                b.Repeat(0, 40).I32(-1);
            }},
        {"a text row cut inside its fixed part",
            [](Bytes& b) {
                ReportHead(b, "Plan", 1, 1);
                RowHeader(b, 1, 1);
                b.Repeat(0, 20);
            }},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.I32(1).I16(1);
        c.build(b);
        ByteStream in(WithReportChunk(b.Data()));
        Collected seen;
        EXPECT_EQ(Thrown([&] { ReadReportListFromStream(&in, nullptr, 8, seen.Callback()); }),
            kErrReadError)
            << c.what;
        ASSERT_FALSE(seen.texts.empty()) << c.what;
        EXPECT_EQ(seen.texts.front(), "Plan") << c.what;
        EXPECT_EQ(in.GetMarker(), 0) << c.what;
    }
}

TEST(ReportList, ReadersRefuseAnEmptyCallback)
{
    ByteStream in(WithReportChunk(Bytes().I32(1).I16(0).Data()));
    EXPECT_EQ(Thrown([&] { ReadReportListFromStream(&in, nullptr, 8, {}); }), kErrParam);
    ByteStream shapes(Bytes().I64(0).Data());
    EXPECT_EQ(Thrown([&] { ReadFromStream_AllShapes(&shapes, nullptr, nullptr, 8, nullptr, {}); }),
        kErrParam);
}
