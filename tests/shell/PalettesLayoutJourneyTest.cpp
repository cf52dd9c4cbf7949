// The Palettes layout in the assembled program: a start in it (as after a restart, or the
// first-run choice) shows the palettes inside the screen's available area, Show Palettes
// brings back what Hide Palettes hid, and Single Screen brings the window's panels back.

#include "tests/shell/JourneySupport.h"

#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPPanel.h"
#include "ui/panels/QLPResizePanelViewController.h"
#include "ui/panels/attributes/QLPFillModelView.h"

#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLShape.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

using shell_test::JourneyTest;

class PalettesLayoutJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        QLPPalettesManager::shared().setPalettesDisplay(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JourneyTest::TearDown();
    }

    // A later launch in the Palettes layout, its window shown and active.
    QMainWindow* LaunchInPalettes()
    {
        StorePreferences({{QStringLiteral("fWindowAtStartup"), 2}}, {},
            {{QStringLiteral("FirstLaunch"), true},
                {QLPPalettesManager::kPalettesDisplayKey, 1}});
        Shell().launch({});
        if (Shell().documents()->documents().empty())
            return nullptr;
        QMainWindow* window = WindowOf(Shell().documents()->documents().front().get());
        if (!window)
            return nullptr;
        window->show();
        window->activateWindow();
        return window;
    }
    static QStringList Visible()
    {
        return QLPPalettesManager::shared().visiblePaletteIdentifiers();
    }
    static bool PanelShown(QMainWindow* window, const char* name)
    {
        auto* panel = window->findChild<QWidget*>(QLatin1String(name));
        return panel && panel->isVisible();
    }
};

TEST_F(PalettesLayoutJourneyTest, AStartInThePalettesLayoutShowsThemInsideTheScreen)
{
    QMainWindow* window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    ASSERT_SOON(!Visible().isEmpty());
    EXPECT_TRUE(Visible().contains(QStringLiteral("Drafting Tools")))
        << Visible().join(u',').toStdString();
    const QRect available = window->screen()->availableGeometry();
    for (QLPPanel* palette : QLPPalettesManager::shared().palettes()) {
        if (!palette->isVisible())
            continue;
        SCOPED_TRACE(palette->objectName().toStdString());
        EXPECT_TRUE(available.contains(palette->frameGeometry()))
            << palette->frameGeometry().x() << "," << palette->frameGeometry().y();
    }

    // Palettes > Hide Palettes, then Show Palettes: the same palettes come back.
    const QStringList shown = Visible();
    QAction* toggle = MenuAction(window, QStringLiteral("showHidePalettes:"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    ASSERT_SOON(Visible().isEmpty());
    toggle = MenuAction(window, QStringLiteral("showHidePalettes:"));
    toggle->trigger();
    ASSERT_SOON_EQ(Visible().size(), shown.size());
}

// The palettes belong to the main drawing's window, so the window manager keeps them above it:
// a click in the drawing leaves them shown over it, and a second drawing's window takes them.
TEST_F(PalettesLayoutJourneyTest, ThePalettesStayAboveTheMainDrawingWindow)
{
    QPointer<QMainWindow> window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    ASSERT_SOON(Visible().size() >= 2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitMs));
    const auto above = [](QWidget* drawing) {
        QStringList wrong;
        for (QLPPanel* palette : QLPPalettesManager::shared().palettes()) {
            const QWindow* handle = palette->windowHandle();
            if (!palette->isVisible() || !handle
                || handle->transientParent() != drawing->windowHandle())
                wrong << palette->objectName();
        }
        return wrong;
    };
    auto* view = window->findChild<QLDocumentScreenView*>();
    ASSERT_NE(view, nullptr);
    const QPoint empty(300, 260);
    const QStringList shown = Visible();
    Play({Move(view, QPoint(260, 240)), Move(view, empty), Press(view, empty),
        Release(view, empty)});
    EXPECT_EQ(Visible(), shown);
    EXPECT_EQ(above(window), QStringList());

    GetPreferences().fNewDocumentType = 1; // New makes a blank drawing
    Shell().documents()->newDocument();
    ASSERT_EQ(Shell().documents()->documents().size(), 2u);
    QPointer<QMainWindow> second = WindowOf(Shell().documents()->documents().back().get());
    ASSERT_NE(second, nullptr);
    second->show();
    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second, kWaitMs));
    ASSERT_SOON(above(second).isEmpty());
    EXPECT_EQ(Visible().size(), shown.size());
}

