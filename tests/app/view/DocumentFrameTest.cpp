/*
 * Checks how a document's frame works out pages, extent, zoom, scrolling, units and its display
 * switches. Most tests use the fixture's document, layer and frame, and attach a fake host view
 * where a size or scroll position matters. PostCounter objects count notifications, so a test can
 * tell a real change from a repeated one. Later tests reach the same frame through the engine's
 * base class, through the installed factory, and through a native file written to memory and read
 * back. The frame factory is shared by documents, so tests that install it remove it again.
 */
#include "tests/app/view/FrameTestSupport.h"

#include "app/view/FrameNotifications.h"
#include "app/view/ZoomCode.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/stream/QLMemoryStream.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace frame_test;

namespace {

using DocumentFrameTest = FrameFixture;

TEST_F(DocumentFrameTest, CapsPagesToWhatFitsAndKeepsAtLeastOne)
{
    // The default page is 730 x 552 points.
    struct Case {
        // Pages across sit in the high 16 bits and pages down in the low 16, so (2 << 16) | 1 is
        // two across and one down.
        int32_t pages;
        int16_t down, across;
    };
    const Case cases[] = {
        {(5 << 16) | 1, 1, 3}, // 5 x 552 >= 1225: 1224 / 552 + 1
        {(2 << 16) | 1, 1, 2}, // 1104 < 1225
        {(1 << 16) | 4, 2, 1}, // 1224 / 730 + 1
        {0, 1, 1}, // stored zero counts
        {int32_t(0xFFFF0000u | 0xFFFFu), 1, 3}, // -1 down; 65535 across is capped
    };
    // The cases run on one frame, so each call must replace both counts of the one before. In the
    // last case the low word reads as -1 and is raised to 1, while the high word reads as 65535
    // and is cut to 3.
    for (const Case& c : cases) {
        fFrame->SetDrawingSizeInPages(c.pages);
        EXPECT_EQ(fFrame->GetPagesDown(), c.down) << c.pages;
        EXPECT_EQ(fFrame->GetPagesAcross(), c.across) << c.pages;
    }
    fFrame->SetDrawingSizeInPages(0);
    const CRect page = fFrame->GetPageSize();
    // With one page across, page 1 starts the second row, directly below page 0. CRect takes top,
    // left, bottom, right.
    EXPECT_EQ(fFrame->GetPageRect(1, false), CRect(page.bottom, 0, 2 * page.bottom, page.right));
}

TEST_F(DocumentFrameTest, LaysPagesOutRowByRow)
{
    fFrame->SetDrawingSizeInPages((2 << 16) | 1);
    const CRect p = fFrame->GetPageSize();
    // 552 points at the metric conversion of the 1:1 layer.
    EXPECT_EQ(p.right, int32_t(552 * fLayer->GetUnitConversion(0)));
    EXPECT_EQ(fFrame->GetPageRect(0, false), CRect(0, 0, p.bottom, p.right));
    EXPECT_EQ(fFrame->GetPageRect(1, false), CRect(0, p.right, p.bottom, 2 * p.right));
    // Two pages fill a row, so index 2 is row 1, column 0.
    EXPECT_EQ(fFrame->GetPageRect(2, false), CRect(p.bottom, 0, 2 * p.bottom, p.right));
    fFrame->ZoomBy(CPoint(), true, 2);
    // True asks for zoomed coordinates. At zoom 2 the edges of page 1 double, so its left side
    // moves from p.right to 2 * p.right.
    EXPECT_EQ(fFrame->GetPageRect(1, true), CRect(0, 2 * p.right, 2 * p.bottom, 4 * p.right));
}

TEST_F(DocumentFrameTest, ExtentSetsTheLargestZoomAndZoomsBackWhenItShrinks)
{
    const CRect size = fDoc.GetPageSize();
    EXPECT_EQ(fFrame->GetExtent(), CoordRect(size));
    // The longer side of the page decides the largest zoom.
    EXPECT_EQ(
        fFrame->GetMaxZoomCode(), MaxZoomCodeForExtent(float(std::max(size.bottom, size.right))));

    fFrame->SetZoom(128);
    // Created after SetZoom, so only posts made by the update are counted.
    PostCounter zooms(kDocumentZoomDidChange);
    fFrame->UpdateExtentAndMaxZoom();
    // The update takes the zoom of 128 back to 1 and posts once, with the frame as the sender.
    EXPECT_EQ(fFrame->GetZoom(), 1);
    EXPECT_EQ(zooms.fCount, 1);
    EXPECT_EQ(zooms.fLastObject, fFrame);
    const CoordRect e = fFrame->GetZoomedExtent();
    EXPECT_EQ(e, CoordRect(size));
}

TEST_F(DocumentFrameTest, ViewIsASquareOnePageBeyondTheDrawing)
{
    fFrame->SetOwnerView(&fHost);
    const CRect page = fFrame->GetPageSize();
    const CoordRect e = fFrame->GetZoomedExtent();
    // One page of margin on either side of the drawing makes two page lengths plus the drawing's
    // own.
    const double byHeight = 2.0 * page.bottom + e.Height();
    const double byWidth = 2.0 * page.right + e.Width();
    // The larger need sets both sides, rounded up to a whole unit.
    const double side = std::ceil(std::max(byHeight, byWidth));
    EXPECT_EQ(fHost.fFrame.width, side);
    EXPECT_EQ(fHost.fFrame.height, side);
    EXPECT_EQ(fHost.fFrame.x, 10); // the origin is kept
    EXPECT_EQ(fHost.fFrame.y, 20);
    // Half the surplus goes before the drawing, so its corner stays at 0, 0 in the middle of the
    // square. A side of 2000 around a width of 600 puts the left bound at -700.
    EXPECT_EQ(fHost.fBoundsX, -std::round((side - e.Width()) * 0.5));
    EXPECT_EQ(fHost.fBoundsY, -std::round((side - e.Height()) * 0.5));

    // Zooming in scales the square with the drawing.
    fFrame->ZoomBy(CPoint(), true, 4);
    // Rounding up adds less than 1 to the side, and four times that is less than 4, hence the
    // tolerance.
    EXPECT_NEAR(fHost.fFrame.width, 4 * side, 4);
}

TEST_F(DocumentFrameTest, ZoomAboutTheCentreAndBack)
{
    fFrame->SetOwnerView(&fHost);
    fHost.fScrollX = 100;
    fHost.fScrollY = 50;
    const CRect before = fFrame->GetVisibleRect();
    // CPoint takes the vertical value first.
    const CPoint centre((before.top + before.bottom) / 2, (before.left + before.right) / 2);

    fFrame->ZoomCentered(2);
    EXPECT_EQ(fFrame->GetZoom(), 2);
    EXPECT_EQ(fFrame->GetPreviousZoom(), 1);
    const CRect after = fFrame->GetVisibleRect();
    // Doubling the zoom doubles the coordinates of the point in the middle, so the view has to
    // scroll to keep it there.
    EXPECT_EQ((after.top + after.bottom) / 2, 2 * centre.v);
    EXPECT_EQ((after.left + after.right) / 2, 2 * centre.h);
    // The top left corner from before the zoom is remembered, and the call below uses it to go
    // back to the same place.
    EXPECT_EQ(fFrame->GetLastZoomOrigin(), CPoint(before.top, before.left));

    // With true, the point becomes the top left of the view. With false, as further down, it is a
    // point to centre on, given in coordinates from before the zoom: (300, 500) at half zoom ends
    // up in the middle as (150, 250).
    fFrame->ZoomBy(fFrame->GetLastZoomOrigin(), true, 0.5f);
    EXPECT_EQ(fFrame->GetZoom(), 1);
    EXPECT_EQ(fFrame->GetVisibleRect(), before);

    // Zooming out about a point keeps it at the centre too.
    fFrame->ZoomBy(CPoint(300, 500), false, 0.5f);
    const CRect out = fFrame->GetVisibleRect();
    EXPECT_EQ((out.top + out.bottom) / 2, 150);
    EXPECT_EQ((out.left + out.right) / 2, 250);
}

TEST_F(DocumentFrameTest, VisibleDrawingRectStaysInsideTheExtent)
{
    fFrame->SetOwnerView(&fHost);
    fHost.fScrollX = -50;
    fHost.fScrollY = -30;
    // The view begins 30 above and 50 to the left of the drawing. Those parts are cut off at 0,
    // while the far edges keep the scroll offset.
    const CRect r = fFrame->GetVisibleDrawingRect();
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 370);
    EXPECT_EQ(r.right, 550);
    const CoordRect layerUnits = fFrame->GetVisibleRectInLayerUnits();
    const float scale = fLayer->GetScale();
    // The rectangle in layer units is one unit larger on each side checked here, so the top is -1
    // rather than 0.
    EXPECT_FLOAT_EQ(layerUnits.top, -1);
    EXPECT_FLOAT_EQ(layerUnits.right, 550 / scale + 1);

