/*
 * Checks records that put new shapes in the place of old ones, along with point maps, image
 * transforms and the duplicate command. A test builds shapes on the fixture's layer, performs a
 * record through the document's undo manager and compares order, selection, links or bitmap
 * elements after undo and redo. Ownership follows the state of the record: dropping a done record
 * deletes the old shapes, dropping an undone one deletes the new. The death counters passed to
 * TestShape make this visible.
 */
#include "engine/document/DocumentTestSupport.h"

#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DuplicateCommand.h"
#include "engine/undo/ExtrudeUndoInfo.h"
#include "engine/undo/ImageResizeUndoInfo.h"
#include "engine/undo/ShapePointMap.h"
#include "engine/undo/SmoothUndoInfo.h"
#include "engine/undo/UnsmoothUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <QImage>

#include <memory>

using namespace document_test;


namespace {

class ReplacementRecords : public DocumentFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the layer and the undo manager are put on the
        // document that it prepares. TearDown mirrors this and calls the base last.
        DocumentFixture::SetUp();
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = AddLayer("A");
        fDoc.SetActiveLayer(fLayer);
    }
    void TearDown() override
    {
        DiscardTidyUpTasks();
        DocumentFixture::TearDown();
    }
    void Perform(BaseUndoInfo* record) { DocumentUndoManager(&fDoc)->PerformUndoInfo(record); }
    TestShape* Add(TestShape* shape)
    {
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return shape;
    }
    // The optional counter goes up when the shape is deleted, which lets a test see a deletion
    // without touching a dead pointer.
    static TestShape* Polygon(int* deaths = nullptr)
    {
        return new TestShape(3, {CoordPoint(0, 0), CoordPoint(10, 10)}, deaths);
    }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    Layer* fLayer = nullptr;
};

TEST_F(ReplacementRecords, SmoothOfThreeShapesAndBack)
{
    TestShape* a = Add(Polygon());
    // This shape is not part of the replacement. It stays second through every step, which shows
    // that a new shape takes the exact place of its old one and is not simply put in front.
    TestShape* between = Add(Polygon());
    TestShape* b = Add(Polygon());
    TestShape* c = Add(Polygon());
    // The text sits on the old shape only. The record has to carry it over, since nothing in the
    // test writes it to the new shape.
    b->SetObjectInfoField("kept", 2);
    int newDeaths = 0;
    TestShape* na = Polygon(&newDeaths);
    TestShape* nb = Polygon(&newDeaths);
    TestShape* nc = Polygon(&newDeaths);
    Perform(new SmoothUndoInfo(fLayer, {{a, na}, {b, nb}, {c, nc}}));
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {na, between, nb, nc}));
    EXPECT_EQ(Selection(*fLayer), (std::vector<CQLShape*> {na, nb, nc}));
    EXPECT_EQ(nb->GetObjectInfoField(2), "kept");
    EXPECT_EQ(fUndo->undoActionName().toStdString(), "Smooth");
    fUndo->undo();
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {a, between, b, c}));
    EXPECT_EQ(Selection(*fLayer).size(), 3u);
    fUndo->redo();
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {na, between, nb, nc}));
    fUndo->undo();
    // The undone record goes: its new shapes with it, the old ones stay.
    fUndo->removeAllActions();
    EXPECT_EQ(newDeaths, 3);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {a, between, b, c}));
}

TEST_F(ReplacementRecords, DoneSmoothRecordDeletesTheOldShapes)
{
    int oldDeaths = 0;
    TestShape* a = Add(Polygon(&oldDeaths));
    TestShape* na = Polygon();
    Perform(new UnsmoothUndoInfo(fLayer, {{a, na}}));
    EXPECT_EQ(fUndo->undoActionName().toStdString(), "Unsmooth");
    // The record is still done, so the old shape is off the layer and belongs to the record.
    // Dropping the record deletes it once, and the replacement stays on the layer.
    fUndo->removeAllActions();
    EXPECT_EQ(oldDeaths, 1);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {na}));
}

