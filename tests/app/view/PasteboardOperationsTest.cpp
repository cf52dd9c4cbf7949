/*
 * Drives copying, pasting and importing on a live document layer and checks the shapes, fonts,
 * names, alerts and beeps that result. Most tests build shapes on the fixture's layer, select
 * them, encode the selection into a wrapper object, insert that wrapper and inspect the last
 * shapes in the layer's list. Two tests go through the engine's copy command and the general
 * pasteboard instead, which the fixture empties around every test. Selecting must come before
 * encoding, because a wrapper holds what was selected at that moment. The image tests pass files
 * and QImage objects straight to the import functions.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/view/PasteboardOperations.h"
#include "app/view/QLCLibraryItemWrapper.h"
#include "app/view/QLCShapesArrayWrapper.h"
#include "app/view/QLImageImporter.h"
#include "engine/fileio/FileioTestSupport.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardString.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/PropertyList.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <limits>

using namespace view_test;

namespace {

// The general pasteboard is reached through a static accessor and outlives a single test, so it is
// emptied both before and after each one. Without that, the check that paste is disabled at first
// would depend on which test ran earlier.
class PasteboardOperations : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        InstallTextLayerServices();
        Pasteboard::general()->clearContents();
    }
    void TearDown() override
    {
        Pasteboard::general()->clearContents();
        ViewFixture::TearDown();
    }
    // A shape that is not text gives a default rectangle instead of a crash, so a wrong shape type
    // shows up as a failed width comparison.
    static CoordRect Frame(CQLShape* shape)
    {
        auto* text = dynamic_cast<CQLText*>(shape);
        return text ? text->GetUnrotatedFrame() : CoordRect();
    }
    // Adds a text shape whose storage really carries the requested size. The font is set after the
    // string because the range runs to the storage's current length; set earlier, it would not
    // cover the new characters.
    CQLText* AddText(Layer* layer, const QString& string, double size)
    {
        TextParams params;
        params.fFontName = "DejaVu Sans";
        params.fSize = float(size);
        auto* text = new CQLText(CoordRect(0, 0, 20, 100), params, 0);
        text->SetSurfaceManager(layer);
        TextStorage* storage = text->GetChainTextStorage();
        storage->SetAttributedString(AttributedString(string));
        storage->SetFont(
            TextRange {0, storage->Length()}, Font(QStringLiteral("DejaVu Sans"), size));
        layer->AddShape(text, nullptr, Layer::kAddInFront, true);
        return text;
    }
    // Follows the fNext links from the first shape. Shapes added or pasted later come further
    // along the list, so the tests take back() as the newest shape and use fixed indexes for
    // copies that follow the originals.
    std::vector<CQLShape*> Shapes(Layer* layer)
    {
        std::vector<CQLShape*> shapes;
        for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
            shapes.push_back(s);
        return shapes;
    }
    // Reads the font at character 0 only, which is enough because AddText gives the whole string
    // one font. A shape that is not text yields 0, a size that no test expects.
    double FontSize(CQLShape* shape)
    {
        auto* text = dynamic_cast<CQLText*>(shape);
        return text
            ? text->GetChainTextStorage()->Attributed().AttributesAt(0).EffectiveFont().PointSize()
            : 0;
    }
    // Asks the engine through its menu validation, using a throwaway item that matters only for
    // its action name.
    bool Valid(const char* action)
    {
        MenuItem item(QStringLiteral("Item"), QString::fromLatin1(action));
        return fEngine->validateMenuItem(item);
    }
};

} // namespace

TEST_F(PasteboardOperations, CopyAndPasteIntoTheSameDocumentMakesOnePasteStep)
{
    // Nothing is selected and the pasteboard is empty, so both commands start disabled. Selecting
    // the line enables copy, and the copy in turn enables paste.
    EXPECT_FALSE(Valid("copy:"));
    EXPECT_FALSE(Valid("paste:"));
    CQLLineShape* line = AddLine(fLayer, 10, 10, 10, 100);
    line->UpdateDatum();
    fLayer->SelectShape(line, false);
    EXPECT_TRUE(Valid("copy:"));
    fEngine->copy(ActionSender());
    EXPECT_TRUE(Pasteboard::general()->types().contains(PasteboardTypes::shapes()));
    EXPECT_TRUE(Pasteboard::general()->types().contains(PasteboardTypes::png()));
    EXPECT_TRUE(Valid("paste:"));
    // Counted before the paste so that the later comparison proves that pasting back into the same
    // document adds no colours.
    const size_t colours = fDocument->document()->GetColors().size();

    const CoordPoint where(40, 50);
    ASSERT_TRUE(PasteFromGeneralPasteboard(fLayer, &where, false));
    const std::vector<CQLShape*> shapes = Shapes(fLayer);
    ASSERT_EQ(shapes.size(), 2u);
    // The original was selected when it was copied. A count of one, together with the second shape
    // being selected, shows that the selection moved from the original to the copy.
    EXPECT_EQ(fLayer->GetSelectionCount(), 1u);
    EXPECT_TRUE(shapes[1]->IsSelected());
    CoordPoint datum;
    int kind = 0;
    shapes[1]->GetDatumAndKind(&datum, &kind);
    // The paste point positions the datum of the copy, so the datum must equal (40, 50) exactly.
    EXPECT_EQ(datum, where);
    EXPECT_EQ(fDocument->document()->GetColors().size(), colours);
    EXPECT_EQ(fOwner->fUndo->undoMenuItemTitle(), QStringLiteral("Undo Paste"));
}

TEST_F(PasteboardOperations, ShapesWinOverAStringAndADamagedBlobBeeps)
{
    CQLLineShape* line = AddLine(fLayer, 0, 0, 0, 10);
    fLayer->SelectShape(line, false);
    auto shapes = std::make_shared<QLCShapesArrayWrapper>();
    ASSERT_TRUE(shapes->initWithSelectedShapesOnLayer(fLayer));
    auto string = std::make_shared<PasteboardString>(QStringLiteral("words"));
    const CoordPoint where(0, 0);
    // The string stands first in the list and the shapes second, yet the shapes are pasted.
    // Position in the list therefore does not decide; the kind of object does.
    ASSERT_TRUE(InsertPasteboardObjects({string, shapes}, fLayer, &where, false, false));
    for (CQLShape* s : Shapes(fLayer))
        EXPECT_EQ(dynamic_cast<CQLText*>(s), nullptr);
    EXPECT_EQ(Shapes(fLayer).size(), 2u);

    auto damaged = std::make_shared<QLCShapesArrayWrapper>();
    // Cutting the blob to 120 bytes does not make initWithData fail. The damage is found only on
    // insertion, which returns false, beeps and leaves the layer with its two shapes.
    ASSERT_TRUE(damaged->initWithData(shapes->data().left(120)));
    EXPECT_FALSE(InsertPasteboardObjects({damaged}, fLayer, &where, false, false));
    // A count of exactly one also shows that the successful paste before it made no beep.
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(Shapes(fLayer).size(), 2u);
    // With nothing else to paste, the string becomes a text shape.
    ASSERT_TRUE(InsertPasteboardObjects({string}, fLayer, &where, false, false));
    ASSERT_EQ(Shapes(fLayer).size(), 3u);
    auto* text = dynamic_cast<CQLText*>(Shapes(fLayer).back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetChainTextStorage()->String(), QStringLiteral("words"));
}

TEST_F(PasteboardOperations, TextIntoALayerOfAnotherScaleAsksWhetherToScale)
{
    Layer* half = fDocument->document()->AddNewLayer("Half", false);
    // The source layer is at 1:1 and this one at 1:2, so a 12 point text either becomes 6 points
    // at the same width, or stays at 12 points and needs twice the width in layer coordinates.
    ASSERT_TRUE(half->SetScale(LongRatio {1, 2}));
    CQLText* text = AddText(fLayer, QStringLiteral("Door"), 12);
    fLayer->SelectShape(text, false);
    auto shapes = std::make_shared<QLCShapesArrayWrapper>();
    ASSERT_TRUE(shapes->initWithSelectedShapesOnLayer(fLayer));
    const CoordPoint where(0, 0);

    // "Scale" keeps the geometry and halves the fonts; "Don't Scale" and Paste Unscaled
    // keep the fonts and double the geometry.
    struct Case {
        // A null answer means that no alert is expected, so none is queued for that row.
        const char* answer;
        bool unscaled;
        int alerts;
        double fontSize;
        double width;
    };
    // Measured on the source text, which stays untouched until the end of the test, so that every
    // row compares with the same width.
    const double width = Frame(text).Width();
    for (const Case& c :
        {Case {"Scale", false, 1, 6, width}, Case {"Don't Scale", false, 1, 12, 2 * width},
            Case {nullptr, true, 0, 12, 2 * width}}) {
        // Alerts pile up across rows. Clearing them makes the count belong to this row and lets
        // index 0 be its own alert.
        fAlerts.clear();
        if (c.answer)
            fAlerts.answer(QString::fromUtf8(c.answer));
        // The same wrapper is inserted for every row and once more below, so inserting must not
        // use it up or alter it.
        ASSERT_TRUE(InsertPasteboardObjects({shapes}, half, &where, c.unscaled, false));
        ASSERT_EQ(int(fAlerts.alerts().size()), c.alerts) << c.unscaled;
        if (c.alerts) {
            EXPECT_EQ(fAlerts.alerts()[0].alert.messageText,
                QStringLiteral("You are moving text object(s) to a document or layer with a "
                               "different scale. Do you want to scale them?"));
            EXPECT_EQ(fAlerts.alerts()[0].alert.buttons,
                (QStringList {QStringLiteral("Scale"), QStringLiteral("Don't Scale")}));
        }
        // Earlier pastes stay on the layer, so only the last shape belongs to this row.
        CQLShape* pasted = Shapes(half).back();
        EXPECT_DOUBLE_EQ(FontSize(pasted), c.fontSize) << (c.answer ? c.answer : "unscaled");
        if (c.fontSize == 12) {
            EXPECT_NEAR(Frame(pasted).Width(), c.width, 0.01);
        }
    }
    // Into a layer of the same scale nothing is asked.
    fAlerts.clear();
    InsertPasteboardObjects({shapes}, fLayer, &where, false, false);
    EXPECT_TRUE(fAlerts.alerts().empty());

    // "Scale" from 1:1 into 1:2 halves the fonts.
    ScaleTextShapeFonts(text, 0.5, fLayer->GetDrawingScale());
    EXPECT_DOUBLE_EQ(FontSize(text), 6);
}

TEST_F(PasteboardOperations, PastedTextChainsAreChainedAgainAmongTheCopies)
{
    CQLText* one = AddText(fLayer, QStringLiteral("One "), 12);
    CQLText* two = AddText(fLayer, QStringLiteral("Two "), 12);
    CQLText* three = AddText(fLayer, QStringLiteral("Three"), 12);
    CQLText::LinkText(one, two, false);
    CQLText::LinkText(two, three, false);
    // Read after linking, so it is the text of the whole chain and not just that of the first
    // shape.
    const QString whole = one->GetChainTextStorage()->String();

    // The whole chain travels and comes back linked, holding the same text.
    fLayer->SelectShape(one, false);
    fLayer->SelectShape(two, false);
    fLayer->SelectShape(three, false);
    auto shapes = std::make_shared<QLCShapesArrayWrapper>();
    ASSERT_TRUE(shapes->initWithSelectedShapesOnLayer(fLayer));
    const CoordPoint where(40, 40);
    ASSERT_TRUE(InsertPasteboardObjects({shapes}, fLayer, &where, false, false));
    std::vector<CQLShape*> all = Shapes(fLayer);
    ASSERT_EQ(all.size(), 6u);
    // The originals take indexes 0 to 2 and the copies 3 to 5 in the same order, so each copy can
    // be matched with its source by position.
    auto* a = dynamic_cast<CQLText*>(all[3]);
    auto* b = dynamic_cast<CQLText*>(all[4]);
    auto* c = dynamic_cast<CQLText*>(all[5]);
    ASSERT_TRUE(a && b && c);
    // The links must join the copies to one another. A copy still pointing at an original would
    // tie the two chains together, which is also why the originals' link and text are checked
    // again below.
    EXPECT_EQ(a->GetNextLinkedText(), b);
    EXPECT_EQ(b->GetNextLinkedText(), c);
    EXPECT_EQ(c->GetNextLinkedText(), nullptr);
    EXPECT_EQ(a->GetChainTextStorage()->String(), whole);
    EXPECT_EQ(one->GetNextLinkedText(), two);
    EXPECT_EQ(one->GetChainTextStorage()->String(), whole);

    // A text whose follower stays behind is pasted on its own.
    fLayer->DeselectAll();
    fLayer->SelectShape(one, false);
    auto single = std::make_shared<QLCShapesArrayWrapper>();
    ASSERT_TRUE(single->initWithSelectedShapesOnLayer(fLayer));
    ASSERT_TRUE(InsertPasteboardObjects({single}, fLayer, &where, false, false));
    auto* alone = dynamic_cast<CQLText*>(Shapes(fLayer).back());
    ASSERT_NE(alone, nullptr);
    // Neither link may be set. The source still has a follower on the layer, but that follower was
    // not encoded, so the copy must not refer to it.
    EXPECT_EQ(alone->GetNextLinkedText(), nullptr);
    EXPECT_EQ(alone->GetPreviousLinkedText(), nullptr);
}

TEST_F(PasteboardOperations, ThumbnailsFitTheirBoxAndCopiesAreNotScaled)
{
    // A 100 x 50 rectangle of lines at 1:1.
    CQLLineShape* line = AddLine(fLayer, 0, 0, 50, 100);
    fLayer->SelectShape(line, false);
    const double u = fLayer->GetUnitConversion(1);
    const float s = fLayer->GetDrawingScale();
    const CoordRect e = line->GetExtents();
    // The extents are turned from layer coordinates into the units of the thumbnail. They come
    // from the shape itself and not from the nominal 100 x 50, so whatever the extents add around
    // the line is counted too.
    const double w = e.Width() * s / u, h = e.Height() * s / u;
    const QImage thumbnail = CreateSelectionThumbnail(fLayer, 512, true);
    ASSERT_FALSE(thumbnail.isNull());
    // The smaller factor lets both sides fit the box while the longer one fills it. For a size of
    // 100 x 50 it is min(5.12, 10.24) = 5.12, which gives 512 x 256. The tolerance of one pixel
    // allows for rounding.
    const double f = std::min(512 / w, 512 / h);
    EXPECT_NEAR(thumbnail.width(), w * f, 1);
    EXPECT_NEAR(thumbnail.height(), h * f, 1);
    EXPECT_TRUE(thumbnail.width() == 512 || thumbnail.height() == 512);
    fLayer->DeselectAll();
    // An empty selection has no extents to draw, and the result is a null image rather than a
    // blank one.
    EXPECT_TRUE(CreateSelectionThumbnail(fLayer, 512, true).isNull());
}

TEST_F(PasteboardOperations, LibraryItemsCarryANameAndNameThePastedShapes)
{
    CQLLineShape* line = AddLine(fLayer, 0, 0, 50, 100);
    // Field 0 supplies the name of the item. Field 2 is filled so that the test can tell renaming
    // a shape from overwriting all its fields.
    line->SetObjectInfoField("Door", 0);
    line->SetObjectInfoField("kept", 2);
    fLayer->SelectShape(line, false);
    QLCLibraryItemWrapper item;
    ASSERT_TRUE(item.initWithSelectedShapesOnLayer(fLayer));
    EXPECT_EQ(item.name(), QStringLiteral("Door"));
    // The item is a property list, so its entries can be read here without the wrapper, which
    // checks the stored keys themselves.
    const QVariant root = PropertyList::fromData(item.data());
    const QVariantMap map = root.toMap();
    EXPECT_EQ(map.value(QStringLiteral("BrookLibraryItemName")).toString(), QStringLiteral("Door"));
    EXPECT_FALSE(map.value(QStringLiteral("BrookLibraryItemData")).toByteArray().isEmpty());
    QImage thumbnail;
    ASSERT_TRUE(thumbnail.loadFromData(
        map.value(QStringLiteral("BrookLibraryItemThumbnail")).toByteArray()));
    EXPECT_TRUE(thumbnail.width() == 512 || thumbnail.height() == 512);

    // Read back, the item names the pasted top-level shapes and keeps the other fields.
    auto read = std::make_shared<QLCLibraryItemWrapper>();
    ASSERT_TRUE(read->initWithPasteboardPropertyList(
        item.pasteboardPropertyListForType(PasteboardTypes::libraryItem()),
        PasteboardTypes::libraryItem()));
    EXPECT_EQ(read->name(), QStringLiteral("Door"));
    // Given a different name and added before the paste, so that it can later form a selection of
    // two names together with the first line.
    CQLLineShape* other = AddLine(fLayer, 0, 0, 5, 5);
    other->SetObjectInfoField("Window", 0);
    const CoordPoint where(0, 0);
    ASSERT_TRUE(InsertPasteboardObjects({read}, fLayer, &where, false, false));
    EXPECT_EQ(Shapes(fLayer).back()->GetObjectInfoField(0), "Door");
    EXPECT_EQ(Shapes(fLayer).back()->GetObjectInfoField(2), "kept");

    // Two shapes make an unnamed item, and an unnamed item renames nothing.
    fLayer->DeselectAll();
    fLayer->SelectShape(line, false);
    fLayer->SelectShape(other, false);
    QLCLibraryItemWrapper two;
    ASSERT_TRUE(two.initWithSelectedShapesOnLayer(fLayer));
    EXPECT_TRUE(two.name().isEmpty());
    // The item tells the library the shapes' kind, which names an item that has no name.
    const auto kindOf = [](const QLCLibraryItemWrapper& wrapper) {
        return PropertyList::fromData(wrapper.data())
            .toMap()
            .value(QLCLibraryItemWrapper::kindKey())
            .toString();
    };
    // Both selected shapes are lines, so the item gets their common kind. Once the rectangle joins
    // them below, the kinds differ and the result is Group.
    EXPECT_EQ(kindOf(two), QStringLiteral("Line"));
    // No object info is set on the rectangle, which gives a single shape without a name: the
    // item's name is empty but its kind is still known.
    auto* box = new CQLRectangle(10);
    for (int i = 0; i < 4; ++i)
        box->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 20, 30), i));
    fLayer->AddShape(box, nullptr, Layer::kAddInFront, true);
    // The casts give the braced list one element type, which the range loop needs to deduce it.
    // All three shapes are selected explicitly, so the result does not rest on what adding the
    // rectangle did to the selection.
    for (CQLShape* shape : {static_cast<CQLShape*>(line), static_cast<CQLShape*>(other),
             static_cast<CQLShape*>(box)})
        fLayer->SelectShape(shape, false);
    QLCLibraryItemWrapper mixed;
    ASSERT_TRUE(mixed.initWithSelectedShapesOnLayer(fLayer));
    EXPECT_EQ(kindOf(mixed), QStringLiteral("Group"));
    fLayer->DeselectAll();
    fLayer->SelectShape(box, false);
    QLCLibraryItemWrapper alone;
    ASSERT_TRUE(alone.initWithSelectedShapesOnLayer(fLayer));
    EXPECT_TRUE(alone.name().isEmpty());
    EXPECT_EQ(kindOf(alone), QStringLiteral("Rectangle"));
    fLayer->DeselectAll();
    fLayer->SelectShape(line, false);
    fLayer->SelectShape(other, false);
    auto unnamed = std::make_shared<QLCLibraryItemWrapper>();
    ASSERT_TRUE(
        unnamed->initWithPasteboardPropertyList(two.data(), PasteboardTypes::libraryItem()));
    ASSERT_TRUE(InsertPasteboardObjects({unnamed}, fLayer, &where, false, false));
    const std::vector<CQLShape*> all = Shapes(fLayer);
    // The two pasted shapes are last and in their original order. Each still has its own name, so
    // the empty item name was not written over field 0.
    EXPECT_EQ(all[all.size() - 2]->GetObjectInfoField(0), "Door");
    EXPECT_EQ(all.back()->GetObjectInfoField(0), "Window");

    // Another type, a damaged list, or one without data are refused.
    QLCLibraryItemWrapper refused;
    // The data is valid here and only the type is wrong, so the type alone must be enough to
    // refuse it.
    EXPECT_FALSE(refused.initWithPasteboardPropertyList(two.data(), PasteboardTypes::shapes()));
    EXPECT_FALSE(refused.initWithPasteboardPropertyList(
        two.data().left(40), PasteboardTypes::libraryItem()));
    QVariantMap noData;
    // Well-formed XML with a name but no data entry: parsing succeeds, and the missing shapes blob
    // is the reason for refusal.
    noData.insert(QStringLiteral("BrookLibraryItemName"), QStringLiteral("x"));
    EXPECT_FALSE(refused.initWithPasteboardPropertyList(
        PropertyList::toXml(noData), PasteboardTypes::libraryItem()));
}

// A copy encodes the selection once: the library item carries the very blob of the shapes
// type, and is the item a selection makes on its own.
TEST_F(PasteboardOperations, CopyPutsOneEncodingUnderTheShapesAndTheLibraryItem)
{
    CQLLineShape* line = AddLine(fLayer, 0, 0, 50, 100);
    line->SetObjectInfoField("Door", 0);
    fLayer->SelectShape(line, false);
    fLayer->SelectShape(AddLine(fLayer, 10, 0, 60, 40), false);
    fEngine->copy(ActionSender());
    const std::shared_ptr<Pasteboard> pasteboard = Pasteboard::general();
    const QByteArray shapes = pasteboard->dataForType(PasteboardTypes::shapes());
    const QByteArray item = pasteboard->dataForType(PasteboardTypes::libraryItem());
    ASSERT_FALSE(shapes.isEmpty());
    // Compares the bytes, so the blob inside the item must be identical to the one under the
    // shapes type, not merely equivalent.
    EXPECT_EQ(PropertyList::fromData(item).toMap().value(QLCLibraryItemWrapper::dataKey()),
        QVariant(shapes));
    QLCLibraryItemWrapper alone;
    // The selection is unchanged since the copy, so encoding it afresh must give the same bytes.
    // This holds only while encoding the same shapes twice gives the same result.
    ASSERT_TRUE(alone.initWithSelectedShapesOnLayer(fLayer));
    EXPECT_EQ(item, alone.data());
    // No blob, no item.
    EXPECT_FALSE(QLCLibraryItemWrapper().initWithSelectedShapesOnLayer(fLayer, QByteArray()));
}

TEST_F(PasteboardOperations, LibraryItemsWithDamagedArcAnglesPasteAtOnce)
{
    LongArcSketcherBlock block;
    block.fID = 21;
    block.fRadii = CoordPoint(10, 10);
    // Both angles are sums of eighths (12 + 3/8 and 301 + 5/8), so they are exact as float and as
    // double. The search for their bytes in the blob below can therefore match, and as they
    // differ, each finds its own field.
    block.fStartAngle = 12.375f;
    block.fEndAngle = 301.625f;
    block.fFirstPoint = CoordPoint(0, 10);
    block.fSecondPoint = CoordPoint(-10, 0);
    auto* arc = new CQLEArcShape(block);
    fLayer->AddShape(arc, nullptr, Layer::kAddInFront, true);
    fLayer->SelectShape(arc, false);
    QLCLibraryItemWrapper item;
    ASSERT_TRUE(item.initWithSelectedShapesOnLayer(fLayer));
    const QVariantMap map = PropertyList::fromData(item.data()).toMap();
    const double inf = std::numeric_limits<double>::infinity();
    // The flag tells which angle is overwritten: the end angle when true, the start angle when
    // false.
    const struct {
        double stored;
        bool end;
    } cases[] = {{1e10, true}, {1e30, true}, {inf, true}, {std::nan(""), true}, {-1e10, false}};
    for (const auto& c : cases) {
        // Taken anew from the undamaged map for each case, so that damage does not add up and the
        // original angle is there to be found.
        QByteArray blob = map.value(QLCLibraryItemWrapper::dataKey()).toByteArray();
        ASSERT_TRUE(fileio_test::ReplaceF64(blob, c.end ? 301.625 : 12.375, c.stored));
        QVariantMap damaged = map;
        damaged.insert(QLCLibraryItemWrapper::dataKey(), blob);
        auto read = std::make_shared<QLCLibraryItemWrapper>();
        ASSERT_TRUE(read->initWithPasteboardPropertyList(
            PropertyList::toXml(damaged), PasteboardTypes::libraryItem()));
        const size_t before = Shapes(fLayer).size();
        const CoordPoint where(0, 0);
        const auto from = std::chrono::steady_clock::now();
        EXPECT_TRUE(InsertPasteboardObjects({read}, fLayer, &where, false, false)) << c.stored;
        // Taking 360 away from 1e30 or from infinity leaves the value unchanged, so bringing such
        // an angle into range by repeated steps would never end. The limit of one second catches
        // long loops that do finish; the steady clock is not disturbed by changes to the system
        // time.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count(), 1)
            << c.stored;
        ASSERT_EQ(Shapes(fLayer).size(), before + 1) << c.stored;
        auto* pasted = dynamic_cast<CQLEArcShape*>(Shapes(fLayer).back());
        ASSERT_NE(pasted, nullptr);
        EXPECT_TRUE(std::isfinite(pasted->fStartAngle) && std::isfinite(pasted->fEndAngle));
        // A NaN sweep fails this comparison as well, because every ordered comparison with NaN is
        // false.
        EXPECT_GT(pasted->GetSweep(), -360) << c.stored;
    }
}

// Pictures larger than the platform reader takes by default are imported whole, in PNG and in
// any other kind; sides beyond what a drawing holds are refused.
TEST_F(PasteboardOperations, LargePicturesAreImportedWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        int side;
        const char* format;
        bool imported;
    };
    // At four bytes per pixel, 6000 x 6000 takes 144,000,000 bytes, about 137 MiB, which is above
    // the 128 MB that QImageReader allows by default.
    for (const Case c : {Case {6000, "PNG", true}, Case {6000, "BMP", true}, Case {40000, "PNG", false}}) {
        SCOPED_TRACE(c.format);
        const QString path = folder.filePath(QStringLiteral("big.") + QString::fromLatin1(c.format).toLower());
        if (c.side <= 6000) {
            QImage image(c.side, c.side, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            ASSERT_TRUE(image.save(path, c.format));
        } else {
            // A header that claims the side: nothing beyond it is read.
            QImage small(1, 1, QImage::Format_RGB32);
            small.fill(Qt::black);
            QByteArray png;
            QBuffer out(&png);
            out.open(QIODevice::WriteOnly);
            small.save(&out, "PNG");
            // PNG stores its sizes with the highest byte first: 40000 is 0x9C40, so the bytes are
            // 00 00 9C 40.
            const uchar side[4] = {uchar(c.side >> 24), uchar(c.side >> 16), uchar(c.side >> 8), uchar(c.side)};
            // The signature takes 8 bytes, and the length and type of the header chunk 8 more, so
            // the width starts at byte 16 and the height at byte 20.
            png.replace(16, 4, reinterpret_cast<const char*>(side), 4);
            png.replace(20, 4, reinterpret_cast<const char*>(side), 4);
            QFile file(path);
            // Opening for writing truncates, so the large big.png of the first case is replaced.
            // The file object goes out of scope before the import, which closes it and flushes the
            // bytes to disk.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(png);
        }
        const QImage read = QLImageImporter::prepareImageFrom(QUrl::fromLocalFile(path));
        EXPECT_EQ(!read.isNull(), c.imported);
        if (c.imported) {
            EXPECT_EQ(read.size(), QSize(c.side, c.side));
        }
    }
}

TEST_F(PasteboardOperations, ImagesAreSizedFromTheirResolutionAndSharedWhenRepeated)
{
    // The call takes no document, so what it clears is shared beyond this test's own. It runs
    // first so that no earlier import can match, and again at the end so that nothing is left for
    // later tests.
    ResetLastImportedBitmap();
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Qt stores resolution in dots per metre as an integer, so 150 dpi becomes 5906 after
    // rounding. The sizes below are therefore compared with a tolerance.
    image.setDotsPerMeterX(int(std::lround(150 / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(150 / 0.0254)));
    const double res = CDocument::GetDefResolution(fDocument->document());
    // Brings together the layer's scale ratio and drawing scale; the expected coordinates are
    // divided by it.
    const double k = fLayer->GetScaleRatio().fD * double(fLayer->GetDrawingScale())
        / fLayer->GetScaleRatio().fN;
    const CoordPoint where(100, 100);
    ASSERT_TRUE(InsertImageAsBitmap(image, fLayer, &where, false));
    auto* bitmap = dynamic_cast<CQLBitmap*>(Shapes(fLayer).back());
    ASSERT_NE(bitmap, nullptr);
    // 144 x 72 points at 72 units per inch on a 1:1 layer; the top-left corner at the origin.
    EXPECT_NEAR(bitmap->GetShapePoint(2).h, 144 * res / (72 * k), 0.1);
    EXPECT_NEAR(bitmap->GetShapePoint(2).v, 72 * res / (72 * k), 0.1);
    // With the last argument false the given point (100, 100) does not place the picture. The next
    // insertion passes true and is centred on it.
    EXPECT_EQ(bitmap->GetShapePoint(0), CoordPoint(0, 0));

    // The same image again shares the entry, even when its id is 0.
    const size_t entries = fDocument->document()->fBitmaps.Count();
    ASSERT_TRUE(InsertImageAsBitmap(image, fLayer, &where, true));
    auto* again = dynamic_cast<CQLBitmap*>(Shapes(fLayer).back());
    EXPECT_EQ(fDocument->document()->fBitmaps.Count(), entries);
    EXPECT_EQ(again->GetBitmapID(), bitmap->GetBitmapID());
    // One use for each of the two shapes that share the entry.
    EXPECT_EQ(again->GetBitmapElem()->GetUseCount(), 2);
    // Centred on the drop point.
    const CoordRect e = again->GetExtents();
    EXPECT_NEAR((e.left + e.right) / 2, 100, 0.5);
    EXPECT_NEAR((e.top + e.bottom) / 2, 100, 0.5);

    // Another image makes an entry of its own (at 72 dpi, one point per pixel).
    QImage plain(30, 20, QImage::Format_RGB32);
    plain.fill(Qt::blue);
    ASSERT_TRUE(InsertImageAsBitmap(plain, fLayer, &where, false));
    auto* flat = dynamic_cast<CQLBitmap*>(Shapes(fLayer).back());
    EXPECT_NEAR(flat->GetShapePoint(2).h, 30 * res / (72 * k), 0.1);
    // Counted from the value taken after the first insertion, so exactly one entry was added for
    // the different picture.
    EXPECT_EQ(fDocument->document()->fBitmaps.Count(), entries + 1);
    ResetLastImportedBitmap();
}
