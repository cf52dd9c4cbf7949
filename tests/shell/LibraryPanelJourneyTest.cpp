// The library panel in the assembled program: Window > Library opens it beside the drawing,
// the drawing's Library toolbar button shows it pressed and closes it again.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLPToolbarItem.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/DragSessionRecorder.h"
#include "platform/appkit/DraggingSession.h"
#include "platform/appkit/ViewController.h"
#include "platform/foundation/Bundle.h"
#include "shell/LibraryPanelToggling.h"
#include "shell/QLPAppDelegate.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/QLLibrary.h"
#include "ui/library/QLPLibraryPanelBrowser.h"
#include "ui/library/QLPLibraryPanelController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>

#include <QToolBar>
#include <QToolButton>

using namespace shell_test;

namespace {

// Copies a folder tree by calling itself for each subfolder. It stops at the first failure and
// leaves what was copied so far. An existing target folder is fine, but QFile::copy does not
// overwrite, so an existing target file makes the whole copy fail.
bool CopyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    // Without NoDotAndDotDot the folder would list itself and its parent, and the recursion would
    // not end. Hidden entries are not asked for, so they are not copied.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

class LibraryPanelJourneyTest : public WindowJourneyTest {
protected:
    // Finds the item by its action string and gives null when the window's toolbars have none, so
    // callers assert it first.
    QLPToggleToolbarItem* LibraryButton() const
    {
        for (auto* item : fWindow->findChildren<QLPToggleToolbarItem*>()) {
            if (item->action() == QLatin1String("showHideLibrary:"))
                return item;
        }
        return nullptr;
    }
    // Asks each toolbar for the widget that shows the action. A bar without the action gives null,
    // which the cast passes on, so the search goes to the next bar.
    QToolButton* ButtonOf(QAction* action) const
    {
        for (QToolBar* bar : fWindow->findChildren<QToolBar*>()) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                return button;
        }
        return nullptr;
    }
};

// Goes through open, close and open again, checking the panel, the menu item and the toolbar
// button against one another at each turn.
TEST_F(LibraryPanelJourneyTest, WindowLibraryOpensThePanelAndTheToolbarButtonClosesIt)
{
    QAction* library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->isEnabled());
    Play({[library] { library->trigger(); }});

    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isWindowVisible());
    EXPECT_TRUE(panel->isOpened());
    EXPECT_TRUE(panel->window()->windowFlags() & Qt::Tool);
    ASSERT_NE(panel->window()->findChild<QLineEdit*>(QStringLiteral("Search Field")), nullptr);
    // The menu item is on, and the drawing's button is pressed.
    MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    // Reads the action found before the panel opened. The lookup just above drops its result, so
    // it matters here just for what it does to the menu.
    EXPECT_TRUE(library->isChecked());
    QLPToggleToolbarItem* button = LibraryButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isToggled());

    // The toolbar button closes it; the button comes up once the panel has gone.
    QToolButton* widget = ButtonOf(button);
    ASSERT_NE(widget, nullptr);
    // The button's enabled state is brought up to date by hand, since a click on a disabled button
    // would do nothing.
    button->validate(AppKitServices::actionDispatcher());
    ASSERT_TRUE(button->isEnabled());
    // The two empty steps give the program two more turns after the click, so that the button can
    // follow the closing of the panel.
    Play({[widget] { QTest::mouseClick(widget, Qt::LeftButton); }, [] {}, [] {}});
    EXPECT_FALSE(panel->isWindowVisible());
    EXPECT_FALSE(panel->isOpened());
    EXPECT_FALSE(button->isToggled());

    // Window > Library once more brings it back.
    library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    Play({[library] { library->trigger(); }});
    EXPECT_TRUE(panel->isWindowVisible());
    // The same controller as before: closing hides the panel and does not discard it.
    EXPECT_EQ(Shell().delegate()->libraryPanel(), panel);
}