TEST_F(ReplacementRecords, PointMapsByIndexAndByLink)
{
    TestShape two(3, {CoordPoint(0, 0), CoordPoint(1, 1)});
    TestShape three(3, {CoordPoint(0, 0), CoordPoint(1, 1), CoordPoint(2, 2)});
    TestShape other(3, {CoordPoint(5, 5), CoordPoint(1, 1)});
    // Pairing by index needs equal point counts: two against three gives no pairs. Coordinates do
    // not matter, as the next map pairs (0, 0) with (5, 5) and has 2 entries. A null target or an
    // unknown mode such as 7 gives an empty map.
    EXPECT_TRUE(ShapePointMap(&two, &three, ShapePointMap::kSameIndexes).fPairs.empty());
    EXPECT_EQ(ShapePointMap(&two, &other, ShapePointMap::kSameIndexes).fPairs.size(), 2u);
    EXPECT_TRUE(ShapePointMap(&two, nullptr, ShapePointMap::kSameIndexes).fPairs.empty());
    EXPECT_TRUE(ShapePointMap(&two, &other, 7).fPairs.empty());
    TestShape anchor(3, {CoordPoint(1, 1)});
    // Both shapes are linked to the one point of the anchor, and so share a link with each other:
    // point 1 of the first and point 2 of the second. That gives the pair {1, 2}. The points at
    // (0, 0) coincide in both shapes but carry no link, so they are not paired.
    ShareLinkWith(&two.fPoints[1], &two, 1, &anchor.fPoints[0], &anchor, 0);
    ShareLinkWith(&three.fPoints[2], &three, 2, &anchor.fPoints[0], &anchor, 0);
    const ShapePointMap byLink(&two, &three, ShapePointMap::kSameLinks);
    EXPECT_EQ(byLink.fPairs, (std::vector<std::pair<int64_t, int64_t>> {{1, 2}}));
    // The shapes are on the stack and die one after another, so the shared links are undone while
    // all three still exist.
    for (TestShape* s : {&two, &three, &anchor})
        for (DBPoint& p : s->fPoints)
            p.Unlink();
}

TEST_F(ReplacementRecords, ExtrusionCarriesADimensionsLinkAndBack)
{
    TestShape* line = Add(new TestShape(2, {CoordPoint(0, 0), CoordPoint(0, 100)}));
    TestShape* dimension = Add(new TestShape(65, {CoordPoint(0, 0)}));
    ShareLinkWith(&line->fPoints[0], line, 0, &dimension->fPoints[0], dimension, 0);
    // The pointer is kept because the test asks for the same link object later, not for an equal
    // one. The record moves it from the line to the wall and back, while the dimension keeps
    // following it.
    LinkedPoint* link = dimension->fPoints[0].GetLinkedPoint();
    ASSERT_NE(link, nullptr);
    auto* wall = new TestShape(103, {CoordPoint(0, 0), CoordPoint(0, 100)});
    ShapeArray removed, added;
    removed.Append(line);
    added.Append(wall);
    std::vector<ShapePointMap> maps;
    // Both shapes have two points, so the map pairs 0 with 0 and 1 with 1. It tells the record
    // which wall point takes over the link of which line point.
    maps.emplace_back(line, wall, ShapePointMap::kSameIndexes);
    Perform(new ExtrudeUndoInfo(fLayer, removed, added, std::move(maps)));
    EXPECT_EQ(wall->fPoints[0].GetLinkedPoint(), link);
    EXPECT_FALSE(line->fPoints[0].Follows());
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {wall, dimension}));
    fUndo->undo();
    EXPECT_EQ(line->fPoints[0].GetLinkedPoint(), link);
    EXPECT_FALSE(wall->fPoints[0].Follows());
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {line, dimension}));
    fUndo->redo();
    EXPECT_EQ(wall->fPoints[0].GetLinkedPoint(), link);
    EXPECT_EQ(dimension->fPoints[0].GetLinkedPoint(), link);
    fUndo->removeAllActions(); // the old line goes with the record
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {wall, dimension}));
    wall->fPoints[0].Unlink();
    dimension->fPoints[0].Unlink();
}

// Counts the posts of one notification while it lives. The handler ignores its arguments because
// the single subscription already selects the name, and the destructor unsubscribes so that no
// post can reach a dead stack object.
class ImageLog : public CQLPObserver {
public:
    ImageLog() { SubscribeToNotification(this, "ImageDidResize", nullptr); }
    ~ImageLog() override { UnsubscribeFromNotification(this, nullptr, nullptr); }
    void ProcessNotification(const char*, void*, NotificationUserInfo*) override { ++fPosts; }
    int fPosts = 0;
};

