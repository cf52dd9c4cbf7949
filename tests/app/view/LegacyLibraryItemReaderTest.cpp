/*
 * Feeds hand-built pictures to the reader for old library items and checks which pasteboard
 * contents it accepts, what layer it makes of them and how fill colours are matched to the
 * document. An item is either a property list holding picture data and a name, or a bare picture.
 * Reading has two stages: initWithPasteboardPropertyList judges the type and the container, and
 * only creating the layer decodes the shapes, so a picture can pass the first and fail the second.
 * The fixture supplies an open document with one layer and resets the global picture import state
 * around each test.
 */
#include "tests/engine/picture/PictureTestSupport.h"

#include "app/view/PasteboardOperations.h"
#include "app/view/QLCLegacyLibraryItemReader.h"
#include "engine/document/FillRemapping.h"
#include "engine/shapes/LinkedPoint.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

using namespace picture_test;

namespace {

// The eight floats are four corner pairs, (0, 0), (0, 20), (10, 20) and (10, 0), which outline a
// 10 by 20 rectangle. They travel as a comment inside an otherwise empty picture, so the comment
// is the only source of a shape.
QByteArray RectanglePicture()
{
    Bytes b = V6Head(907);
    b.F32(0).F32(0).F32(0).F32(20).F32(10).F32(20).F32(10).F32(0);
    return Picture().Comment(100, b).End();
}

class LegacyLibraryItemReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The import state is global and outlives a test, so it is reset before each one as well
        // as after; leftovers from another picture could otherwise affect the result.
        GetPictImportState() = PictImportState();
        fLayer = fDocument.AddNewLayer("Layer", false);
    }
    void TearDown() override
    {
        // The layer made by the reader is released while the document it was created for is still
        // open; closing the document comes last.
        fResult.reset();
        ClearShapeWriteIndices();
        GetPictImportState() = PictImportState();
        fDocument.Close();
    }
    CDocument fDocument;
    Layer* fLayer = nullptr;
    std::unique_ptr<ShapesPasteboardLayer> fResult;
};

TEST_F(LegacyLibraryItemReader, ReadsTheLegacyDictionaryAndPlainPictures)
{
    const QByteArray picture = RectanglePicture();
    const QByteArray item = PropertyList::toXml(
        QVariantMap {{"BrookLibraryItemData", picture}, {"BrookLibraryItemName", "Door"}});
    QLCLegacyLibraryItemReader named;
    ASSERT_TRUE(named.initWithPasteboardPropertyList(item, PasteboardTypes::legacyLibraryItem()));
    EXPECT_EQ(named.name(), QStringLiteral("Door"));
    EXPECT_EQ(named.data(), picture);
    fResult = named.createLayerWithEncodedShapesArrayObjectsGlobalsManager(fLayer);
    ASSERT_TRUE(fResult);
    ASSERT_TRUE(fResult->GetFirstShape());
    // The item's name is carried over to the shape as its object info field 0. A bare picture has
    // no name, so the same field stays empty in the loop below.
    EXPECT_EQ(fResult->GetFirstShape()->GetObjectInfoField(0), "Door");

    for (const QString& type :
        {QStringLiteral("Apple PICT pasteboard type"), PasteboardTypes::pict()}) {
        QLCLegacyLibraryItemReader plain;
        ASSERT_TRUE(plain.initWithPasteboardPropertyList(picture, type));
        EXPECT_FALSE(plain.name());
        auto layer = plain.createLayerWithEncodedShapesArrayObjectsGlobalsManager(fLayer);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->GetFirstShape()->GetObjectInfoField(0), "");
    }

    struct Refused {
        const char* label;
        QVariant value;
        QString type;
    };
    // Each row is wrong in one way only. The first four carry the right type but a list that is
    // cut off, has an array at its root, or has missing or empty picture data. The fifth passes
    // the picture as a hex string instead of bytes, and the last passes good bytes under a type
    // the reader does not take.
    const Refused refused[] = {
        {"damaged list", item.left(30), PasteboardTypes::legacyLibraryItem()},
        {"array root", PropertyList::toXml(QVariantList {picture}),
            PasteboardTypes::legacyLibraryItem()},
        {"no data", PropertyList::toXml(QVariantMap {{"BrookLibraryItemName", "x"}}),
            PasteboardTypes::legacyLibraryItem()},
        {"empty data", PropertyList::toXml(QVariantMap {{"BrookLibraryItemData", QByteArray()}}),
            PasteboardTypes::legacyLibraryItem()},
        {"not data", QString::fromLatin1(picture.toHex()), PasteboardTypes::pict()},
        {"other type", picture, PasteboardTypes::libraryItem()},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.label);
        QLCLegacyLibraryItemReader reader;
        EXPECT_FALSE(reader.initWithPasteboardPropertyList(r.value, r.type));
    }

    // A picture with no shape gives no layer.
    QLCLegacyLibraryItemReader empty;
    // The picture is well formed, so it is accepted at this stage; the lack of shapes shows only
    // as a null layer from the next call. Callers have to check both results.
    ASSERT_TRUE(empty.initWithPasteboardPropertyList(Picture().End(), PasteboardTypes::pict()));
    EXPECT_FALSE(empty.createLayerWithEncodedShapesArrayObjectsGlobalsManager(fLayer));
}

