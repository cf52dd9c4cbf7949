/*
 * Builds version 7 drawings chunk by chunk and checks the text GetMetadataForFile gathers from
 * them. Layer names come first, then the drawing's object info, the shapes and the reports; each
 * piece is trimmed, empty ones are dropped, and a space goes before each of the rest. The
 * fixture's Import carries the bytes through a real file and returns the result with the stored
 * text. The later tests damage, omit or empty the chunks to fix which words survive.
 */
#include "importer/QL7SpotlightImporter.h"
#include "importer/ImporterContentTypes.h"
#include "importer/MetadataImporterPluginType.h"
#include "tests/importer/ImporterTestFiles.h"

#include "engine/shapes/CQLGroupShape.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace importer_test;

namespace {

constexpr int32_t kLayers = QL7SpotlightImporter::kLayerSlot;
constexpr int32_t kInfo = QL7SpotlightImporter::kObjectInfoSlot;
constexpr int32_t kShapes = QL7SpotlightImporter::kShapeSlot;
constexpr int32_t kReports = QL7SpotlightImporter::kReportSlot;

class Version7Import : public ::testing::Test {
protected:
    // The import result and the stored text ("<none>" when nothing was stored).
    std::pair<bool, QString> Import(const QByteArray& bytes, const QString& type = kQL7DocumentUTI)
    {
        const QString path = WriteFile(fDir, QStringLiteral("drawing.ql70"), bytes);
        QVariantMap attributes;
        const bool found = GetMetadataForFile(nullptr, &attributes, type, path);
        // The default tells a missing attribute from one stored as an empty string.
        return {found, attributes.value(kMDItemTextContent, QStringLiteral("<none>")).toString()};
    }

    QTemporaryDir fDir;
};

} // namespace

TEST_F(Version7Import, LayerNamesTrimmedAndJoinedByOneSpace)
{
    DrawingFile file;
    // The third name is nothing but white space and adds no piece, so no stray space is left at
    // the end of " Plan Notes".
    file.Chunk(kLayers, LayerChunk({"Plan", "  Notes  ", " \n\t "}));
    file.Chunk(kInfo, ObjectInfoChunk({"", "", "", ""}));
    EXPECT_EQ(Import(file.Data()), std::make_pair(true, QStringLiteral(" Plan Notes")));
}

TEST_F(Version7Import, PiecesInReadingOrderAcrossTheFourChunks)
{
    // The line break inside the text is kept; only the ends of a piece are trimmed, as "  Door  "
    // below shows.
    std::unique_ptr<CQLText> text = MakeText(QStringLiteral("Sink\nunit"));
    SetObjectInfo(*text, {"Basin"});
    std::unique_ptr<CQLShape> line = MakeLine();
    // A line has no text of its own but still gives its object info, of which the empty fields are
    // skipped.
    SetObjectInfo(*line, {"Pipe", "", "copper", "", ""});
    std::unique_ptr<CQLText> empty = MakeText(QString());
    std::unique_ptr<CQLText> second = MakeText(QStringLiteral("  Door  "));

    DrawingFile file;
    file.Chunk(kLayers, LayerChunk({"Plan", "Notes"}));
    // The last field is not valid UTF-8. It is left out without ending the reading, since the
    // shapes and the report still follow in the result.
    file.Chunk(kInfo, ObjectInfoChunk({"Maker", "", "Price", "\xFF\xFE"}));
    // Two shape lists stand one after the other in the same chunk. "Door" is in the second, so the
    // reader has to go on after the first list ends.
    file.Chunk(
        kShapes, ShapeList({text.get(), line.get(), empty.get()}) + ShapeList({second.get()}));
    // Of the six cells the empty and blank ones give nothing, leaving "Sink Tap x" after the
    // report's name.
    file.Chunk(kReports, ReportChunk("Kitchen", {"Sink", "Tap", "", "  ", "x", ""}));
    EXPECT_EQ(Import(file.Data()),
        std::make_pair(true,
            QStringLiteral(
                " Plan Notes Maker Price Sink\nunit Basin Pipe copper Door Kitchen Sink Tap x")));
}