// Typing in the panel's search field narrows the tiles; Delete on a chosen tile asks first
// and then removes its item.
TEST_F(LibraryPanelJourneyTest, SearchNarrowsTheTilesAndDeleteRemovesAnItemAfterAsking)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Parts.brooklibrary");
    // Builds a library on disk by hand: a folder for each item under BrookLibrary_Items, with the
    // item's name in a text file. The file object goes out of scope on each pass, which closes it,
    // so the names are written out before the library is added.
    for (const char* name : {"Hinge", "Handle", "Bolt"}) {
        const QString item = path + QStringLiteral("/BrookLibrary_Items/") + QLatin1String(name);
        QDir().mkpath(item);
        QFile file(item + QStringLiteral("/BrookLibraryItem_Name.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    QAction* library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    Play({[library] { library->trigger(); }});
    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    const auto added = QLLibrary::shared().addCustomLibraries({QUrl::fromLocalFile(path)});
    ASSERT_EQ(added.size(), 1u);
    QTreeView* outline = panel->navigator()->outline();
    const QPoint rowPoint
        = outline
              ->visualRect(panel->navigator()->model()->indexOf(QLLibraryPackage::Entry(added[0])))
              .center();
    // A click on the library's row makes the browser show its tiles, here the three items just
    // written.
    Play({Press(outline->viewport(), rowPoint), Release(outline->viewport(), rowPoint)});
    QLPLibraryPanelBrowser* browser = panel->browser();
    ASSERT_EQ(browser->model()->rowCount(), 3);

    QLineEdit* search = panel->searchField();
    // Of Hinge, Handle and Bolt, just Handle contains "ha", so one tile is left. The capitals show
    // that the search ignores case.
    Play({[search] { QTest::keyClicks(search, QStringLiteral("HA")); }});
    EXPECT_EQ(browser->model()->rowCount(), 1);
    // One Backspace for each typed letter empties the field and brings back all three tiles.
    Play({[search] { QTest::keyClick(search, Qt::Key_Backspace); },
        [search] { QTest::keyClick(search, Qt::Key_Backspace); }});
    ASSERT_EQ(browser->model()->rowCount(), 3);

    // Click "Bolt", the first tile, and press Delete; the confirmation is answered Delete.
    QListView* grid = browser->collectionView();
    const QPoint tile = grid->visualRect(browser->model()->index(0)).center();
    // The answer is set before the key is pressed, because the question comes up while that step
    // is running.
    fAlerts.answerResponse(AlertResponse::FirstButton);
    Play({Press(grid->viewport(), tile), Release(grid->viewport(), tile),
        Key(grid, Qt::Key_Delete)});
    EXPECT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(browser->model()->rowCount(), 2);
    // The item's folder must be gone from the disk too, not just its tile from the model.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/BrookLibrary_Items/Bolt")));

    // The shared library manager does not belong to the fixture, so the library is taken out by
    // hand while its temporary folder still exists.
    QLLibrary::shared().removeCustomLibrary(added[0], true);
}

// A selection dragged out of the drawing becomes an item of the shown library; its tile
// dragged back onto the drawing brings the shapes in again.
TEST_F(LibraryPanelJourneyTest, ShapesTravelIntoALibraryAndItsTileBackIntoTheDrawing)
{
    auto recorder = std::make_shared<DragSessionRecorder>();
    // With the recorder as runner, a drag started by the program is noted as a session instead of
    // being carried out. The test then makes the drop itself with simulateDrop. The runner must be
    // set before the first drag.
    DraggingSession::setRunner(recorder);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Journey.brooklibrary");
    QDir().mkpath(path);

    QAction* library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    Play({[library] { library->trigger(); }});
    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    QLLibrary& manager = QLLibrary::shared();
    const auto added = manager.addCustomLibraries({QUrl::fromLocalFile(path)});
    ASSERT_EQ(added.size(), 1u);
    const auto journey = added.front();

    // Click the library's row in the navigator.
    QTreeView* outline = panel->navigator()->outline();
    const QModelIndex row = panel->navigator()->model()->indexOf(QLLibraryPackage::Entry(journey));
    ASSERT_TRUE(row.isValid());
    const QPoint rowPoint = outline->visualRect(row).center();
    Play({Press(outline->viewport(), rowPoint), Release(outline->viewport(), rowPoint)});
    QLPLibraryPanelBrowser* browser = panel->browser();
    ASSERT_EQ(browser->selectedLibraries().size(), 1u);
    EXPECT_EQ(browser->selectedLibraries().front(), journey);

    // Draw, select and Ctrl-drag the rectangle out; drop it on the browser.
    const QPoint centre = fView->rect().center();
    std::vector<Step> steps
        = DrawRectangle(fView, centre + QPoint(-60, -40), centre + QPoint(60, 40));
    steps.push_back(Letter(fView, 'v'));
    // A local copy lets the step capture the window pointer without capturing the test object.
    QMainWindow* window = fWindow;
    steps.push_back([window] { MenuAction(window, QStringLiteral("selectAll:"))->trigger(); });
    Play(steps);
    ASSERT_EQ(Layer::CountShapes(fLayer), 1u);
    // The rectangle reaches from -60 to 60 across and from -40 to 40 down around the centre, so
    // (-30, -40) lies on its top edge. The press thus hits the outline and does not depend on a
    // fill.
    const QPoint edge = centre + QPoint(-30, -40);
    Play({Move(fView, edge), Press(fView, edge, Qt::ControlModifier),
        Move(fView, edge + QPoint(30, 30)),
        Release(fView, edge + QPoint(30, 30), Qt::ControlModifier)});
    ASSERT_EQ(recorder->sessions().size(), 1u);
    QListView* grid = browser->collectionView();
    // The drop must report a copy, so the rectangle stays in the drawing; the shape count at the
    // end relies on that.
    EXPECT_EQ(recorder->last()->simulateDrop(grid->viewport(), QPointF(40, 40)),
        unsigned(DragOperationCopy));
    EXPECT_EQ(journey->brookItems().size(), 1);
    ASSERT_EQ(browser->model()->rowCount(), 1);

    // The unnamed rectangle's item is named after its kind; its tile is framed, and the
    // picture sits on a light square, clear of the square's edge, in either look.
    EXPECT_EQ(journey->sortedBrookItems().front()->name(), QStringLiteral("Rectangle"));
    const QModelIndex first = browser->model()->index(0);
    EXPECT_EQ(first.data().toString(), QStringLiteral("Rectangle"));
    EXPECT_TRUE(grid->toolTip().contains(QStringLiteral("Ctrl")));
    // The picture may not be ready at once. Without this wait the pixel checks below could look at
    // an empty tile.
    ASSERT_SOON(!browser->thumbnail(*journey->sortedBrookItems().front()).isNull());
    // Runs the same pixel checks on a white and on a nearly black background.
    for (const QColor base : {QColor(Qt::white), QColor(30, 30, 30)}) {
        SCOPED_TRACE(base.name().toStdString());
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Window, base);
        grid->setPalette(palette);
        const QRect cell = grid->visualRect(first);
        QImage shot = grid->viewport()->grab(cell).toImage();
        // On a screen with a pixel ratio of 2, a cell 100 wide is grabbed 200 pixels wide. Setting
        // the ratio to 1 and scaling back to the cell's size makes one image pixel equal one unit
        // of the rectangles below.
        shot.setDevicePixelRatio(1);
        shot = shot.scaled(cell.size());
        const QRectF local(QPointF(0, 0), QSizeF(cell.size()));
        const QRectF frame = QLLibraryItemViewController::frameRect(local);
        // Compares a pixel on the frame's left side with one at the cell's very edge, both at the
        // same height; equal colours mean that no frame is drawn.
        const QColor framePixel = shot.pixelColor(int(frame.left()), int(frame.center().y()));
        const QColor outside = shot.pixelColor(0, int(frame.center().y()));
        EXPECT_NE(framePixel.rgb(), outside.rgb()) << "no frame around the tile";
        const QRectF square = QLLibraryItemViewController::pictureTileRect(local);
        int dark = 0;
        int touching = 0;
        // Scans the square a little inside its border, so that the border itself is not taken for
        // the picture. For a square from 0 to 100, x and y run from 2 to 98.
        for (int y = int(square.top()) + 2; y < int(square.bottom()) - 1; ++y) {
            for (int x = int(square.left()) + 2; x < int(square.right()) - 1; ++x) {
                if (shot.pixelColor(x, y).lightness() > 128)
                    continue;
                ++dark;
                // Dark pixels in the outermost scanned strip count as touching. In a square from 0
                // to 100 these are the ones at 2 and 3 and at 96 to 98.
                if (x < square.left() + 4 || x > square.right() - 5 || y < square.top() + 4
                    || y > square.bottom() - 5)
                    ++touching;
            }
        }
        // This check gives the next one its meaning: an empty picture would have no touching
        // pixels either.
        EXPECT_GT(dark, 20) << "the picture does not show";
        EXPECT_EQ(touching, 0) << "the picture touches its square's edge";
    }

    // Drag the new tile onto the drawing.
    const QPoint tile = grid->visualRect(browser->model()->index(0)).center();
    // Moves in two stages, as a hand would, so that the pointer gets well past the distance at
    // which a press turns into a drag.
    Play({Press(grid->viewport(), tile), Move(grid->viewport(), tile + QPoint(10, 10)),
        Move(grid->viewport(), tile + QPoint(40, 40)),
        Release(grid->viewport(), tile + QPoint(40, 40))});
    ASSERT_EQ(recorder->sessions().size(), 2u);
    // The cast turns the browser into its DraggingSource base, so that two pointers of the same
    // type are compared.
    EXPECT_EQ(recorder->last()->source(), static_cast<DraggingSource*>(browser));
    // (80, 60) from the centre is outside the first rectangle, which ends at (60, 40).
    EXPECT_EQ(recorder->last()->simulateDrop(fView, QPointF(centre + QPoint(80, 60))),
        unsigned(DragOperationCopy));
    // The rectangle that stayed in the drawing plus the one brought back from the library.
    EXPECT_EQ(Layer::CountShapes(fLayer), 2u);

    // The runner is set for the whole program, not for this test, so it is reset before the
    // recorder goes out of use.
    DraggingSession::setRunner(nullptr);
    manager.removeCustomLibrary(journey, true);
}

// Shapes Ctrl-dragged out of the drawing and dropped on a library's name in the navigator
// become an item of that library, which then shows; shapes copied in the drawing and pasted
// with Ctrl+V in the Library become another. The tooltip says both.
TEST_F(LibraryPanelJourneyTest, ShapesDroppedOnALibrarysNameOrPastedInTheLibraryBecomeItems)
{
    auto recorder = std::make_shared<DragSessionRecorder>();
    DraggingSession::setRunner(recorder);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Journey.brooklibrary");
    QDir().mkpath(path);
    QAction* library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    Play({[library] { library->trigger(); }});
    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    QLLibrary& manager = QLLibrary::shared();
    const auto added = manager.addCustomLibraries({QUrl::fromLocalFile(path)});
    ASSERT_EQ(added.size(), 1u);
    const auto journey = added.front();
    QLPLibraryPanelBrowser* browser = panel->browser();
    QListView* grid = browser->collectionView();
    EXPECT_TRUE(grid->toolTip().contains(QStringLiteral("library's name")));
    EXPECT_TRUE(grid->toolTip().contains(QStringLiteral("Ctrl+V")));

    // Draw a rectangle, select it and Ctrl-drag it out of the drawing.
    const QPoint centre = fView->rect().center();
    std::vector<Step> steps
        = DrawRectangle(fView, centre + QPoint(-60, -40), centre + QPoint(60, 40));
    steps.push_back(Letter(fView, 'v'));
    QMainWindow* window = fWindow;
    steps.push_back([window] { MenuAction(window, QStringLiteral("selectAll:"))->trigger(); });
    const QPoint edge = centre + QPoint(-30, -40);
    // Drawing, selecting and dragging go into one list here and run in a single Play, so the
    // session count below covers them all.
    Append(steps,
        {Move(fView, edge), Press(fView, edge, Qt::ControlModifier),
            Move(fView, edge + QPoint(30, 30)),
            Release(fView, edge + QPoint(30, 30), Qt::ControlModifier)});
    Play(steps);
    ASSERT_EQ(recorder->sessions().size(), 1u);

    // Dropped on the library's row (not chosen before), it is the library's first item.
    QTreeView* outline = panel->navigator()->outline();
    const QModelIndex row = panel->navigator()->model()->indexOf(QLLibraryPackage::Entry(journey));
    ASSERT_TRUE(row.isValid());
    // The row may lie outside the visible part of the list, and its rectangle would then give a
    // drop point beyond the viewport.
    outline->scrollTo(row);
    EXPECT_EQ(recorder->last()->simulateDrop(
                  outline->viewport(), QPointF(outline->visualRect(row).center())),
        unsigned(DragOperationCopy));
    ASSERT_EQ(journey->brookItems().size(), 1);
    EXPECT_EQ(journey->sortedBrookItems().front()->name(), QStringLiteral("Rectangle"));
    // The library's row was not clicked in this test, so the drop itself must have chosen it and
    // filled the browser.
    ASSERT_EQ(browser->selectedLibraries().size(), 1u);
    EXPECT_EQ(browser->selectedLibraries().front(), journey);
    EXPECT_EQ(browser->model()->rowCount(), 1);

    // Copy in the drawing, then Ctrl+V in the Library.
    QWidget* libraryWindow = panel->window();
    // The copy comes first, while the drawing is still in front. The Library is then activated and
    // waited for, because a window that is not active cannot hold the keyboard focus that the grid
    // is given next.
    Play({[window] { MenuAction(window, QStringLiteral("copy:"))->trigger(); },
        [libraryWindow] { libraryWindow->activateWindow(); },
        Until([libraryWindow] { return InFront(libraryWindow); }, "the Library in front"),
        [grid] { grid->setFocus(); }, Key(grid, Qt::Key_V, Qt::ControlModifier),
        Until([journey] { return journey->brookItems().size() == 2; }, "the pasted item")});
    // The wait above ends as soon as there are two items: the one dropped on the name and the one
    // pasted.
    EXPECT_EQ(journey->brookItems().size(), 2);
    EXPECT_EQ(browser->model()->rowCount(), 2);

    DraggingSession::setRunner(nullptr);
    manager.removeCustomLibrary(journey, true);
}

// The library that comes with the program is listed among the pre-installed ones with its
// named items, cannot be changed, and an item dragged from it lands at its true size.
TEST_F(LibraryPanelJourneyTest, TheProgramsOwnLibraryListsItsSymbolsAndPlacesThemAtTrueSize)
{
    // The program's resources as they are installed, with its libraries.
    const QString shipped = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/Libraries");
    const QString bundled = Bundle::mainBundle().resourcePath() + QStringLiteral("/Libraries");
    // The library is copied to where the running program looks for its resources. The manager is
    // then emptied and loaded afresh, since a library that appears after loading would otherwise
    // not be listed.
    ASSERT_TRUE(CopyFolder(shipped, bundled));
    QLLibrary::shared().unloadLibraries();
    QLLibrary::shared().reloadLibraries();
    auto recorder = std::make_shared<DragSessionRecorder>();
    DraggingSession::setRunner(recorder);
    QAction* library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    Play({[library] { library->trigger(); }});
    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    std::shared_ptr<BrookLibrary> symbols;
    // Picks the library by the end of its path, so the result does not depend on where the
    // resources folder lies.
    for (const auto& each : QLLibrary::shared().sortedBrookLibraries())
        if (each->path().endsWith(QStringLiteral("/Drafting Symbols.brooklibrary")))
            symbols = each;
    ASSERT_NE(symbols, nullptr);
    EXPECT_FALSE(symbols->isMutable());
    EXPECT_TRUE(panel->navigator()->isPreinstalled(*symbols));

    QTreeView* outline = panel->navigator()->outline();
    const QModelIndex row = panel->navigator()->model()->indexOf(QLLibraryPackage::Entry(symbols));
    ASSERT_TRUE(row.isValid());
    outline->scrollTo(row);
    const QPoint rowPoint = outline->visualRect(row).center();
    Play({Press(outline->viewport(), rowPoint), Release(outline->viewport(), rowPoint)});
    QLPLibraryPanelBrowser* browser = panel->browser();
    ASSERT_EQ(browser->selectedLibraries().size(), 1u);
    ASSERT_GE(browser->model()->rowCount(), 30);
    QStringList names;
    // Names are trimmed so that one made of blanks becomes empty and is caught by the last check
    // on the list.
    for (int i = 0; i < browser->model()->rowCount(); ++i)
        names << browser->model()->index(i).data().toString().trimmed();
    for (const char* name : {"Door 900", "Window 1200", "North Arrow", "Section Mark", "Level Mark",
             "WC", "Light Point", "Single Bed 900 x 2000"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(names.contains(QString()));

    // Find the door by its name and drag it onto the drawing: 900 mm wide there.
    QLineEdit* search = panel->searchField();
    // Typed in small letters, yet it must leave exactly one tile, which is then the first in the
    // grid.
    Play({[search] { QTest::keyClicks(search, QStringLiteral("door 900")); }});
    ASSERT_EQ(browser->model()->rowCount(), 1);
    QListView* grid = browser->collectionView();
    const QPoint tile = grid->visualRect(browser->model()->index(0)).center();
    Play({Press(grid->viewport(), tile), Move(grid->viewport(), tile + QPoint(10, 10)),
        Move(grid->viewport(), tile + QPoint(40, 40)),
        Release(grid->viewport(), tile + QPoint(40, 40))});
    ASSERT_EQ(recorder->sessions().size(), 1u);
    // Counted after the drag but before the drop, so that the difference is what the drop adds. A
    // symbol may consist of more than one shape, so the check below asks for more shapes and not
    // for exactly one more.
    const size_t before = Layer::CountShapes(fLayer);
    EXPECT_EQ(recorder->last()->simulateDrop(fView, QPointF(fView->rect().center())),
        unsigned(DragOperationCopy));
    ASSERT_GT(Layer::CountShapes(fLayer), before);
    CQLShape* door = nullptr;
    // Walks the layer's linked list and skips shapes that have an owner, so that the whole door is
    // measured and not one of its parts. The item's name is found in the first info field of the
    // placed shape.
    for (CQLShape* shape = fLayer->GetFirstShape(); shape; shape = shape->fNext)
        if (!shape->GetOwner() && shape->GetObjectInfoField(0) == "Door 900")
            door = shape;
    ASSERT_NE(door, nullptr);
    // Model units are tenths of a millimetre; the door's swing is as deep as it is wide.
    const CoordRect e = door->GetExtents();
    // 900 mm at ten units to the millimetre is 9000; the tolerance of 5 units is half a
    // millimetre.
    EXPECT_NEAR(e.Width(), 9000, 5);
    EXPECT_NEAR(e.Height(), 9000, 5);

    DraggingSession::setRunner(nullptr);
    // The copied folder goes first and the reload comes last, so that the manager does not pick
    // the library up again for later tests.
    QDir(bundled).removeRecursively();
    QLLibrary::shared().unloadLibraries();
    QLLibrary::shared().reloadLibraries();
}

} // namespace