TEST_F(LegacyLibraryItemReader, IsReadFromPasteboardsAndPasted)
{
    const auto classes = PasteboardReadableClasses(false);
    EXPECT_TRUE(std::any_of(classes.begin(), classes.end(),
        [](const PasteboardReadingClass& c) { return c.name == "QLCLegacyLibraryItemReader"; }));
    auto reader = std::make_shared<QLCLegacyLibraryItemReader>();
    ASSERT_TRUE(reader->initWithPasteboardPropertyList(
        PropertyList::toXml(QVariantMap {
            {"BrookLibraryItemData", RectanglePicture()}, {"BrookLibraryItemName", "Door"}}),
        PasteboardTypes::legacyLibraryItem()));
    const CoordPoint where(0, 0);
    // Follows the whole path a paste takes: the reader's layer is built, and its shape, with its
    // name, ends up in fLayer.
    ASSERT_TRUE(InsertPasteboardObjects({reader}, fLayer, &where, false, false));
    ASSERT_TRUE(fLayer->GetFirstShape());
    EXPECT_EQ(fLayer->GetFirstShape()->GetObjectInfoField(0), "Door");
}

TEST_F(LegacyLibraryItemReader, ColourFillsAreFittedToTheDocumentList)
{
    // A list whose first entry is unique, with a known colour at the end.
    if (fDocument.GetColors().empty())
        fDocument.InsertColor(ColorInfo(0.125f, 0.25f, 0.375f), 0);
    else
        fDocument.ModifyColor(ColorInfo(0.125f, 0.25f, 0.375f), 0);
    const ColorInfo known(0.5f, 0.75f, 0.0625f);
    fDocument.InsertColor(known, fDocument.GetColors().size());
    // Fill indices count from 1, so the entry just added at the end has an index equal to the
    // list's size.
    const int32_t knownAt = int32_t(fDocument.GetColors().size());
    const int32_t count = knownAt;
    const auto fill = [](int type, int index, const ColorInfo& c) {
        FillModel f;
        f.fFillType = type;
        f.fFillIndex = index;
        f.fRed = c.fRed;
        f.fGreen = c.fGreen;
        f.fBlue = c.fBlue;
        return f;
    };
    const ColorInfo first = fDocument.GetColors()[0];
    struct Case {
        const char* label;
        FillModel in;
        int32_t index;
        size_t listSize;
    };
    const ColorInfo fresh(0.9f, 0.1f, 0.2f);
    // The cases share one document list, so their order matters. An index from 1 to the size is
    // kept if that entry has the fill's colour; otherwise the entries from the second on are
    // searched, and a colour not found is appended. With 10 entries at the start, refitting the
    // first colour from index 0 appends entry 11, the new colour becomes 12, and repeating it
    // finds 12 without growing the list.
    const Case cases[] = {
        {"pattern kept", fill(2, 3, fresh), 3, size_t(count)},
        {"matching entry kept", fill(1, 1, first), 1, size_t(count)},
        {"found elsewhere", fill(1, 2, known), knownAt, size_t(count)},
        {"index 0 refitted", fill(1, 0, known), knownAt, size_t(count)},
        {"beyond the end refitted", fill(1, count + 5, known), knownAt, size_t(count)},
        // The search skips the first entry, so its colour is appended.
        {"only the first entry", fill(1, 0, first), count + 1, size_t(count + 1)},
        {"new colour appended", fill(1, 0, fresh), count + 2, size_t(count + 2)},
        {"appended colour found again", fill(1, 0, fresh), count + 2, size_t(count + 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FillModel f = c.in;
        // The fill is corrected in place, so a copy is passed and the case's own fill stays as the
        // reference for the type, which must not change.
        FitLegacyFillColor(f, fLayer);
        EXPECT_EQ(f.fFillIndex, c.index);
        EXPECT_EQ(f.fFillType, c.in.fFillType);
        EXPECT_EQ(fDocument.GetColors().size(), c.listSize);
    }
}

} // namespace