TEST_F(Version7Import, ReportAloneGivesItsNameAndTextCells)
{
    DrawingFile file;
    // The three chunks read before the reports are absent here, and that does not stop the reports
    // from being read.
    file.Chunk(kReports, ReportChunk("Kitchen", {"Sink", "Tap", "", "  ", "x", ""}));
    EXPECT_EQ(Import(file.Data()), std::make_pair(true, QStringLiteral(" Kitchen Sink Tap x")));
}

TEST_F(Version7Import, DamageEndsTheReadingAndKeepsTheWordsBefore)
{
    std::unique_ptr<CQLText> first = MakeText(QStringLiteral("Kept"));
    std::unique_ptr<CQLText> after = MakeText(QStringLiteral("Lost"));
    const QByteArray shapes = ShapeList({first.get(), after.get()});
    // Its length marks where the first record ends, which the cases below use to place the damage
    // after "Kept".
    const QByteArray firstOnly = ShapeList({first.get()});
    const QByteArray report = ReportChunk("Kitchen", {"Sink"});

    // Cut inside the second shape record: the shapes' chunk runs past the end of the file and
    // is left out; the whole chunks before it are read.
    {
        DrawingFile file;
        file.Chunk(kLayers, LayerChunk({"Plan"}));
        file.Chunk(kReports, report);
        // Added last, so that the bytes cut from the end belong to the shapes and not to the
        // report.
        file.Chunk(kShapes, shapes);
        QByteArray bytes = file.Data();
        // The sum comes down to shapes.size() - firstOnly.size() - 20 bytes removed. What stays of
        // the shapes is the first list's length plus 20 bytes, so the file ends inside the second
        // record.
        bytes.chop(bytes.size() - (bytes.size() - shapes.size()) - firstOnly.size() - 20);
        // "Kept" is missing although its record is complete in the file: a chunk that runs past
        // the end is not read in part.
        EXPECT_EQ(Import(bytes), std::make_pair(true, QStringLiteral(" Plan Kitchen Sink")));
    }
    // A type id without a class ends the shapes at that record; the reports are not read.
    {
        QByteArray bad = firstOnly;
        // The list starts with an eight-byte count. Raising it from 1 to 2 makes the reader go on
        // to the record appended below, whose type id is 7777.
        bad.replace(0, 8, Bytes().I64(2).Data());
        bad += Bytes().I32(7777).I32(0).I32(0).Repeat(0, 64).Data();
        DrawingFile file;
        file.Chunk(kLayers, LayerChunk({"Plan"}));
        file.Chunk(kShapes, bad);
        file.Chunk(kReports, report);
        // The report chunk is whole, yet "Kitchen" is missing: damage inside the shapes ends the
        // reading, unlike the chunk left out above.
        EXPECT_EQ(Import(file.Data()), std::make_pair(true, QStringLiteral(" Plan Kept")));
    }
    // A shape count no chunk could hold, and a layer name longer than the file.
    {
        DrawingFile file;
        file.Chunk(kLayers, LayerChunk({"Plan"}));
        // The count stands alone with no record after it. The layer name read before it is kept.
        file.Chunk(kShapes, Bytes().I64(INT64_MAX).Data());
        EXPECT_EQ(Import(file.Data()), std::make_pair(true, QStringLiteral(" Plan")));
        DrawingFile huge;
        // One layer is announced, and its name claims 0x7FFFFFFF bytes. No word was read before
        // the damage, so the import reports failure and stores nothing.
        huge.Chunk(kLayers, Bytes().I32(1).Repeat(0, 74).I32(0x7FFFFFFF).Data());
        EXPECT_EQ(Import(huge.Data()), std::make_pair(false, QStringLiteral("<none>")));
    }
}