// A width typed into the Properties palette and Return: the rectangle takes it, and the
// drawing's window has the keyboard again, so Delete deletes the rectangle.
TEST_F(PalettesLayoutJourneyTest, ReturnInThePropertiesPaletteGivesTheKeyboardToTheDrawing)
{
    QPointer<QMainWindow> window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    ASSERT_SOON(Visible().contains(QStringLiteral("Properties")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitMs));
    auto* view = window->findChild<QLDocumentScreenView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    Play(DrawRectangle(view, QPoint(120, 120), QPoint(220, 180)));
    Layer* layer = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get())
                       ->cDocument()
                       ->document()
                       ->GetActiveLayer();
    ASSERT_EQ(Layer::CountShapes(layer), 1u);
    CQLShape* rectangle = layer->GetFirstShape();
    const auto widthOf = [rectangle] {
        return CoordPointDistance(rectangle->GetShapePoint(0), rectangle->GetShapePoint(1));
    };
    QLPPanel* properties = QLPPalettesManager::palette(
        QStringLiteral("Properties"), QLPPalettesManager::shared().palettes());
    ASSERT_NE(properties, nullptr);
    QLineEdit* width = nullptr;
    ASSERT_SOON((width = properties->findChild<QLineEdit*>(QStringLiteral("parametersField1")))
        && width->isVisible() && width->isEnabled());
    // Twice the drawn width, written as the panel writes lengths (a width past the drawing's
    // bounds is not taken).
    auto* sizes = properties->findChild<QLPResizePanelViewController*>();
    ASSERT_NE(sizes, nullptr);
    const double drawn = widthOf();
    const QString typed = sizes->distanceFormatter().stringForObjectValue(2 * drawn);
    double wanted = 0;
    ASSERT_TRUE(sizes->distanceFormatter().getObjectValue(&wanted, typed));
    Play({[properties] { properties->activateWindow(); },
        Until([properties] { return InFront(properties); }, "the palette in front"),
        Move(width, width->rect().center()), Press(width, width->rect().center()),
        Release(width, width->rect().center()),
        Until([width] { return QApplication::focusWidget() == width; }, "the width field's keys"),
        [width] { QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier); },
        [width, typed] { QTest::keyClicks(width, typed); },
        [width] { QTest::keyClick(width, Qt::Key_Return); }});
    ASSERT_SOON(InFront(window) && QApplication::focusWidget() == view);
    EXPECT_NEAR(widthOf(), wanted, 1e-2);
    EXPECT_GT(widthOf(), drawn * 1.5);
    Play({[] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); }});
    EXPECT_EQ(Layer::CountShapes(layer), 0u);
}

TEST_F(PalettesLayoutJourneyTest, SingleScreenBringsThePanelsBack)
{
    QMainWindow* window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    ASSERT_SOON(!Visible().isEmpty());
    QAction* single = MenuAction(window, QStringLiteral("onSwitchPalettes:"));
    ASSERT_NE(single, nullptr);
    single->trigger();
    ASSERT_SOON(Visible().isEmpty());
    EXPECT_FALSE(QLPPalettesManager::shared().palettesDisplay());
    ASSERT_SOON(PanelShown(window, "rightPanel"));
    ASSERT_SOON(PanelShown(window, "leftPanelView"));
}

// The last drawing closes with its key while the palettes show its colours: they let go of
// it (painting them reads no drawing), the next drawing's colours show in them, and Quit ends.
TEST_F(PalettesLayoutJourneyTest, ClosingTheLastDrawingLeavesThePalettesHoldingNoDrawing)
{
    QPointer<QMainWindow> window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    auto colourViews = [] {
        QList<QLPFillModelView*> views;
        for (QLPPanel* palette : QLPPalettesManager::shared().palettes())
            views += palette->findChildren<QLPFillModelView*>();
        return views;
    };
    auto showing = [&](CDocument* document) {
        const QList<QLPFillModelView*> views = colourViews();
        return !views.isEmpty()
            && std::all_of(views.begin(), views.end(),
                [document](QLPFillModelView* v) { return v->document() == document; });
    };
    QLDocument* first = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    ASSERT_NE(first, nullptr);
    ASSERT_SOON(showing(first->cDocument()->document()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000));

    // File > Close's key; the drawing is unchanged, so no question.
    QAction* close = MenuAction(window, QStringLiteral("performClose:"));
    ASSERT_NE(close, nullptr);
    ASSERT_FALSE(close->shortcut().isEmpty());
    Play({[&] { QTest::keySequence(window, close->shortcut()); }});
    ASSERT_SOON(Shell().documents()->documents().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Whatever palette is still up paints with no drawing behind it.
    for (QLPFillModelView* view : colourViews()) {
        EXPECT_EQ(view->document(), nullptr);
        view->grab();
    }
    ASSERT_SOON(Visible().isEmpty());

    // Another drawing: the palettes come back with its colours.
    GetPreferences().fNewDocumentType = 1; // New makes a blank drawing
    Shell().documents()->newDocument();
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    auto* second = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    ASSERT_NE(second, nullptr);
    QPointer<QMainWindow> secondWindow = WindowOf(second);
    ASSERT_NE(secondWindow, nullptr);
    secondWindow->show();
    secondWindow->activateWindow();
    ASSERT_SOON(showing(second->cDocument()->document()));
    secondWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(secondWindow, 20000));
    for (QLPFillModelView* view : colourViews())
        view->grab();

    // Palettes > Show Palettes after Hide Palettes brings them back here too.
    const qsizetype shown = Visible().size();
    QAction* toggle = MenuAction(secondWindow, QStringLiteral("showHidePalettes:"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    ASSERT_SOON(Visible().isEmpty());
    MenuAction(secondWindow, QStringLiteral("showHidePalettes:"))->trigger();
    ASSERT_SOON_EQ(Visible().size(), shown);

    // Quit with its key, sent once the drawing's window is in front again (the palettes that
    // closed may have had it); the loop it ends is this one.
    secondWindow->activateWindow();
    ASSERT_SOON(InFront(secondWindow));
    QAction* quit = MenuAction(secondWindow, QStringLiteral("terminate:"));
    ASSERT_NE(quit, nullptr);
    QTimer::singleShot(0, secondWindow, [&] { QTest::keySequence(secondWindow, quit->shortcut()); });
    QObject limit;
    QTimer::singleShot(15000, &limit, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Shell().documents()->documents().empty());
    for (QLPFillModelView* view : colourViews())
        view->grab();
    // Quitting closed the palettes for the program, not for the user: none is recorded as
    // closed, so the next start shows them again.
    const QStringList closed = UserDefaults::standardUserDefaults()
                                   .objectForKey(QLPPalettesManager::kClosedPalettesKey)
                                   .toStringList();
    EXPECT_TRUE(closed.isEmpty()) << closed.join(u',').toStdString();
}

} // namespace
