/*
 * Exercises the document view through its engine object: zoom steps, menu validation, arrow moves,
 * context menus, ruler units, extents and painting. Command tests act on shapes in the fixture's
 * layer and then read the shapes, the zoom or the alerts. Painting tests render with Paint into an
 * image and compare pixels, either between two backgrounds or between a partial and a full
 * repaint. Zooming and scrolling move the visible part, so the view's origin is read again after
 * them.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "platform/appkit/Pasteboard.h"

#include "app/view/QLRulerView.h"
#include "app/view/ViewBridges.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

using namespace view_test;

namespace {

class ScreenViewTest : public ViewFixture {
protected:
    // Only the action name matters to the engine here; the title is filler.
    bool Valid(const char* action)
    {
        MenuItem item(QStringLiteral("item"), QString::fromLatin1(action));
        return fEngine->validateMenuItem(item);
    }
    // Zooms by the factor that leads from the present zoom to z.
    void ZoomTo(double z) { fFrame->ZoomBy(CPoint(0, 0), true, float(z / fFrame->GetZoom())); }
    // The view's repaint of dirty (in its pixels), clipped to it, over an image of under.
    QImage Paint(const QRectF& dirty, const QColor& under = Qt::magenta)
    {
        const QPointF o = fView->viewOrigin();
        const QSize size = fView->size();
        QImage image(size, QImage::Format_RGB32);
        // Whatever the engine leaves unpainted keeps this colour, which is how the tests find
        // gaps.
        image.fill(under);
        QPainter painter(&image);
        WindowGraphicsContext context(painter, GSize {double(size.width()), double(size.height())});
        // The engine draws in document coordinates. With the origin at (300, 200), the document
        // point (300, 200) lands on pixel (0, 0); the dirty rectangle is moved the opposite way to
        // match.
        context.TranslateCTM(-o.x(), -o.y());
        const QRectF d = dirty.translated(o);
        // Set after the translation, because the rectangle is given in the translated coordinates.
        context.ClipToRect(GRect {d.x(), d.y(), d.width(), d.height()});
        fEngine->drawRect(d, context);
        return image;
    }
};

TEST_F(ScreenViewTest, ZoomStepsLandOnTheLimitsThatDisableThem)
{
    ASSERT_EQ(fEngine->maxZoom(), 64);
    ZoomTo(48);
    EXPECT_TRUE(Valid("zoomIn:"));
    // The step must land exactly on the maximum, since that value is what disables the item.
    // Doubling 48 would give 96, past the limit.
    fEngine->zoomIn(ActionSender());
    EXPECT_EQ(fEngine->zoom(), 64);
    EXPECT_FALSE(Valid("zoomIn:"));
    EXPECT_TRUE(Valid("restorePreviousZoom:"));

    ZoomTo(0.1);
    EXPECT_TRUE(Valid("zoomOut:"));
    fEngine->zoomOut(ActionSender());
    // 1/16 has an exact binary form, so the comparison can be exact. Halving 0.1 would have gone
    // below it, to 0.05.
    EXPECT_EQ(fEngine->zoom(), 0.0625);
    EXPECT_FALSE(Valid("zoomOut:"));

    ZoomTo(2);
    fEngine->zoomOut(ActionSender());
    EXPECT_EQ(fEngine->zoom(), 1);
    fEngine->zoomIn(ActionSender());
    EXPECT_EQ(fEngine->zoom(), 2);
}

TEST_F(ScreenViewTest, ValidationFollowsTheSelection)
{
    EXPECT_FALSE(Valid("delete:"));
    // With no shapes there is nothing to select. The same answer returns further down for another
    // reason: the only shape is selected already.
    EXPECT_FALSE(Valid("selectAll:"));
    CQLLineShape* line = AddLine(fLayer, 10, 10, 10, 100);
    EXPECT_TRUE(Valid("selectAll:"));
    fLayer->SelectShape(line, false);
    EXPECT_TRUE(Valid("delete:"));
    EXPECT_TRUE(Valid("selectNone:"));
    EXPECT_FALSE(Valid("selectAll:"));
    // Copy follows the selection, paste the pasteboard.
    EXPECT_TRUE(Valid("copy:"));
    // The general pasteboard is shared, so it is emptied here instead of being taken as empty.
    Pasteboard::general()->clearContents();
    EXPECT_FALSE(Valid("paste:"));
    EXPECT_FALSE(Valid("noSuchAction:"));

    fDocument->document()->SetShowGuideLines(true);
    // Kept as a variable, unlike the item inside Valid, because validation also sets the check
    // mark and the test reads it.
    MenuItem guides(QStringLiteral("Guides"), QStringLiteral("showHideGuideLines:"));
    EXPECT_TRUE(fEngine->validateMenuItem(guides));
    EXPECT_EQ(guides.state(), ControlState::On);

    MenuItem other(QStringLiteral("Other"), QStringLiteral("anything:"));
    // A toolbar item is accepted with an action for which the engine has no rule, while the menu
    // check above refuses an unknown one.
    EXPECT_TRUE(fEngine->validateToolbarItem(other));
}

TEST_F(ScreenViewTest, ArrowMovesTakeASnapStepOrOnePixelWithCommand)
{
    CQLLineShape* line = AddLine(fLayer, 10, 10, 10, 100);
    fLayer->SelectShape(line, false);
    // With this ratio one snap step moves the line by 50, far more than a pixel, so the two kinds
    // of move cannot be confused.
    fFrame->fUnitRatio = LongRatio {50, 1};
    const CoordPoint start = line->GetDatum();
    fEngine->moveRight(ActionSender());
    EXPECT_FLOAT_EQ(line->GetDatum().h, start.h + 50);

    fKeys.setModifierFlags(ModifierFlag::Command);
    ZoomTo(4);
    // Read after the zoom, because the scale decides how far one pixel reaches in the line's
    // coordinates: at a scale of 4 it is 0.25.
    const float pixel = 1 / fLayer->GetScale();
    fEngine->moveLeft(ActionSender());
    EXPECT_FLOAT_EQ(line->GetDatum().h, start.h + 50 - pixel);
    fEngine->moveDown(ActionSender());
    // Moving down adds to v: the vertical coordinate grows downwards.
    EXPECT_FLOAT_EQ(line->GetDatum().v, start.v + pixel);
    EXPECT_EQ(fAlerts.count(), 0);
}

TEST_F(ScreenViewTest, LockedSelectionAlertsAndEmptySelectionIsQuiet)
{
    // Nothing is selected yet, so the move must end without a beep.
    fEngine->moveRight(ActionSender());
    EXPECT_EQ(fBeeper.count(), 0);
    CQLLineShape* line = AddLine(fLayer, 10, 10, 10, 100);
    line->SetLocked(true);
    fLayer->SelectShape(line, false);
    const CoordPoint start = line->GetDatum();
    fEngine->moveRight(ActionSender());
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, "Cannot complete the action.");
    EXPECT_EQ(fAlerts.last().alert.informativeText,
        "The object is linked to a locked object. Unlink or unlock the corresponding object.");
    // The alert replaces the move: the line stays exactly where it was.
    EXPECT_EQ(line->GetDatum().h, start.h);
}

TEST_F(ScreenViewTest, ContextMenuTypeBySelection)
{
    CQLLineShape* a = AddLine(fLayer, 10, 10, 10, 100);
    CQLLineShape* b = AddLine(fLayer, 20, 10, 20, 100);
    CQLLineShape* c = AddLine(fLayer, 30, 10, 30, 100);
    // The type depends on what is selected: 1 for nothing, 2 for a single line, 3 for two text
    // shapes, and 5 once a bitmap joins them.
    EXPECT_EQ(fEngine->contextMenuType(), 1);
    fLayer->SelectShape(a, false);
    EXPECT_EQ(fEngine->contextMenuType(), 2);
    // Shapes that answer the text and bitmap type ids.
    a->fShapeType = 41;
    b->fShapeType = 41;
    fLayer->SelectShape(b, false);
    EXPECT_EQ(fEngine->contextMenuType(), 3);
    c->fShapeType = 48;
    fLayer->SelectShape(c, false);
    EXPECT_EQ(fEngine->contextMenuType(), 5);
    int shown = 0;
    // Returning null means there is no menu to open; the provider only records the type and checks
    // the document it is handed.
    QLCDocumentScreenView::setContextMenuProvider([&](int type, void* document) -> QMenu* {
        shown = type;
        EXPECT_EQ(document, fDocument->document());
        return nullptr;
    });
    fEngine->rightMouseUp(ToolEvent::mouse(EventType::RightMouseUp, QPointF(5, 5)));
    EXPECT_EQ(shown, 5);
    // The borrowed type ids are taken back before the shapes are torn down.
    a->fShapeType = b->fShapeType = c->fShapeType = 0;
}

TEST_F(ScreenViewTest, RulerUnitsAreRegisteredOncePerUnitAndScale)
{
    fDocument->document()->SetDefaultUnits(kUnitFeetFractionalInches);
    QLRulerView ruler(fScroll.get(), RulerOrientation::Horizontal);
    fEngine->updateRuler(&ruler);
    EXPECT_EQ(ruler.measurementUnits(), "Feet & Fractional Inches");
    auto feet = RulerUnitRegistry::unitNamed(ruler.measurementUnits());
    ASSERT_TRUE(feet && feet->subunit());
    EXPECT_EQ(feet->subunit()->name(), "Fractional Inches");
    EXPECT_GT(feet->stepUpPoints(), 0);

    // Emptying the registry makes a registration visible. For the same unit and scale the engine
    // skips the work, so the name stays missing; the zoom to 2 changes the scale and brings it
    // back.
    RulerUnitRegistry::reset();
    fEngine->setupRulerUnitsIfNeeded();
    EXPECT_FALSE(RulerUnitRegistry::unitNamed(ruler.measurementUnits()));
    ZoomTo(2);
    fEngine->setupRulerUnitsIfNeeded();
    ASSERT_TRUE(RulerUnitRegistry::unitNamed(ruler.measurementUnits()));
    // The factor is in points for one unit, so it doubles when the zoom goes from 1 to 2.
    EXPECT_DOUBLE_EQ(RulerUnitRegistry::unitNamed(ruler.measurementUnits())->conversionFactor(),
        2 * feet->conversionFactor());
}

TEST_F(ScreenViewTest, SelectionBoundsAndDocumentExtent)
{
    CoordRect r;
    GetSelectionBounds(fLayer, &r);
    // An empty selection gives the special empty bounds, not whatever the rectangle held before.
    EXPECT_EQ(r, kEmptyBounds);
    CQLLineShape* a = AddLine(fLayer, 10, 10, 10, 100);
    CQLLineShape* b = AddLine(fLayer, 40, 50, 80, 60);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    GetSelectionBounds(fLayer, &r);
    EXPECT_EQ(r.top, std::min(a->GetExtents().top, b->GetExtents().top));
    EXPECT_EQ(r.right, std::max(a->GetExtents().right, b->GetExtents().right));

    // This flag makes the extent pass over the second line, so the expected result comes from the
    // first line alone.
    b->fFlags |= 0x4000;
    CalcDocumentShapesExtent(fDocument->document(), &r, false, false);
    CoordRect expected = a->GetExtents();
    const LongRatio k = fLayer->GetUnitRatio();
    // The document extent includes the layer's unit ratio, while a shape's own extents do not, so
    // they are scaled before the comparison.
    ScaleCoordRect(expected, float(k.fN) / float(k.fD));
    EXPECT_EQ(r, expected);

    int16_t* w = fDocument->document()->fWindowFrame;
    GetLaunchScreenValues().MainScreenHeight = 1000;
    // The order is top, left, bottom, right. The frame gets x 50, width 850 - 50 = 800 and height
    // 700 - 100 = 600. Its y counts from the bottom of the screen: 1000 - 700 = 300.
    w[0] = 100, w[1] = 50, w[2] = 700, w[3] = 850;
    EXPECT_EQ(GetDocumentWindowFrame(fDocument->document()), QRectF(50, 300, 800, 600));
}

TEST_F(ScreenViewTest, ShownViewPaintsWhatTheEngineDraws)
{
    AddLine(fLayer, 10, 10, 10, 100);
    fScroll->show();
    fEngine->scrollToDocumentArea();
    // Converted to the format of the expected image, so that the two can be compared as a whole.
    const QImage shown = fView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    ASSERT_LE(shown.width(), 600);

    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    {
        QPainter painter(&expected);
        WindowGraphicsContext context(
            painter, GSize {double(shown.width()), double(shown.height())});
        const QPointF o = fView->viewOrigin();
        context.TranslateCTM(-o.x(), -o.y());
        // The same visible part drawn straight through the engine. Equality shows that the widget
        // adds nothing to it and loses nothing on the way to the screen.
        fEngine->drawRect(QRectF(o, QSizeF(shown.size())), context);
    }
    EXPECT_EQ(shown, expected);
    // The line is drawn somewhere: not only background colours.
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 64;
    EXPECT_GT(dark, 20);
}

// The desk is not filled under the page, and yet no pixel of the dirty rectangle is left
// showing what lay under it, at any zoom, scroll and dirty rectangle, whole or not.
TEST_F(ScreenViewTest, TheDeskAroundThePageLeavesNoPixelUnfilled)
{
    AddLine(fLayer, 10, 10, 10, 100);
    fScroll->show();
    struct Case {
        double zoom;
        QPointF scroll;
        QRectF dirty; // within the visible part, from its corner
    };
    const Case cases[] = {
        {1, {0, 0}, {0, 0, 1e4, 1e4}},
        {0.25, {0, 0}, {0, 0, 1e4, 1e4}},
        {4, {300, 200}, {0, 0, 1e4, 1e4}},
        {4, {300, 200}, {10.5, 20.25, 101.5, 77.75}},
        {0.5, {0, 0}, {3, 5, 40, 40}},
        {1.37, {0, 0}, {0.5, 0.5, 1e4, 1e4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " dirty " << c.dirty.x());
        ZoomTo(c.zoom);
        fEngine->scrollToDocumentArea();
        // Scrolling follows the zoom, because the offset is added to the origin the new zoom has
        // left. The origin is then read again below.
        fScroll->scrollDocumentPointToTopLeft(fView->viewOrigin() + c.scroll);
        const QPointF o = fView->viewOrigin();
        const QSize size = fView->size();
        // The huge rectangles in the table mean the whole visible part; this cuts them down to it.
        const QRectF dirty = c.dirty.translated(o) & QRectF(o, QSizeF(size));
        // Painted twice over different colours: a pixel that lets any of the ground through comes
        // out different in the two images, even if it is only partly covered.
        const QImage a = Paint(dirty.translated(-o), Qt::magenta);
        const QImage b = Paint(dirty.translated(-o), Qt::cyan);
        // The pixels the dirty rectangle covers whole.
        const QRect whole(
            QPoint(int(std::ceil(dirty.left() - o.x())), int(std::ceil(dirty.top() - o.y()))),
            QPoint(int(std::floor(dirty.right() - o.x())) - 1,
                int(std::floor(dirty.bottom() - o.y())) - 1));
        // Pixels cut by a fractional edge blend with the ground and are left out. A left edge at
        // 10.5 with width 101.5 ends at 112, so columns 11 to 111 count. An empty rectangle would
        // compare nothing and pass.
        ASSERT_FALSE(whole.isEmpty());
        int open = 0;
        for (int y = whole.top(); y <= whole.bottom(); ++y)
            for (int x = whole.left(); x <= whole.right(); ++x)
                open += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(open, 0);
    }
}

// The grid stays on the page: around it, within the frame, the desk shows its colour alone.
TEST_F(ScreenViewTest, TheGridStaysOnThePage)
{
    fFrame->fShowGrid = 1;
    fScroll->show();
    // The smaller page leaves desk visible around it. The grid table is updated after this, so
    // that it matches the new zoom.
    ZoomTo(0.5);
    fEngine->scrollToDocumentArea();
    fFrame->UpdateGridTable();
    const QPointF o = fView->viewOrigin();
    const QSize size = fView->size();
    const QImage image = Paint(QRectF(QPointF(0, 0), QSizeF(size)));
    const CoordRect e = fFrame->GetZoomedExtent();
    // The page is widened by a pixel and the view's bounds are narrowed by one, so blended edges
    // and the frame line are not taken for desk.
    const QRectF page = QRectF(QPointF(e.left, e.top), QPointF(e.right, e.bottom))
                            .translated(-o)
                            .adjusted(-1, -1, 1, 1);
    const CRect b = fView->GetBounds();
    const QRectF inside = QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom))
                              .translated(-o)
                              .adjusted(1, 1, -1, -1);
    const QRgb desk
        = AppKitServices::appearance().namedColor(QStringLiteral("documentViewBackground")).rgb();
    int onDesk = 0, strayed = 0, marked = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Tests the centre of the pixel, which keeps the outcome clear where an edge runs
            // between two pixels.
            const QPointF at(x + 0.5, y + 0.5);
            if (page.contains(at)) {
                marked += qGray(image.pixel(x, y)) < 250;
            } else if (inside.contains(at)) {
                ++onDesk;
                strayed += image.pixel(x, y) != desk;
            }
        }
    }
    // Enough desk must be in view, or finding no stray pixel would prove nothing. Likewise the
    // marks on the page show that a grid was drawn at all.
    EXPECT_GT(onDesk, 1000);
    EXPECT_EQ(strayed, 0);
    EXPECT_GT(marked, 100);
}

} // namespace

// A dirty rectangle repainted alone shows the pixels of the full repaint there, within the
// rounding of antialiasing under another clip: thin and thick lines, dashed ones and
// rectangles, at 100 % and at another zoom, inside the page and across its left edge.
TEST_F(ScreenViewTest, ADirtyRectangleShowsThePixelsOfTheFullRepaint)
{
    DashStyle dash;
    dash.seg[0] = 2;
    dash.seg[1] = 6;
    dash.seg[2] = 3;
    // The remainders by 4, 3 and 5 choose shape, width and dash. These numbers share no factor, so
    // the 60 shapes cover each combination once: number 7, for example, is a thick, dashed
    // rectangle. They stand in twelve rows and five columns, at fractional positions.
    for (int i = 0; i < 60; ++i) {
        const float v = 30 + 58.4f * float(i % 12), h = 40 + 93.6f * float(i / 12);
        CQLShape* shape = nullptr;
        if (i % 4 == 3) {
            auto* box = new CQLRectangle(10);
            for (int k = 0; k < 4; ++k)
                box->SetShapePoint(k, GetRectCorner(CoordRect(v, h, v + 76.5f, h + 106.25f), k));
            box->RecalcExtents();
            fLayer->AddShape(box, nullptr, Layer::kAddInFront, true);
            shape = box;
        } else {
            shape = AddLine(fLayer, v, h, v + 251.2f - float(i % 5) * 72, h + 143.2f);
        }
        if (i % 3 == 1)
            shape->fPenModel.SetWidth(3.5f);
        if (i % 5 == 2)
            shape->fPenModel.SetDash(dash);
        // The pen was changed after the shape was added, and a wider line reaches further, so the
        // extents are computed again. A repaint could otherwise skip a shape that touches the
        // dirty rectangle.
        shape->RecalcExtents();
    }
    fScroll->show();
    // shown: in the view's pixels.
    auto expectFullRepaint = [&](const QImage& full, const QRect& shown) {
        const QImage part = Paint(QRectF(shown));
        int differ = 0, dark = 0;
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            for (int x = shown.left(); x <= shown.right(); ++x) {
                const QRgb p = part.pixel(x, y), q = full.pixel(x, y);
                // A pixel counts as different when its worst colour channel is off by more than 8:
                // 200 against 208 passes, 200 against 209 does not.
                differ += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))})
                    > 8;
                dark += qGray(p) < 100;
            }
        }
        EXPECT_EQ(differ, 0);
        // Makes sure that lines cross the rectangle, since two blank areas would match as well.
        EXPECT_GT(dark, 20);
    };
    for (double zoom : {1.0, 2.3}) {
        ZoomTo(zoom);
        fEngine->scrollToDocumentArea();
        const QPointF o = fView->viewOrigin();
        const QSize size = fView->size();
        // Painted once for each zoom and used as the reference for both rectangles.
        const QImage full = Paint(QRectF(QPointF(0, 0), QSizeF(size)));
        // In page coordinates: inside the page, and across its left edge.
        for (const QRect dirty : {QRect(30, 20, 100, 100), QRect(-20, 40, 60, 50)}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " dirty " << dirty.x());
            // Moves the rectangle from page to view pixels and cuts it to the view. The one
            // starting at -20 covers desk, the page's left edge and 40 pixels of page.
            const QRect shown = dirty.translated(-o.toPoint()) & QRect(QPoint(0, 0), size);
            ASSERT_FALSE(shown.isEmpty());
            expectFullRepaint(full, shown);
        }
    }
    // The bottom right corner of the view's bounds, where its frame is drawn.
    const CRect b = fView->GetBounds();
    // Asks for the far corner at the top left; the check on the size below makes sure that the
    // whole 40 by 40 square has come into view, wherever the scrolling stopped.
    fScroll->scrollDocumentPointToTopLeft(QPointF(b.right, b.bottom));
    const QPointF o = fView->viewOrigin();
    const QSize size = fView->size();
    const QImage full = Paint(QRectF(QPointF(0, 0), QSizeF(size)));
    const QRect corner
        = QRect(QPoint(b.right - 40, b.bottom - 40), QSize(40, 40)).translated(-o.toPoint())
        & QRect(QPoint(0, 0), size);
    ASSERT_EQ(corner.size(), QSize(40, 40));
    expectFullRepaint(full, corner);
}