    fHost.fWindow = HostRect {100, 200, 800, 600};
    // The host measures y upwards from the bottom of the screen, while the frame wants distances
    // from the top, so the screen height is needed to turn one into the other.
    GetLaunchScreenValues().MainScreenHeight = 1000;
    int16_t w[4];
    fFrame->GetWindowRect(w);
    EXPECT_EQ(w[0], 200); // 1000 - (200 + 600)
    EXPECT_EQ(w[1], 100);
    // The bottom is 1000 - 200 and the right edge 100 + 800. The order is top, left, bottom,
    // right.
    EXPECT_EQ(w[2], 800);
    EXPECT_EQ(w[3], 900);
}

TEST_F(DocumentFrameTest, DuplicateOffsetIsOneSnapStep)
{
    // A ratio with a zero in it gives no usable step, and the offset is 10 by 10.
    fFrame->SetUnitRatio(LongRatio {0, 1}, CoordPoint());
    EXPECT_EQ(fFrame->GetLastDuplicateOffset(), CoordPoint(10, 10));
    EXPECT_FALSE(fFrame->IsLastDuplicateValid());
    // One millimetre in document units: 10 model units.
    fFrame->SetUnitRatio(LongRatio {1, 10}, CoordPoint());
    // The braces 1, 10 come back as fD 1 and fN 10, so the denominator is written first.
    EXPECT_EQ(fFrame->GetUnitRatio().fN, 10);
    EXPECT_EQ(fFrame->GetUnitRatio().fD, 1);
    EXPECT_EQ(fFrame->GetLastDuplicateOffset(), CoordPoint(10, 10));
    fFrame->SetUnitRatio(LongRatio {1, 1}, CoordPoint(5, 6));
    // A ratio ten times as large gives ten times the step, 100 instead of 10.
    EXPECT_EQ(fFrame->GetLastDuplicateOffset(), CoordPoint(100, 100));
    EXPECT_EQ(fFrame->GetSnapOrigin(), CoordPoint(5, 6));
}