TEST_F(ReplacementRecords, ImageTransformOfASharedImage)
{
    QImage pixels(4, 4, QImage::Format_ARGB32);
    pixels.fill(qRgba(10, 200, 30, 255));
    const uint32_t id = fDoc.GetBitmapList()->Add(new BitmapListElem(new BitmapImage(pixels), 0));
    // Places a 4 by 4 bitmap with its box starting at h on the second coordinate. Both calls use
    // the same bitmap ID, so the two shapes share one element of the document's list.
    auto place = [&](float h) {
        auto* b = new CQLBitmap;
        const CoordRect box(0, h, 4, h + 4);
        for (int i = 0; i < 4; ++i)
            b->SetShapeDBPoint(i, DBPoint(GetRectCorner(box, i), 129, 0));
        b->SetBitmapID(int32_t(id));
        b->fSourceRect = CRect(0, 0, 4, 4);
        fLayer->AddShape(b, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return b;
    };
    CQLBitmap* cropped = place(0);
    CQLBitmap* other = place(10);
    // The origins differ by just 0.005, which the record does not treat as a move. It therefore
    // has three parts, against four in the next test, where the origin shifts by 5.
    const CoordPoint oldOrigin(0, 0), newOrigin(0.005f, 0.005f);
    const CoordPoint* origins[2] = {&oldOrigin, &newOrigin};
    ImageLog log;
    auto* record = new ImageResizeUndoInfo(fLayer, origins, ImageResizeDescription {},
        CRect(0, 0, 2, 2), CRect(0, 0, 2, 2), CRect(0, 0, 4, 4), cropped);
    EXPECT_EQ(record->fParts.size(), 3u); // no move part
    Perform(record);
    // Cropping a shared image gives the cropped shape an element of its own: the list grows from 1
    // to 2, the other shape keeps its 4 pixel width, and the use count of its element falls to 1.
    EXPECT_NE(cropped->GetBitmapID(), other->GetBitmapID());
    EXPECT_EQ(fDoc.GetBitmapList()->Count(), 2u);
    EXPECT_EQ(cropped->GetImageWidth(), 2);
    EXPECT_EQ(other->GetImageWidth(), 4);
    EXPECT_EQ(other->GetBitmapElem()->GetUseCount(), 1);
    EXPECT_EQ(cropped->fSourceRect, CRect(0, 0, 2, 2));
    fUndo->undo();
    EXPECT_EQ(cropped->GetImageWidth(), 4);
    EXPECT_EQ(cropped->fSourceRect, CRect(0, 0, 4, 4));
    EXPECT_EQ(other->GetImageWidth(), 4);
    fUndo->redo();
    EXPECT_EQ(cropped->GetImageWidth(), 2);
    EXPECT_EQ(log.fPosts, 2); // the first performance and the redo
}

TEST_F(ReplacementRecords, ImageTransformKeepingTheWholeImage)
{
    QImage pixels(4, 4, QImage::Format_ARGB32);
    pixels.fill(qRgba(1, 2, 3, 255));
    const uint32_t id = fDoc.GetBitmapList()->Add(new BitmapListElem(new BitmapImage(pixels), 0));
    auto* bitmap = new CQLBitmap;
    for (int i = 0; i < 4; ++i)
        bitmap->SetShapeDBPoint(i, DBPoint(GetRectCorner(CoordRect(0, 0, 4, 4), i), 129, 0));
    bitmap->SetBitmapID(int32_t(id));
    fLayer->AddShape(bitmap, nullptr, Layer::kAddInFront, true);
    BitmapListElem* element = bitmap->GetBitmapElem();
    const CoordPoint oldOrigin(0, 0), newOrigin(5, 0);
    const CoordPoint* origins[2] = {&oldOrigin, &newOrigin};
    auto* record = new ImageResizeUndoInfo(fLayer, origins, ImageResizeDescription {},
        CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), bitmap);
    EXPECT_EQ(record->fParts.size(), 4u);
    Perform(record);
    // The crop covers the full 4 by 4 image, so the shape keeps the very same element. The shift
    // of the origin by 5 is all that shows, as a move of the first coordinate from 0 to 5.
    EXPECT_EQ(bitmap->GetBitmapElem(), element);
    EXPECT_FLOAT_EQ(bitmap->GetShapePoint(0).v, 5);
    fUndo->undo();
    EXPECT_FLOAT_EQ(bitmap->GetShapePoint(0).v, 0);
}

TEST_F(ReplacementRecords, DuplicateRegistersOneRecordWithTheCreationFlags)
{
    CQLShape* a = NewLine(0, 0, 10, 10);
    fLayer->AddShape(a, nullptr, Layer::kAddInFront, true);
    fLayer->SelectShape(a, false);
    DuplicateSelectionWithUndo(fLayer, fDoc.GetFrame(), true, CoordPoint(5, 5), nullptr, false);
    EXPECT_EQ(fUndo->undoCount(), 1);
    EXPECT_EQ(fUndo->undoActionName().toStdString(), "Duplicate");
    // The count is taken after duplicating, so one less after undo means that exactly one shape
    // was added and taken away again.
    const size_t count = Order(*fLayer).size();
    fUndo->undo();
    EXPECT_EQ(Order(*fLayer).size(), count - 1);
}

} // namespace
