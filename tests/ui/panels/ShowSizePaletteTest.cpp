#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QLabel>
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

// The top-left corner sits 10 points right of and below the location's screen point.
TEST_F(ShowSizePaletteTest, PlacedBelowAndRightOfThePointer)
{
    const CoordPoint at(120, 80);
    fPalette.showInfoForLocation(at);
    const QPoint screen = fPalette.screenPointForLocation(at);
    EXPECT_EQ(fPalette.window()->pos(), screen + QPoint(10, 10));
    const CPoint surface = fLayer->ModelToSurfacePoint(at);
    EXPECT_EQ(screen, fView->mapToGlobal(QPoint(surface.h, surface.v)));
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