TEST_F(DocumentFrameTest, RulerOriginIsStoredInModelUnits)
{
    fLayer->SetScale(LongRatio {1, 4});
    PostCounter posts(kRulerOriginDidChange);
    fFrame->SetRulerOrigin(CoordPoint(40, 80));
    // At a scale of 1 to 4 the stored point is a quarter of the one given. The getter multiplies
    // it back.
    EXPECT_EQ(fFrame->fRulerOrigin, CoordPoint(10, 20));
    EXPECT_EQ(fFrame->GetRulerOrigin(), CoordPoint(40, 80));
    EXPECT_EQ(posts.fCount, 1);
    fFrame->SetRulerOrigin(CoordPoint(40, 80));
    EXPECT_EQ(posts.fCount, 1); // unchanged: no post

    fDoc.SetActiveLayer(nullptr);
    fFrame->SetRulerOrigin(CoordPoint(40, 80));
    // Without an active layer there is no scale to convert by, and the origin becomes zero rather
    // than keeping its old value.
    EXPECT_EQ(fFrame->fRulerOrigin, CoordPoint());
    EXPECT_EQ(fFrame->GetRulerOrigin(), CoordPoint());
}

TEST_F(DocumentFrameTest, GridFollowsLayerAndUnitNotificationsOnlyWhileShown)
{
    fFrame->SetOwnerView(&fHost);
    Layer* second = fDoc.AddNewLayer("Layer 2", false);
    second->SetScale(LongRatio {1, 1});
    // The same edits with the grid hidden and shown; each of the four notifications that
    // reaches the frame repaints the view once more while the grid is shown.
    const auto run = [&](bool grid, uint16_t units) {
        fFrame->fShowGrid = grid ? 1 : 0;
        fDoc.SetActiveLayer(fLayer);
        // Reset after the first layer is made active, so that this preparation is not counted.
        fHost.fDisplayCount = 0;
        fDoc.SetActiveLayer(second); // active layer changed
        second->SetScale(LongRatio {1, 50}); // scale of the new active layer
        fLayer->SetScale(LongRatio {1, 20}); // no longer observed
        fDoc.SetDefaultUnits(units); // units
        // Returns the scale to 1:1, so the next run makes real changes again. This is also the
        // fourth notification that reaches the frame.
        second->SetScale(LongRatio {1, 1});
        fLayer->SetScale(LongRatio {1, 1});
        return fHost.fDisplayCount;
    };
    const int hidden = run(false, kUnitFractionalInches);
    // Other units than in the first run, so that setting them is a change here too.
    const int shown = run(true, kUnitMillimetres);
    // Repaints that happen with or without the grid cancel out in the difference.
    EXPECT_EQ(shown - hidden, 4);
}

