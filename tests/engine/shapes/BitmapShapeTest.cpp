#include "engine/document/DocumentTestSupport.h"
#include "engine/shapes/EllipticalTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"

#include <QImage>

#include <cmath>

using namespace document_test;

namespace {

// Also logs clipping and images, with the image rectangle.
class ImageRecordingIS : public elliptical_test::TransformRecordingIS {
public:
    void ClipToRect(const GRect& r) override { fCalls.push_back({"clip", {r.x, r.y, r.width, r.height}}); }
    void DrawImage(const GRect& r, const Image&) override
    {
        fCalls.push_back({"image", {r.x, r.y, r.width, r.height}});
    }
};

class BitmapShape : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fLayer = AddLayer("Images");
        QImage pixels(40, 20, QImage::Format_ARGB32);
        pixels.fill(qRgba(10, 200, 30, 255));
        fId = fDoc.GetBitmapList()->Add(new BitmapListElem(new BitmapImage(pixels), 0));
    }
    // A 40 by 20 box at the origin showing the whole image, in the layer.
    CQLBitmap* Place(float h = 0)
    {
        auto* b = new CQLBitmap;
        const CoordRect box(0, h, 20, h + 40);
        for (int i = 0; i < 4; ++i)
            b->SetShapeDBPoint(i, DBPoint(GetRectCorner(box, i), 129, 0));
        b->SetBitmapID(int32_t(fId));
        b->fSourceRect = CRect(0, 0, 20, 40);
        fLayer->AddShape(b, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return b;
    }
    BitmapListElem* Element() { return fDoc.GetBitmapList()->Get(fId); }
    std::vector<double> ImageRect(CQLBitmap* b)
    {
        ImageRecordingIS is;
        RedrawParams params;
        b->Redraw(&is, nullptr, &params);
        const auto images = is.Find("image");
        return images.size() == 1 ? images[0]->fArgs : std::vector<double> {};
    }

    Layer* fLayer = nullptr;
    uint32_t fId = 0;
};

TEST_F(BitmapShape, WholeSourceDrawsUnclippedAndACropDrawsClippedAndEnlarged)
{
    CQLBitmap* b = Place();
    EXPECT_EQ(b->GetBitmapElem(), Element());
    EXPECT_EQ(Element()->GetUseCount(), 1);
    ImageRecordingIS whole;
    RedrawParams params;
    b->Redraw(&whole, nullptr, &params);
    EXPECT_EQ(whole.Count("clip"), 0);
    EXPECT_EQ(ImageRect(b), (std::vector<double> {-21, -11, 42, 22}));

    b->fSourceRect = CRect(0, 10, 20, 30); // the middle half across
    ImageRecordingIS cropped;
    b->Redraw(&cropped, nullptr, &params);
    EXPECT_EQ(cropped.Count("clip"), 1);
    // Twice as wide as the drawing rectangle, its left quarter outside.
    EXPECT_EQ(ImageRect(b), (std::vector<double> {-42, -11, 84, 22}));
}

TEST_F(BitmapShape, SourceFromAFileIsClampedToTheImageAndAMissingImageDrawsTheBoxOnly)
{
    CQLBitmap* wide = new CQLBitmap;
    wide->SetBitmapID(int32_t(fId));
    wide->fSourceRect = CRect(-5, 10, 90, 300);
    fLayer->AddShape(wide, nullptr, Layer::kAddInFront, true);
    EXPECT_EQ(wide->fSourceRect, CRect(0, 10, 20, 40));
    CQLBitmap* empty = new CQLBitmap;
    empty->SetBitmapID(int32_t(fId));
    fLayer->AddShape(empty, nullptr, Layer::kAddInFront, true);
    EXPECT_EQ(empty->fSourceRect, CRect(0, 0, 20, 40));
    for (const double v : ImageRect(empty))
        EXPECT_TRUE(std::isfinite(v));

    CQLBitmap* orphan = Place();
    orphan->SetBitmapID(77);
    orphan->fBitmapElem = nullptr;
    orphan->ResolveBitmapListElem();
    EXPECT_EQ(orphan->GetBitmapElem(), nullptr);
    EXPECT_EQ(fDoc.GetBitmapList()->Count(), 1u);
    ImageRecordingIS is;
    RedrawParams params;
    orphan->Redraw(&is, nullptr, &params);
    EXPECT_EQ(is.Count("image"), 0);
    EXPECT_EQ(is.Count("fill"), 1);
    // Saved without a reference to any image of the list.
    QLMemoryStream out;
    const BitmapIdMap ids {{fId, 0}, {77, 5}};
    WriteShapeRecord(&out, orphan, 0, &ids);
    out.SetMarker(12, kFromStart);
    CQLBitmap read(&out, CQLBitmap::kTypeId);
    EXPECT_EQ(read.GetBitmapID(), -1);
    EXPECT_EQ(orphan->GetBitmapID(), 77);
}

TEST_F(BitmapShape, FlippingOutsideAGroupOnlyMirrorsTheImage)
{
    CQLBitmap* b = Place();
    FlipAction flip(fLayer, FlipAction::kHorizontal);
    flip.ApplyToShape(b);
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 0));
    EXPECT_EQ(b->fMirrorFlags, CQLBitmap::kMirroredHorizontally);
    FlipAction(fLayer, FlipAction::kVertical).ApplyToShape(b);
    EXPECT_EQ(b->fMirrorFlags, 3);
}

