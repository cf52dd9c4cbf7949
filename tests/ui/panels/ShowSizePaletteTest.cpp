#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLDocumentView.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QLabel>
#include <QScreen>
#include <QWindow>

using namespace view_test;

namespace {

class ShowSizePaletteTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fController = OpenWindow();
        fLayer = EngineDocumentOf(fController->globalContextDataSource())->GetActiveLayer();
        fView = fController->documentView();
        fPalette.setActive(true);
        fPalette.prepareToShowWithGlobalsManager(fLayer, fView);
    }
    QStringList Rows()
    {
        QStringList rows;
        for (QLabel* label : fPalette.labels())
            if (!label->isHidden())
                rows << label->text().section(QStringLiteral(" = "), 0, 0);
        return rows;
    }

    QLPDocumentViewController* fController = nullptr;
    Layer* fLayer = nullptr;
    QWidget* fView = nullptr;
    QLShowSizeFloatingPalette fPalette;
};

// Rows by read-out; the window grows only when the row count changes, and is a frameless
// tool window that does not take the keyboard.
TEST_F(ShowSizePaletteTest, ReadOutsShowTheirRows)
{
    const CoordPoint at(100, 100);
    fPalette.showRoundedRectSizeForLocation(at, 3, 40, 30, 5, 6);
    EXPECT_EQ(Rows(), (QStringList {"X", "Y", "XA", "XB"}));
    const int four = fPalette.window()->height();
    fPalette.showRoundedRectSizeForLocation(at, 1, 40, 30, 5, 6);
    EXPECT_EQ(Rows(), (QStringList {"X", "Y", "R"}));
    EXPECT_LT(fPalette.window()->height(), four);
    EXPECT_TRUE(fPalette.isVisible());
    EXPECT_TRUE(fPalette.window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(fPalette.window()->windowFlags() & Qt::Tool);
    EXPECT_TRUE(fPalette.window()->testAttribute(Qt::WA_ShowWithoutActivating));

    fPalette.showRadDimSizeForLocation(at, 69, at, at, at, std::nullopt);
    EXPECT_EQ(Rows(), (QStringList {"R", "A°"}));
    EXPECT_TRUE(fPalette.labels().at(1)->text().startsWith(QStringLiteral("A° = ")));
    EXPECT_EQ(fPalette.labels().at(0)->text(),
        QLShowSizePalette::rowText(QStringLiteral("R"), fPalette.stringForDistance(0)));

    // Circle method 2 is placed for one row but leaves the text as it was.
    fPalette.showCircleSizeForLocation(at, 0, CoordPoint(0, 0), CoordPoint(0, 30));
    const QString radius = fPalette.labels().at(0)->text();
    fPalette.showCircleSizeForLocation(at, 2, CoordPoint(0, 0), CoordPoint(0, 90));
    EXPECT_EQ(fPalette.labels().at(0)->text(), radius);

    fPalette.showPolySizeForLocation(at, CoordPoint(0, 0), CoordPoint(0, 40), std::nullopt,
        std::nullopt);
    EXPECT_EQ(Rows(), (QStringList {"XA", "A°"}));
    EXPECT_NE(fPalette.polyALabelWindow(), nullptr);
    EXPECT_EQ(fPalette.polyBLabelWindow(), nullptr);
    fPalette.hide();
    EXPECT_FALSE(fPalette.isVisible());
    EXPECT_EQ(fPalette.polyALabelWindow(), nullptr);
}

// The read-out goes where the placement rule puts it for the location's screen point, which is
// the view's point of the drawing.
TEST_F(ShowSizePaletteTest, PlacedBesideThePointer)
{
    const CoordPoint at(120, 80);
    fPalette.showInfoForLocation(at);
    const QPoint screen = fPalette.screenPointForLocation(at);
    const QRect available = fView->screen()->availableGeometry();
    const QSize size = fPalette.window()->size();
    EXPECT_EQ(fPalette.window()->pos(),
        QLShowSizeFloatingPalette::placement(screen, std::nullopt, size, available).topLeft());
    // The drawing's surface point, seen from the view's origin.
    const CPoint surface = fLayer->ModelToSurfacePoint(at);
    auto* view = qobject_cast<QLDocumentView*>(fView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(screen,
        fView->mapToGlobal(QPoint(surface.h, surface.v) - view->viewOrigin().toPoint()));
}

// Below and right of the pointer by 10; on the side away from the shape; on the other side of
// the pointer where the screen ends, and inside the screen always.
TEST(ShowSizePalettePlacement, BesideThePointerAwayFromTheShapeAndOnTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    const QSize size(150, 40);
    struct Row {
        const char* what;
        QPoint pointer;
        std::optional<QPoint> away;
        QPoint topLeft;
    };
    const Row rows[] = {
        {"no shape side", QPoint(100, 100), std::nullopt, QPoint(110, 110)},
        {"shape up and left", QPoint(300, 300), QPoint(200, 200), QPoint(310, 310)},
        {"shape down and right", QPoint(300, 300), QPoint(400, 400), QPoint(140, 250)},
        {"shape down, left", QPoint(300, 300), QPoint(200, 400), QPoint(310, 250)},
        {"right edge", QPoint(750, 100), std::nullopt, QPoint(590, 110)},
        {"bottom edge", QPoint(100, 580), std::nullopt, QPoint(110, 530)},
        {"corner", QPoint(790, 590), std::nullopt, QPoint(630, 540)},
        {"left edge, shape to the right", QPoint(50, 100), QPoint(300, 50), QPoint(60, 110)},
    };
    for (const Row& r : rows) {
        const QRect placed = QLShowSizeFloatingPalette::placement(r.pointer, r.away, size, screen);
        EXPECT_EQ(placed.topLeft(), r.topLeft) << r.what;
        EXPECT_TRUE(screen.contains(placed)) << r.what;
        EXPECT_FALSE(placed.contains(r.pointer)) << r.what;
    }
}

// Off: nothing is shown and no layer is kept; the same value again posts nothing.
TEST_F(ShowSizePaletteTest, SwitchingOffStopsTheReadOutsAndPostsOnlyChanges)
{
    int posts = 0;
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    center.addObserver(this, QStringLiteral("ShowSizeDidChange"), nullptr,
        [&posts](const PlatformNotification&) { ++posts; });
    fPalette.setActive(true);
    EXPECT_EQ(posts, 0);
    fPalette.setActive(false);
    EXPECT_EQ(posts, 1);
    fPalette.prepareToShowWithGlobalsManager(fLayer, fView);
    EXPECT_EQ(fPalette.globalsManager(), nullptr);
    fPalette.showRectSizeForLocation(CoordPoint(1, 1), 10, 20);
    EXPECT_FALSE(fPalette.isVisible());
    EXPECT_EQ(fPalette.itemsCount(), 0);
    center.removeObserver(this);
}

// Shown and hidden, the read-out and its "A"/"B" markers leave the keyboard with the drawing's
// window, even where showing a window hands it the focus; the palette starts switched on.
TEST_F(ShowSizePaletteTest, TheKeyboardStaysWithTheDrawing)
{
    EXPECT_TRUE(QLShowSizeFloatingPalette().isActive());
    QWidget* top = fView->window();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [top] { return QGuiApplication::focusWindow() == top->windowHandle(); }, 20000));
    fPalette.showPolySizeForLocation(CoordPoint(50, 50), CoordPoint(0, 0), CoordPoint(0, 40),
        CoordPoint(40, 40), CoordPoint(40, 0));
    ASSERT_NE(fPalette.polyBLabelWindow(), nullptr);
    EXPECT_TRUE(fPalette.window()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), top->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), top);
    fPalette.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), top->windowHandle());

    // Shown and hidden before any event is handled: the focus the platform hands out late
    // comes back too.
    fPalette.showPolySizeForLocation(CoordPoint(50, 50), CoordPoint(0, 0), CoordPoint(0, 40),
        CoordPoint(40, 40), CoordPoint(40, 0));
    fPalette.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), top->windowHandle());
    EXPECT_EQ(fPalette.polyALabelWindow(), nullptr);
}

// Linear dimension phases: the first point pair, then the complement types.
TEST_F(ShowSizePaletteTest, LinearDimensionRowsByType)
{
    const CoordPoint a(0, 0);
    const CoordPoint b(30, 40);
    struct Case {
        int type;
        QStringList rows;
    };
    for (const Case& c : {Case {65, {"X", ""}}, Case {66, {"Y", ""}}, Case {67, {"Along", "A°"}},
             Case {68, {"Perpn", "A°"}}, Case {-66, {"X", "Y"}}, Case {-67, {"Y", "X"}},
             Case {-68, {"Along", "Perpn"}}}) {
        fPalette.showLineDimSizeForLocation(a, c.type, a, b);
        EXPECT_EQ(Rows(), c.rows) << c.type;
    }
    fPalette.showLineDimSizeForLocation(a, 65, a, b);
    EXPECT_EQ(fPalette.labels().at(0)->text(),
        QLShowSizePalette::rowText(QStringLiteral("X"), fPalette.stringForDistance(40)));
}

} // namespace