TEST_F(DocumentFrameTest, SwitchesKeptInTheDocumentAndTheirPosts)
{
    PostCounter rulers(kFrameShowRulersDidChange);
    PostCounter cross(kFrameUseCrossCursorDidChange);
    fFrame->SetShowRulers(true);
    EXPECT_TRUE(fFrame->GetShowRulers());
    EXPECT_EQ(rulers.fCount, 1);
    EXPECT_TRUE(fFrame->GetUseCrossCursor()); // without the preferences
    fFrame->SetUseCrossCursor(false);
    EXPECT_FALSE(fFrame->GetUseCrossCursor());
    EXPECT_EQ(cross.fCount, 1);
    fFrame->SetShowGuides(true);
    EXPECT_TRUE(fDoc.IsShowGuideLines());

    // Stored before the frame is installed, since the new frame takes up its switches from them.
    // The zoom setting reaches the layer as well.
    StoreApplicationPreferences({{QStringLiteral("fZoomLineWeightsOn"), true},
        {QStringLiteral("fCrossCursor"), false}, {QStringLiteral("fShowCursorPos"), true}});
    DocumentFrame* withPrefs = DocumentFrame::Install(&fDoc, DrawingSize {}, false, true);
    EXPECT_TRUE(withPrefs->GetZoomLineWeights());
    EXPECT_TRUE(fLayer->GetZoomLineWeights());
    EXPECT_FALSE(withPrefs->GetUseCrossCursor());
    EXPECT_TRUE(withPrefs->GetShowCursorPosition());
    EXPECT_TRUE(withPrefs->GetDrawFlag());
}

// Every layer holds its document's frame as the engine's frame: what it asks must reach the
// document frame.
TEST_F(DocumentFrameTest, AnswersThroughTheEngineFrame)
{
    StdFrame* base = fDoc.GetFrame();
    // The calls below go through the base pointer and rely on virtual dispatch. A method that no
    // longer overrode the base one would still compile, but would run the engine's version.
    ASSERT_EQ(base, fFrame);
    base->SetOwnerView(&fHost);
    EXPECT_EQ(fFrame->GetOwnerView(), &fHost);
    EXPECT_GT(fHost.fFrame.width, 0); // laid out

    // The visible drawing rectangle, not the whole view.
    fHost.fScrollX = -50;
    fHost.fScrollY = -30;
    const CoordRect visible = fLayer->GetTransform();
    EXPECT_EQ(visible, fFrame->GetVisibleRectInLayerUnits());
    EXPECT_FLOAT_EQ(visible.top, -1);
    EXPECT_FLOAT_EQ(visible.right, 550 / fLayer->GetScale() + 1);
    // The qualified call skips the override, which proves that the layer was not given the base
    // class's answer.
    EXPECT_NE(visible, fFrame->StdFrame::GetVisibleRectInLayerUnits());

    // Page counts are clamped and the extent follows them.
    base->SetDrawingSizeInPages((2 << 16) | 1);
    EXPECT_EQ(fFrame->GetExtent(), CoordRect(fDoc.GetPageSize()));
    base->SetDrawingSizeInPages(0);
    EXPECT_EQ(fFrame->GetPagesDown(), 1);
    EXPECT_EQ(fFrame->GetPagesAcross(), 1);
    EXPECT_EQ(fFrame->GetExtent(), CoordRect(fDoc.GetPageSize()));
    const CRect page = fFrame->GetPageSize();
    EXPECT_EQ(fFrame->GetPageRect(1, false), CRect(page.bottom, 0, 2 * page.bottom, page.right));

    PostCounter rulers(kFrameShowRulersDidChange);
    base->SetShowRulers(true);
    EXPECT_TRUE(base->GetShowRulers());
    EXPECT_EQ(rulers.fCount, 1);
    base->SetHomeZoom(4);
    EXPECT_EQ(fFrame->GetHomeZoom(), 4);
    fFrame->ZoomBy(CPoint(), true, 2);
    EXPECT_EQ(base->GetPreviousZoom(), 1);

    // A view that is no host gets repaint requests only.
    struct PlainView : FrameOwnerView {
        CRect GetBounds() const override { return CRect(0, 0, 10, 10); }
        void SetNeedsDisplay() override { ++fRepaints; }
        void SetNeedsDisplayInRect(const CRect&) override { ++fRepaints; }
        int fRepaints = 0;
    } plain;
    // The base keeps such a view as its owner, while the document frame returns null for it and
    // reports an empty visible rectangle.
    base->SetOwnerView(&plain);
    EXPECT_EQ(fFrame->GetOwnerView(), nullptr);
    EXPECT_EQ(base->GetOwnerView(), &plain);
    EXPECT_EQ(fFrame->GetVisibleRect(), CRect());
    fLayer->InvalidateRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(plain.fRepaints, 1);
    // The view is a local that goes away before the fixture's frame does, so the frame must let go
    // of it.
    base->SetOwnerView(nullptr);
}