// The shapes are the exception: without the layer chunk their text is not gathered, while the
// object info and the report's name are.
TEST_F(Version7Import, WithoutLayerChunkTheOtherChunksStillCount)
{
    std::unique_ptr<CQLText> text = MakeText(QStringLiteral("Unread"));
    DrawingFile file;
    file.Chunk(kInfo, ObjectInfoChunk({"Maker", "", "", ""}));
    file.Chunk(kShapes, ShapeList({text.get()}));
    file.Chunk(kReports, ReportChunk("Kitchen", {}));
    EXPECT_EQ(Import(file.Data()), std::make_pair(true, QStringLiteral(" Maker Kitchen")));
}

TEST_F(Version7Import, NoTextLeavesTheAttributesAlone)
{
    DrawingFile onlyEmpty;
    onlyEmpty.Chunk(kLayers, LayerChunk({"", "  "}));
    onlyEmpty.Chunk(kInfo, ObjectInfoChunk({"", "", "", ""}));
    // An empty file, a file of four bytes, and a complete drawing whose names and info are all
    // blank.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("QL70"), onlyEmpty.Data()}) {
        const QString path = WriteFile(fDir, QStringLiteral("empty.ql70"), bytes);
        // The older text must survive: a reading that finds nothing neither clears nor replaces
        // the attribute.
        QVariantMap attributes {{kMDItemTextContent, QStringLiteral("older")}, {"kept", 1}};
        EXPECT_FALSE(GetMetadataForFile(nullptr, &attributes, kQL7DocumentUTI, path));
        EXPECT_EQ(
            attributes, (QVariantMap {{kMDItemTextContent, QStringLiteral("older")}, {"kept", 1}}));
    }
    QVariantMap attributes;
    EXPECT_FALSE(GetMetadataForFile(nullptr, &attributes, kQL7DocumentUTI, fDir.filePath("none")));
    // A directory in place of a file fails in the same way as the missing path above.
    EXPECT_FALSE(GetMetadataForFile(nullptr, &attributes, kQL7DocumentUTI, fDir.path()));
    EXPECT_TRUE(attributes.isEmpty());
}

// Groups nested past the program's bound are damage to the index reader as well: the
// reading ends with that shape list.
TEST_F(Version7Import, GroupsNestedPastTheBoundEndTheReading)
{
    // Tries the deepest nesting still accepted and then one level more, so the bound is held from
    // both sides.
    for (const long depth : {kMaxGroupNesting, kMaxGroupNesting + 1}) {
        std::vector<std::unique_ptr<CQLGroupShape>> groups;
        for (long i = 0; i < depth; ++i) {
            // Each new group goes into the one before it, giving a single chain with the line in
            // the innermost group. The vector owns the groups while the shapes refer to them by
            // plain pointers.
            groups.push_back(std::make_unique<CQLGroupShape>());
            if (i > 0)
                groups[size_t(i - 1)]->AddShape(groups.back().get());
        }
        std::unique_ptr<CQLShape> line = MakeLine();
        groups.back()->AddShape(line.get());
        // The list names every group, outermost first, and then the line, not just the outermost
        // group.
        std::vector<CQLShape*> list;
        for (const auto& g : groups)
            list.push_back(g.get());
        list.push_back(line.get());
        std::unique_ptr<CQLText> door = MakeText(QStringLiteral("Door"));

        DrawingFile file;
        file.Chunk(kLayers, LayerChunk({"Plan", "Notes"}));
        // "Door" is in a second list behind the nested one, so it appears only if the reader got
        // through the first list undamaged.
        file.Chunk(kShapes, ShapeList(list) + ShapeList({door.get()}));
        file.Chunk(kReports, ReportChunk("Kitchen", {"Sink"}));
        // Past the bound both "Door" and the whole report are lost, and only the layer names read
        // earlier remain.
        const QString expected = depth <= kMaxGroupNesting
            ? QStringLiteral(" Plan Notes Door Kitchen Sink")
            : QStringLiteral(" Plan Notes");
        EXPECT_EQ(Import(file.Data()), std::make_pair(true, expected)) << depth;
    }
}
