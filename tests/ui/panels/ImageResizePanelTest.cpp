/*
 * Checks the image resize panel against a real document window, from its presentation rule to the
 * bitmap it transforms. A typical path adds a bitmap to the active layer, opens the panel on the
 * selection, sets values through the child controllers or their change callback, applies them, and
 * reads back the bitmap, the undo stack, the alerts or the beeper. The picture has to be added and
 * selected before the panel is shown, and the canvas page chosen before its controller is used.
 * The last test swaps in a renderer that blocks on its worker, so that values can change while a
 * size is being computed.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "engine/actions/RotateAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPCanvasSizeViewController.h"
#include "ui/panels/QLPImageResizeViewController.h"
#include "ui/panels/QLPImageSizeViewController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QThread>

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

using namespace view_test;

namespace {

// The panel is owned by the fixture; the controller, document and layer are plain pointers into
// the window opened in SetUp and are not deleted here.
class ImageResizePanelTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fController = OpenWindow();
        fDoc = fController->engineDocument();
        fLayer = fDoc->GetActiveLayer();
    }
    void TearDown() override
    {
        // The panel holds the window's data source, so it goes before the base class takes the
        // window down. Left to the member's destructor, it would outlive TearDown.
        fPanel.reset();
        DiscardTidyUpTasks();
        WindowFixture::TearDown();
    }
    void ShowPanel()
    {
        // Replaces, and so destroys, a panel still open. The data source is handed over before the
        // view is first asked for, and the events are run so that queued work is done before a
        // test reads the controls.
        fPanel = std::make_unique<QLPImageResizeViewController>();
        fPanel->setGlobalContextDataSource(fController->globalContextDataSource());
        fPanel->view()->show();
        QCoreApplication::processEvents();
    }
    // A picture of w × h pixels drawn w × h units large at (100, 100).
    CQLBitmap* AddBitmap(int w, int h, bool select = true)
    {
        // Opaque pixels of one colour; a test that needs byte sizes to differ overwrites them with
        // noise.
        QImage pixels(w, h, QImage::Format_ARGB32);
        pixels.fill(qRgba(10, 20, 30, 255));
        const uint32_t id
            = fDoc->GetBitmapList()->Add(new BitmapListElem(new BitmapImage(pixels), 0));
        auto* bitmap = new CQLBitmap;
        // Rectangles are given as top, left, bottom, right, so the height comes before the width:
        // 20 × 10 pixels give (100, 100, 110, 120). At one unit a pixel, a shift in pixels is the
        // same number in drawing units.
        const CoordRect box(100, 100, 100 + h, 100 + w);
        for (int i = 0; i < 4; ++i)
            bitmap->SetShapeDBPoint(i, DBPoint(GetRectCorner(box, i), 129, 0));
        bitmap->SetBitmapID(int32_t(id));
        // The source rectangle spans the whole image; a test empties it to get a picture that
        // shows no pixels.
        bitmap->fSourceRect = CRect(0, 0, h, w);
        bitmap->SetSurfaceManager(fLayer);
        // The selection is kept when the shape is added, and selecting the new one extends it. Two
        // calls in a row thus leave two pictures selected, and a test that wants just the newest
        // calls DeselectAll first.
        fLayer->AddShape(bitmap, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        if (select)
            fLayer->SelectShape(bitmap, false);
        return bitmap;
    }
    void Canvas()
    {
        // Setting the index and running its handler are two steps here; the tests ask for
        // canvasResizer() after both.
        fPanel->segmentedControl()->setSelectedIndex(1);
        fPanel->onSegmentedControl();
    }
    UndoManager& Undo() { return *Document()->undoManager(); }
    // The new-size text a render of the panel's new values on this thread gives.
    QString DirectNewSize() const
    {
        // Goes around the panel's preview renderer, so calling it neither waits for a worker nor
        // adds to the widths that a HeldRenderer notes. Gives an empty string when the panel has
        // no valid source.
        CRect source, placement, canvas;
        if (!fPanel->getSource(&source, &placement, &canvas, nullptr))
            return {};
        BitmapImage* image = fPanel->selectedBitmap()->GetBitmapElem()->GetImageData();
        // The cropped copy belongs to this function. When none is made, the size of the untouched
        // image is given instead.
        std::unique_ptr<BitmapImage> rendered(image->CreateCropped(canvas, placement));
        return QLPImageResizeViewController::stringForImageSize(
            rendered ? rendered->GetStreamSize() : image->GetStreamSize());
    }

    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    std::unique_ptr<QLPImageResizeViewController> fPanel;
};

} // namespace

// Goes through the refusals one at a time: no layer, a locked picture, two selected pictures, and
// one with an empty source rectangle. Unlocking the first picture before the second is added makes
// the count the sole reason for that refusal.
TEST_F(ImageResizePanelTest, OnlyOneUnlockedMeasurablePictureIsPresented)
{
    EXPECT_FALSE(QLPImageResizeViewController::canPresentImageResizeForActiveLayer(nullptr));
    CQLBitmap* a = AddBitmap(20, 10);
    EXPECT_TRUE(QLPImageResizeViewController::canPresentImageResizeForActiveLayer(fLayer));
    a->SetLocked(true);
    EXPECT_FALSE(QLPImageResizeViewController::canPresentImageResizeForActiveLayer(fLayer));
    a->SetLocked(false);
    AddBitmap(20, 10);
    EXPECT_FALSE(QLPImageResizeViewController::canPresentImageResizeForActiveLayer(fLayer));
    // The two earlier pictures stay on the layer, so the last check also relies on the selection
    // being what counts, not the layer's contents.
    fLayer->DeselectAll();
    // No pixels shown: every ratio would divide by zero.
    CQLBitmap* empty = AddBitmap(20, 10);
    empty->fSourceRect = CRect(0, 0, 0, 0);
    EXPECT_FALSE(QLPImageResizeViewController::canPresentImageResizeForActiveLayer(fLayer));
}

TEST_F(ImageResizePanelTest, ByteSizesAndUnitNames)
{
    // The switch to M comes just above 1048576 bytes: exactly that many still read as 1024 K, and
    // one more byte reads as 1 M. Values are rounded to whole numbers: 1536 / 1024 = 1.5 gives 2
    // K.
    const struct {
        double bytes;
        const char* text;
    } sizes[] = {{1048576, "1024 K"}, {1048577, "1 M"}, {1536, "2 K"}, {3 * 1048576.0, "3 M"}};
    for (const auto& c : sizes)
        EXPECT_EQ(
            QLPImageResizeViewController::stringForImageSize(c.bytes), QString::fromLatin1(c.text));
    // Different codes can share a name: 16390, 1100 and 500 lie far apart and all give Document
    // Units.
    const struct {
        uint16_t code;
        const char* name;
    } units[] = {{0, "Millimeters"}, {3, "Meters"}, {16384, "Decimal Inches"},
        {16386, "Decimal Feet"}, {1027, "Fractional Inches"}, {1028, "Feet & Fractional Inches"},
        {16390, "Document Units"}, {1100, "Document Units"}, {500, "Document Units"}};
    for (const auto& c : units)
        EXPECT_EQ(
            QLPImageResizeViewController::unitNameForCode(c.code), QString::fromLatin1(c.name))
            << c.code;
}

TEST_F(ImageResizePanelTest, APixelWidthWithProportionsKeptResamplesAsOneStep)
{
    CQLBitmap* bitmap = AddBitmap(100, 80);
    ShowPanel();
    ASSERT_TRUE(fPanel->singleObjectSelected());
    EXPECT_EQ(fPanel->originalResizeData().fImageSize.width, 100);
    EXPECT_FALSE(fPanel->currentSizeValueLabel()->text().isEmpty());
    QLPImageSizeViewController* image = fPanel->imageSizeContainer()->imageResizer();
    ASSERT_NE(image, nullptr);
    // Pixel size locked by default: the resolution follows the typed pixel width.
    image->setLockUnit(QLSizeUnit::PrintedSize);
    // Read before the edit, as the reference for the doubled value below.
    const double resolution = fPanel->originalResizeData().fHResolution;
    // Setting the text from code stands in for typing; the change handler is then called by hand
    // to pass the value on to the panel.
    image->field(kPixelWidthProperty)->setText(QStringLiteral("200"));
    image->controlTextDidChange(image->field(kPixelWidthProperty));
    // With the printed size held, 200 / 100 doubles the resolution, and the kept proportions take
    // the height from 80 to 80 × 2 = 160.
    EXPECT_EQ(fPanel->newResizeData().fImageSize.width, 200);
    EXPECT_EQ(fPanel->newResizeData().fImageSize.height, 160);
    EXPECT_NEAR(fPanel->newResizeData().fHResolution, 2 * resolution, 1e-6);
    EXPECT_EQ(image->value(kPixelHeightProperty), 160.f);

    fPanel->onApply();
    QCoreApplication::processEvents();
    EXPECT_EQ(bitmap->GetImageWidth(), 200);
    EXPECT_EQ(bitmap->GetImageHeight(), 160);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Transform Image"));
    // A single undo has to bring the old pixels back, although the apply changed both the width
    // and the height.
    Undo().undo();
    EXPECT_EQ(bitmap->GetImageWidth(), 100);
}

TEST_F(ImageResizePanelTest, ALockedResolutionIgnoresATypedResolutionAndBadValuesAreRefused)
{
    AddBitmap(100, 80);
    ShowPanel();
    QLPImageSizeViewController* image = fPanel->imageSizeContainer()->imageResizer();
    image->setLockUnit(QLSizeUnit::Resolution);
    // A copy, not a reference, so the comparison after the call sees any value that the ignored
    // resolution might have altered.
    const ResizeImageParamBlock before = fPanel->newResizeData();
    fPanel->viewControllerDidChangeProperty(image, kHorizontalResolutionProperty, 300);
    EXPECT_EQ(fPanel->newResizeData().fImageSize.width, before.fImageSize.width);
    EXPECT_EQ(fPanel->newResizeData().vals, before.vals);

    // A resolution of 0 would divide by zero: refused with a beep.
    image->setLockUnit(QLSizeUnit::PixelSize);
    // Cleared first, so that the one beep counted belongs to the refused 0 and not to earlier
    // steps.
    fBeeper.reset();
    fPanel->viewControllerDidChangeProperty(image, kHorizontalResolutionProperty, 0);
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(fPanel->newResizeData().fHResolution, 300);

    // Text that does not parse reports nothing, and comes back when editing ends.
    image->field(kPixelWidthProperty)->setText(QStringLiteral("wide"));
    image->controlTextDidChange(image->field(kPixelWidthProperty));
    EXPECT_EQ(fPanel->newResizeData().fImageSize.width, 100);
    image->controlDidEndEditing(image->field(kPixelWidthProperty));
    EXPECT_EQ(image->field(kPixelWidthProperty)->text(), QStringLiteral("100"));
}

TEST_F(ImageResizePanelTest, LockStateDisablesItsGroup)
{
    AddBitmap(10, 10);
    ShowPanel();
    QLPImageSizeViewController* image = fPanel->imageSizeContainer()->imageResizer();
    // The lock values 0 to 2 are also the group indices, which the cast relies on. With lock 1,
    // group 1 is disabled while groups 0 and 2 stay enabled; the loops go through all nine pairs.
    for (int lock = 0; lock < 3; ++lock) {
        image->onLockRadioButton(QLSizeUnit(lock));
        for (int g = 0; g < 3; ++g)
            for (QWidget* w : image->group(g))
                EXPECT_EQ(w->isEnabled(), g != lock) << lock << " " << g;
        EXPECT_TRUE(image->lockRadioButton(QLSizeUnit(lock))->isChecked());
    }
}

TEST_F(ImageResizePanelTest, AGrownCanvasCentresTheImageAndMovesTheShape)
{
    CQLBitmap* bitmap = AddBitmap(100, 80);
    ShowPanel();
    Canvas();
    QLPCanvasSizeViewController* canvas = fPanel->imageSizeContainer()->canvasResizer();
    ASSERT_NE(canvas, nullptr);
    // After this call and onUnits the canvas unit is pixels, as the assertion confirms, so the
    // sizes passed below are pixel counts.
    canvas->setupWithUnitLocalizedName(QStringLiteral("Millimeters"), true);
    canvas->onUnits();
    ASSERT_TRUE(fPanel->isCanvasPixelSelected());
    // An odd growth on purpose of the check: 151 - 100 = 51 splits into 25 columns on the left and
    // 26 on the right, so the image spans 25 to 125.
    fPanel->viewControllerDidChangeProperty(canvas, kCanvasWidthProperty, 151);
    CRect source, image, canvasRect;
    CoordPoint adjustment;
    ASSERT_TRUE(fPanel->getSource(&source, &image, &canvasRect, &adjustment));
    EXPECT_EQ(canvasRect, CRect(0, 0, 80, 151));
    EXPECT_EQ(image, CRect(0, 25, 80, 125));
    // 25 pixels of a picture drawn one unit a pixel.
    EXPECT_FLOAT_EQ(adjustment.h, -25);
    // The height was left at 80, so nothing moves vertically.
    EXPECT_FLOAT_EQ(adjustment.v, 0);

    // Taken before the apply, which moves the shape: the left edge goes from 100 to 75, so that
    // the old pixels stay where they were in the drawing.
    const float left = bitmap->ComputeExtents().left;
    fPanel->onApply();
    EXPECT_EQ(bitmap->GetImageWidth(), 151);
    EXPECT_NEAR(bitmap->ComputeExtents().left, left - 25, 0.5);
}

TEST_F(ImageResizePanelTest, HandleSevenResizesFromEightAndKeepsTheImageCentredVertically)
{
    AddBitmap(100, 80);
    ShowPanel();
    Canvas();
    QLPCanvasSizeViewController* canvas = fPanel->imageSizeContainer()->canvasResizer();
    canvas->setupWithUnitLocalizedName(QStringLiteral("Millimeters"), true);
    canvas->onUnits();
    // The canvas gains 90 - 80 = 10 rows. Centred, the image gets 5 above it and ends at 85. The
    // width is unchanged, so there is no room for a sideways shift and left stays 0.
    fPanel->viewControllerDidChangeProperty(canvas, kCanvasHeightProperty, 90);
    fPanel->setHandleID(7);
    CRect source, image, canvasRect;
    ASSERT_TRUE(fPanel->getSource(&source, &image, &canvasRect, nullptr));
    EXPECT_EQ(image, CRect(5, 0, 85, 100));
}

TEST_F(ImageResizePanelTest, PixelSizesOutOfRangeAreRefusedEvenWhenMoved)
{
    CQLBitmap* bitmap = AddBitmap(100, 80);
    ShowPanel();
    Canvas();
    QLPCanvasSizeViewController* canvas = fPanel->imageSizeContainer()->canvasResizer();
    canvas->setupWithUnitLocalizedName(QStringLiteral("Millimeters"), true);
    canvas->onUnits();
    // One width at each end beyond the accepted range.
    for (double width : {0.0, 32767.0}) {
        fPanel->viewControllerDidChangeProperty(canvas, kCanvasWidthProperty, width);
        // The move alone would be a valid change; the check is that a bad size stops the whole
        // apply, move included.
        fPanel->setPosition(fPanel->xPosition() + 10, fPanel->yPosition());
        // Reset after the property change, so that a beep given there is not counted as the one
        // from onApply.
        fBeeper.reset();
        fPanel->onApply();
        EXPECT_EQ(fBeeper.count(), 1) << width;
        EXPECT_EQ(bitmap->GetImageWidth(), 100) << width;
        // The count can be compared with 0 because AddBitmap itself leaves no undo step.
        EXPECT_EQ(Undo().undoCount(), 0) << width;
    }
}

TEST_F(ImageResizePanelTest, TheCanvasUnitsOfferPixelsAndTheDocumentUnit)
{
    // Set before the panel opens, so that the unit list is built from it; ByteSizesAndUnitNames
    // has the name for this code.
    fDoc->fUnits.fDefUnits = 1028;
    AddBitmap(10, 10);
    ShowPanel();
    Canvas();
    QLPCanvasSizeViewController* canvas = fPanel->imageSizeContainer()->canvasResizer();
    // A controller that was never set up has no pixel unit chosen, and asking it must still work.
    EXPECT_FALSE(QLPCanvasSizeViewController().isPixelUnitSelected());
    ASSERT_EQ(canvas->unitsPopup()->count(), 2);
    EXPECT_EQ(canvas->unitsPopup()->itemText(0), QStringLiteral("Pixels"));
    EXPECT_EQ(canvas->unitsPopup()->itemText(1), QStringLiteral("Feet & Fractional Inches"));
}

TEST_F(ImageResizePanelTest, ATransformBeyondTheDrawingIsRefusedWithAnAlert)
{
    CQLBitmap* bitmap = AddBitmap(100, 80);
    ShowPanel();
    const CoordRect bounds = fDoc->GetFrame()->GetViewBoundsInLayerUnits();
    // Moved so that its right edge passes the drawing's.
    fPanel->setPosition(fPanel->xPosition() + (bounds.right - 150), fPanel->yPosition());
    fPanel->onApply();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("The object(s) cannot be resized beyond the edge of the drawing."));
    // The refusal leaves no undo step and the picture at its old place, and no handle is picked
    // (-1).
    EXPECT_EQ(Undo().undoCount(), 0);
    EXPECT_FLOAT_EQ(bitmap->ComputeExtents().left, 100);
    EXPECT_EQ(fPanel->handleID(), -1);
}

// A picture turned by 30 degrees resizes along its own sides: the point that the picked
// handle leaves in place stays where it was in the drawing.
TEST_F(ImageResizePanelTest, ATurnedPictureKeepsItsReferencePointInPlace)
{
    // CoordPoint takes the vertical value first, then the horizontal one.
    const auto mid = [](const CoordPoint& a, const CoordPoint& b) {
        return CoordPoint((a.v + b.v) / 2, (a.h + b.h) / 2);
    };
    // Corners 0 to 3: top left, top right, bottom right, bottom left of the picture.
    using Corners = std::array<CoordPoint, 4>;
    // Without a handle, a resample keeps the top left corner and a canvas change keeps the centre.
    // With one, the opposite side or corner stays: picking the left middle of a canvas keeps the
    // right middle. The top centre has no side of its own to spare horizontally, so there the
    // bottom left corner stays.
    const struct {
        const char* name;
        bool canvas;
        // The point picked with the resize-point tool, none for no handle.
        std::function<std::optional<CoordPoint>(const Corners&)> picked;
        // Worked out from the corners before and again after the apply; the two results have to
        // agree.
        std::function<CoordPoint(const Corners&)> fixed;
    } cases[] = {
        {"resampled from no handle", false, [](const Corners&) { return std::nullopt; },
            [](const Corners& c) { return c[0]; }},
        {"resampled from the top left", false, [](const Corners& c) { return c[0]; },
            [](const Corners& c) { return c[2]; }},
        {"resampled from the top centre", false, [&](const Corners& c) { return mid(c[0], c[1]); },
            [](const Corners& c) { return c[3]; }},
        {"canvas grown round the centre", true, [](const Corners&) { return std::nullopt; },
            [&](const Corners& c) { return mid(c[0], c[2]); }},
        {"canvas grown to the left", true, [&](const Corners& c) { return mid(c[3], c[0]); },
            [&](const Corners& c) { return mid(c[1], c[2]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pictures of earlier cases remain on the layer; they are deselected so that the panel
        // sees one picture.
        fLayer->DeselectAll();
        CQLBitmap* bitmap = AddBitmap(100, 80);
        RotateAction turn(RotateAction::kRotate, fLayer, 1, CoordPoint(), 30);
        turn.FilterAndApply(bitmap);
        ASSERT_EQ(bitmap->fAngle, 30.f);
        ShowPanel();
        // Read after the turn, so the picked points lie on the tilted outline, where the handles
        // are.
        Corners before;
        for (int i = 0; i < 4; ++i)
            before[i] = bitmap->GetShapePoint(i);
        if (c.canvas) {
            Canvas();
            QLPCanvasSizeViewController* canvas = fPanel->imageSizeContainer()->canvasResizer();
            canvas->setupWithUnitLocalizedName(QStringLiteral("Millimeters"), true);
            canvas->onUnits();
            fPanel->viewControllerDidChangeProperty(canvas, kCanvasWidthProperty, 140);
            fPanel->viewControllerDidChangeProperty(canvas, kCanvasHeightProperty, 100);
        } else {
            QLPImageSizeViewController* image = fPanel->imageSizeContainer()->imageResizer();
            image->setLockUnit(QLSizeUnit::Resolution);
            // With the resolution locked, the drawn size follows the pixels: 150 wide gives 80 ×
            // 1.5 = 120 high, as proportions are kept.
            fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 150);
        }
        if (const std::optional<CoordPoint> at = c.picked(before)) {
            fPanel->selectResizePtToolDidSelectPoint(nullptr, *at);
            // Makes sure that the point did hit a handle; otherwise the case would silently repeat
            // the one without a handle.
            ASSERT_NE(fPanel->handleID(), -1);
        }
        fPanel->onApply();
        ASSERT_EQ(Undo().undoActionName(), QStringLiteral("Transform Image"));
        Corners after;
        for (int i = 0; i < 4; ++i)
            after[i] = bitmap->GetShapePoint(i);
        const CoordPoint kept = c.fixed(before), now = c.fixed(after);
        EXPECT_NEAR(now.v, kept.v, 0.05);
        EXPECT_NEAR(now.h, kept.h, 0.05);
        // The new size along the picture's own sides; still turned by 30 degrees.
        EXPECT_NEAR(CoordPointDistance(after[0], after[1]), c.canvas ? 140 : 150, 0.05);
        EXPECT_NEAR(CoordPointDistance(after[1], after[2]), c.canvas ? 100 : 120, 0.05);
        // Vertical values grow downwards and sin 30° is 0.5, so the top right corner lies half the
        // width above the top left: 75 units for a width of 150.
        EXPECT_NEAR(after[1].v - after[0].v, -0.5 * CoordPointDistance(after[0], after[1]), 0.05);
        // Closed before the next case changes the selection.
        fPanel.reset();
    }
}

// Turned a quarter, a picture by the right edge of the drawing grows downwards when it is made
// wider: the transform is accepted.
TEST_F(ImageResizePanelTest, TheDrawingEdgeIsTestedWithThePictureTurned)
{
    const CoordRect bounds = fDoc->GetFrame()->GetViewBoundsInLayerUnits();
    CQLBitmap* bitmap = AddBitmap(100, 80);
    RotateAction turn(RotateAction::kRotate, fLayer, 1, CoordPoint(), 90);
    turn.FilterAndApply(bitmap);
    // Moved up against the right edge, 20 units from it.
    const float shift = bounds.right - 20 - bitmap->ComputeExtents().right;
    for (int i = 0; i < 4; ++i)
        bitmap->SetShapePoint(i, bitmap->GetShapePoint(i) + CoordPoint(0, shift));
    // The corners were moved one by one, so the extents are brought up to date before the panel
    // reads the shape.
    bitmap->RecalcExtents();
    ShowPanel();
    QLPImageSizeViewController* image = fPanel->imageSizeContainer()->imageResizer();
    image->setLockUnit(QLSizeUnit::Resolution);
    // Has to come before the width. With proportions kept, the height would grow from 80 to 160,
    // and after a quarter turn that growth runs sideways, past the gap of 20.
    fPanel->viewControllerDidChangeProperty(image, kKeepProportionsProperty, false);
    fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 200);
    const CoordRect extents = bitmap->ComputeExtents();
    fPanel->onApply();
    EXPECT_EQ(fAlerts.count(), 0);
    EXPECT_EQ(bitmap->GetImageWidth(), 200);
    EXPECT_NEAR(bitmap->ComputeExtents().right, extents.right, 0.05);
    // The picture's width now runs down the drawing, so 200 shows up as the height of the extents.
    EXPECT_NEAR(bitmap->ComputeExtents().Height(), 200, 0.05);
}

namespace {

// Holds the first render on its worker until released; notes each canvas width rendered and
// whether any render ran on the main thread.
struct HeldRenderer {
    std::mutex fMutex;
    std::condition_variable fReleased;
    bool fOpen = false;
    bool fOnMainThread = false;
    std::vector<int32_t> fWidths;

    static QLPImageResizeViewController::PreviewRenderer Make(
        const std::shared_ptr<HeldRenderer>& held)
    {
        // Taken while the renderer is being made, on the test's own thread, to be compared with
        // the thread that each render runs on. The shared pointer in the closure keeps the state
        // alive as long as the renderer exists.
        QThread* main = QThread::currentThread();
        return [held, main](const QImage& image, const CRect& canvas, const CRect& placement) {
            {
                std::unique_lock lock(held->fMutex);
                // Once set, the flag stays set, so a single render on the wrong thread is enough
                // to fail the test.
                held->fOnMainThread |= QThread::currentThread() == main;
                held->fWidths.push_back(canvas.right - canvas.left);
                // The width was just added, so a count of 1 marks the first render; later ones
                // pass straight through. Waiting gives up the mutex, which lets Release take it,
                // and the predicate covers a release that comes before the wait.
                if (held->fWidths.size() == 1)
                    held->fReleased.wait(lock, [&] { return held->fOpen; });
            }
            // The real rendering runs after the lock's scope has ended.
            return QLPImageResizeViewController::renderedImageSize(image, canvas, placement);
        };
    }
    void Release()
    {
        {
            // Changed under the lock, so the worker cannot miss it between testing the flag and
            // going to sleep. The gate is never closed again.
            std::lock_guard lock(fMutex);
            fOpen = true;
        }
        fReleased.notify_all();
    }
};

} // namespace

// The new size is rendered off the main thread; a size that arrives after the values, the
// selection or the range have changed is dropped, and only the latest waiting request is
// rendered next.
TEST_F(ImageResizePanelTest, TheNewSizeIsRenderedAsideAndStaleSizesAreDropped)
{
    enum class Shown { FinalRender, Initial, Nothing };
    // Each case acts while the render for width 200 is held, then lists the widths that should
    // have been rendered and what the label should show.
    const struct {
        const char* name;
        std::function<void(QLPImageSizeViewController*)> whileHeld;
        std::vector<int32_t> rendered;
        Shown shown;
    } cases[] = {
        {"newer values",
            [this](QLPImageSizeViewController* image) {
                // 300 is requested while 200 is held and replaced by 150 before the worker is
                // free, so it never reaches the renderer.
                fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 300);
                fPanel->updateNewSizeValueLabel();
                fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 150);
                fPanel->updateNewSizeValueLabel();
            },
            {200, 150}, Shown::FinalRender},
        {"values out of range",
            [this](QLPImageSizeViewController* image) {
                fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 40000);
                fPanel->updateNewSizeValueLabel();
            },
            {200}, Shown::Initial},
        {"typed and not yet scheduled",
            [this](QLPImageSizeViewController* image) {
                // No new request is made here, yet the held result no longer fits the values and
                // must be dropped all the same.
                fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 40000);
            },
            {200}, Shown::Initial},
        {"selection gone",
            [this](QLPImageSizeViewController*) {
                fLayer->DeselectAll();
                // Lets the panel react to the empty selection before the render is released.
                QCoreApplication::processEvents();
            },
            {200}, Shown::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fLayer->DeselectAll();
        CQLBitmap* bitmap = AddBitmap(100, 80);
        // Noise, so that every pixel size has its own byte size.
        QImage& pixels = bitmap->GetBitmapElem()->GetImageData()->fImage;
        // The fixed seed gives the same pixels, and so the same byte sizes, on every run.
        std::mt19937 noise(7);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, noise() | 0xff000000u);
        ShowPanel();
        const QString initial = fPanel->sizeValueLabel()->text();
        ASSERT_EQ(initial, DirectNewSize());
        auto held = std::make_shared<HeldRenderer>();
        // Installed after the first size is shown, so the noted widths start with the request for
        // 200.
        fPanel->setPreviewRenderer(HeldRenderer::Make(held));
        QLPImageSizeViewController* image = fPanel->imageSizeContainer()->imageResizer();
        image->setLockUnit(QLSizeUnit::PrintedSize);
        fPanel->viewControllerDidChangeProperty(image, kPixelWidthProperty, 200);
        const QString at200 = DirectNewSize();
        // If both sizes read the same, the label could not tell a stale result from the old text.
        // Stopping is still harmless here, as no render is held yet.
        ASSERT_NE(at200, initial);
        fPanel->updateNewSizeValueLabel();
        // From the request until Release the checks are EXPECT, not ASSERT: returning early would
        // leave the worker waiting at the gate.
        EXPECT_TRUE(fPanel->isPreviewPending());
        EXPECT_EQ(fPanel->sizeValueLabel()->text(), initial);

        c.whileHeld(image);
        held->Release();
        fPanel->waitForPendingPreview();
        EXPECT_FALSE(fPanel->isPreviewPending());
        // Runs whatever the finished render queued for this thread before the label is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(held->fWidths, c.rendered);
        EXPECT_FALSE(held->fOnMainThread);
        switch (c.shown) {
        case Shown::FinalRender:
            // Computed anew from the current values, so it stands for width 150; the next check
            // rules out the stale size for 200.
            EXPECT_EQ(fPanel->sizeValueLabel()->text(), DirectNewSize());
            EXPECT_NE(fPanel->sizeValueLabel()->text(), at200);
            break;
        case Shown::Initial:
            EXPECT_EQ(fPanel->sizeValueLabel()->text(), initial);
            break;
        case Shown::Nothing:
            EXPECT_TRUE(fPanel->sizeValueLabel()->text().isEmpty());
            break;
        }
        fPanel.reset();
    }
}