TEST_F(BitmapShape, SharedImageLeavesTheListWithItsLastUserAndComesBackOnUndo)
{
    CQLBitmap* first = Place();
    DuplicateAction copy(fLayer, fLayer);
    copy.ApplyToShape(first);
    auto* second = dynamic_cast<CQLBitmap*>(fLayer->GetLastShape());
    ASSERT_NE(second, first);
    ASSERT_EQ(second->GetBitmapElem(), Element());
    BitmapListElem* element = Element();
    EXPECT_EQ(element->GetUseCount(), 2);

    fLayer->DeselectAll();
    fLayer->SelectShape(first, false);
    auto* one = new DeleteSelectionUndoInfo(fLayer);
    one->Do();
    EXPECT_EQ(Element(), element);
    EXPECT_EQ(element->GetUseCount(), 1);

    fLayer->SelectShape(second, false);
    DeleteSelectionUndoInfo both(fLayer);
    both.Do();
    EXPECT_EQ(fDoc.GetBitmapList()->Count(), 0u);
    both.UndoRedo();
    EXPECT_EQ(Element(), element);
    EXPECT_EQ(element->GetUseCount(), 1);
    one->UndoRedo();
    EXPECT_EQ(element->GetUseCount(), 2);
    delete one;
}

void Report(void* user, const ResizeFeedbackReport& report)
{
    *static_cast<double*>(user) = report.fValues[0];
}

TEST_F(BitmapShape, CroppingPastTheImageIsRefusedByResizeAndClampedByTheFeedback)
{
    CQLBitmap* b = Place();
    b->fSourceRect = CRect(0, 10, 20, 40); // 30 pixels shown in 40 units
    ResizeAction crop(fLayer);
    crop.fParams.fHandle = kHandleLeft;
    crop.fParams.fOffset = CoordPoint(0, -20); // 15 pixels left: 5 past the image
    crop.fParams.fConstrain = 1;
    crop.fParams.fCrop = 1;
    EXPECT_TRUE(b->Resize(&crop));
    EXPECT_EQ(b->fSourceRect, CRect(0, 10, 20, 40));
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 0));

    ResizeFeedbackParams feedback;
    feedback.fHandle = kHandleLeft;
    feedback.fOffset = CoordPoint(0, -20);
    feedback.fConstrain = 1;
    feedback.fCrop = 1;
    double width = 0;
    feedback.fCallbackMode = 1;
    feedback.fCallback = &Report;
    feedback.fUserData = &width;
    b->DrawResizeFeedback(&feedback);
    EXPECT_NEAR(width, 40 + 10 * 40.0 / 30.0, 1e-3); // the 10 pixels that are left

    crop.fParams.fOffset = CoordPoint(0, -8); // 6 pixels
    EXPECT_TRUE(b->Resize(&crop));
    EXPECT_EQ(b->fSourceRect, CRect(0, 4, 20, 40));
    EXPECT_FLOAT_EQ(b->GetShapePoint(0).h, -8);
    EXPECT_TRUE(b->Resize(&crop)); // undo swaps back
    EXPECT_EQ(b->fSourceRect, CRect(0, 10, 20, 40));
}

TEST_F(BitmapShape, CroppingABoxWithoutWidthKeepsTheSource)
{
    CQLBitmap* b = Place();
    for (int i : {1, 2})
        b->SetShapePoint(i, CoordPoint(b->GetShapePoint(i).v, 0));
    ResizeAction crop(fLayer);
    crop.fParams.fHandle = kHandleRight;
    crop.fParams.fOffset = CoordPoint(0, 5);
    crop.fParams.fConstrain = 1;
    crop.fParams.fCrop = 1;
    EXPECT_TRUE(b->Resize(&crop));
    EXPECT_EQ(b->fSourceRect, CRect(0, 0, 20, 40));
}

struct DocCloser {
    void operator()(CDocument* d) const
    {
        d->Close();
        delete d;
    }
};

TEST_F(BitmapShape, TwoShapesSharingAnImageSaveOnePayloadAndReopenSharingIt)
{
    CQLBitmap* first = Place();
    DuplicateAction copy(fLayer, fLayer);
    copy.ApplyToShape(first);
    QLMemoryStream saved;
    ASSERT_EQ(WriteNativeDocument(&saved, &fDoc), 0);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(saved);
    const QByteArray png("\x89PNG", 4);
    const QByteArray all(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    EXPECT_EQ(all.count(png), 1);

    QLMemoryStream in = shape_test::StreamOf(bytes);
    short code = 0;
    std::unique_ptr<CDocument, DocCloser> reopened(ReadNativeDocument(&in, false, &code));
    ASSERT_TRUE(reopened) << code;
    ASSERT_EQ(reopened->GetBitmapList()->Count(), 1u);
    BitmapListElem* element = reopened->GetBitmapList()->Elements().begin()->second;
    EXPECT_EQ(element->GetUseCount(), 2);
    int users = 0;
    for (Layer* l = reopened->GetFirstLayer(); l; l = l->GetNext())
        for (CQLShape* s = l->GetFirstShape(); s; s = s->fNext)
            if (auto* b = dynamic_cast<CQLBitmap*>(s))
                users += b->GetBitmapElem() == element;
    EXPECT_EQ(users, 2);
    // A reopened drawing saves as it was read (the first save also carries what only a new
    // document holds).
    QLMemoryStream second;
    ASSERT_EQ(WriteNativeDocument(&second, reopened.get()), 0);
    QLMemoryStream in2 = shape_test::StreamOf(shape_test::StreamBytes(second));
    std::unique_ptr<CDocument, DocCloser> again(ReadNativeDocument(&in2, false, &code));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetBitmapList()->Elements().begin()->second->GetUseCount(), 2);
    QLMemoryStream third;
    ASSERT_EQ(WriteNativeDocument(&third, again.get()), 0);
    EXPECT_EQ(shape_test::StreamBytes(third), shape_test::StreamBytes(second));
}

} // namespace