TEST_F(DocumentFrameTest, DocumentsMakeDocumentFramesOnceTheFactoryIsInstalled)
{
    DocumentFrame::InstallFactory();
    CDocument doc;
    doc.CreateFrame(DrawingSize {0, 40}, true, false);
    // Removed before the first assertion that can end the test, so a failure does not leave the
    // factory installed for later tests.
    CDocument::SetFrameFactory(nullptr);

    auto* frame = dynamic_cast<DocumentFrame*>(doc.GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument(), &doc);
    EXPECT_EQ(frame->GetUnitResolution(), 40);
    EXPECT_EQ(frame->fShowGrid, 1);
    // One page across and one down, in the packed form, although the size passed in held a zero.
    EXPECT_EQ(frame->GetDrawingSizeInPages(), 0x00010001);
    EXPECT_EQ(frame->GetExtent(), CoordRect(doc.GetPageSize()));
    doc.Close();
}

TEST_F(DocumentFrameTest, ZoomAndScrollComeBackThroughAFile)
{
    FakeHost host; // outlives the document read
    fFrame->SetOwnerView(&fHost);
    fFrame->ZoomBy(CPoint(0, 0), true, 2);
    // ScrollPoint takes x first, so the position is stored as CPoint(120, 40).
    fHost.ScrollPoint(40, 120);
    QLMemoryStream out;
    ASSERT_EQ(WriteNativeDocument(&out, &fDoc), 0);

    // Needed before the read, as the document makes its frame while it is being read.
    DocumentFrame::InstallFactory();
    short code = 1;
    CDocument* read = ReadNativeDocument(&out, false, &code);
    CDocument::SetFrameFactory(nullptr);
    ASSERT_NE(read, nullptr) << code;
    auto* frame = dynamic_cast<DocumentFrame*>(read->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetZoom(), 2.0f);
    EXPECT_EQ(frame->GetHomeZoom(), 2.0f);
    EXPECT_EQ(frame->GetZoomedExtent().bottom, 2 * frame->GetExtent().bottom);
    EXPECT_EQ(frame->GetSavedScrollPosition(), CPoint(120, 40));

    // Shown, the window goes back to the saved position; the next save writes it again.
    frame->SetOwnerView(&host);
    // The factor is 2 / 2 = 1, so this moves to the saved position and leaves the zoom alone.
    frame->ZoomBy(frame->GetSavedScrollPosition(), true, frame->GetHomeZoom() / frame->GetZoom());
    EXPECT_EQ(frame->GetVisibleRect().top, 120);
    EXPECT_EQ(frame->GetVisibleRect().left, 40);
    QLMemoryStream again;
    EXPECT_EQ(WriteNativeDocument(&again, read), 0);
    read->Close();
    // The caller owns the document that was read, and closes it before deleting it.
    delete read;
    // Writing left the stream at its end, so it is wound back before the header is read.
    again.SetMarker(0, kFromStart);
    std::unique_ptr<DocumentHeader> header(ReadDocumentHeader(&again, 7, &code));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->fZoom, 2.0);
    EXPECT_EQ(header->fScrollTop, 120);
    EXPECT_EQ(header->fScrollLeft, 40);
}

} // namespace
