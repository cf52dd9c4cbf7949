// A walk over every item of the main menu and of the drawing view's contextual menus, in the
// assembled program with a drawing: each item, validated as its menu shows, is either enabled
// and changes something a user can see (the drawing, its undo steps, the view, a window, an
// alert, a file panel, a new document), or is named below with the reason it does not.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLTool.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLPGuideManager.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/UrlOpener.h"

#include <QCryptographicHash>

#include <string>

namespace {

using shell_test::JourneyTest;

// One exception: the walks it holds for (a comma-separated list of walk names, or "*"), the
// item (its action, or "action#tag" for one item of several sending the same action, or
// "action#identifier" for an item with an identifier), and why.
struct Exception {
    const char* walks;
    const char* item;
    const char* reason;
};

// Items that are disabled in the walk's drawings, or enabled and change nothing a fresh drawing
// shows.
// clang-format off
const Exception kExceptions[] = {
    // What a fresh, untitled drawing does not have yet.
    {"*", "revertDocumentToSaved:", "an untitled drawing has no saved version"},
    {"*", "clearRecentDocuments:", "no drawing was opened yet"},
    {"*", "redo:", "nothing was undone"},
    {"*", "deleteView:", "the drawing has no saved view"},
    {"*", "deleteAllViews:", "the drawing has no saved view"},
    {"*", "pasteRepeatedly:", "nothing was copied (it waits for the pasteboard)"},
    {"*", "paste:", "nothing was copied"},
    {"*", "pasteUnscaled:", "nothing was copied"},
    {"*", "restorePreviousZoom:", "no zoom was changed yet"},
#ifndef QUILLON_HELP_FOLDER
    {"*", "showKeyboardShortcuts:", "the build renders no help document here"},
    {"*", "showManual:", "the build renders no help document here"},
#endif
    {"*", "onHomeView:", "a fresh drawing is at its home view"},
    {"*", "onScaleRulers:", "a fresh drawing shows scale rulers already"},
    {"*", "doCopyObjectAttributes:",
        "the copied attributes stay out of the drawing until Apply Attributes"},
    {"menu,menutext", "displayAllPalettes:", "every panel of a fresh window shows already"},
    {"*", "setGrid:#2", "the drawing's grid is that one already"},
    {"none", "selectNone:", "nothing is selected"},
    {"text", "selectAllText:", "the text is selected already"},
    {"*", "window list entry", "brings its own window front: it is the front one already"},
    {"*", "setAngleSnap:#0", "the drawing's angle snap is None already"},
    {"*", "changeGridType:#0", "a fresh drawing's grid is drawn in dots already"},

    // Items that need a kind of selection the walk's drawing does not have.
    {"menu,rect,roundrect,oval,line,dimension,two", "underline:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "uppercaseText:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "lowercaseText:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "capitalizeText:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "alignTextLeft:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "alignTextCenter:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "alignTextRight:", "no text is selected"},
    {"menu,rect,roundrect,oval,line,dimension,two", "createTextOutlines:", "no text is selected"},
    {"menu", "alignTop:", "no text is selected"},
    {"menu", "alignMiddle:", "no text is selected"},
    {"menu", "alignBottom:", "no text is selected"},
    {"menu", "flipText:", "no text is selected"},
    {"menu", "selectAllText:", "the drawing holds no text"},
    {"menutext", "selectAllText:", "the text is selected already"},
    {"menu,menutext", "smooth:", "a rectangle or a text has no points to smooth: it beeps"},
    {"menu,menutext", "unsmooth:", "a rectangle or a text has no curve to unsmooth: it beeps"},
    {"menu,menutext", "distributeOnLine:", "it spreads two shapes or more"},
    {"menu,rect,roundrect,oval,line,dimension,two",
        "checkSpelling:", "the drawing holds no text to check"},
    {"*", "ungroup:", "no group is selected"},
    {"menu,menutext,rect,roundrect,oval,line,dimension,text,two",
        "selectAll:", "every shape is selected already"},
    {"*", "unlock:", "nothing selected is locked"},
    {"line,dimension", "showArea:", "a line or a dimension has no area to show"},
    {"line,dimension", "showPerimeter:", "a line or a dimension has no perimeter to show"},
    {"*", "hideArea:", "the selection shows no area"},
    {"*", "hidePerimeter:", "the selection shows no perimeter"},

};

// Enabled items the walk does not choose, and why.
const Exception kNotChosen[] = {
    {"*", "terminate:", "ends the program; the quit journeys choose it"},
    {"*", "performClose:", "closes the walk's own window; the close journeys choose it"},
    {"*", "doApplyObjectAttributes:",
        "applies what an earlier Copy Attributes left; the attributes journey chooses it"},
};
// clang-format on

bool InWalk(const char* walks, const QString& walk)
{
    const QString list = QString::fromLatin1(walks);
    return list == QLatin1String("*") || list.split(u',').contains(walk);
}

// The first line naming the item in this walk; the item's "action#tag" before its action.
const Exception* Find(
    const Exception* begin, const Exception* end, const QString& walk, const QString& key)
{
    const QString action = key.section(u'#', 0, 0);
    for (const QString& name : {key, action}) {
        for (const Exception* row = begin; row != end; ++row) {
            if (name == QLatin1String(row->item) && InWalk(row->walks, walk))
                return row;
        }
    }
    return nullptr;
}

template <size_t N>
const Exception* Find(const Exception (&table)[N], const QString& walk, const QString& key)
{
    return Find(table, table + N, walk, key);
}

// What a user can see of the program, taken before and after an item is chosen.
struct Seen {
    size_t documents = 0;
    int undo = 0;
    int redo = 0;
    bool edited = false;
    uint64_t shapes = 0;
    uint64_t selected = 0;
    int modals = 0;
    int alerts = 0;
    size_t openPanels = 0;
    size_t savePanels = 0;
    int prints = 0;
    int urls = 0;
    int pasteboard = 0;
    int visibleWindows = 0;
    int windowState = 0;
    int64_t tool = 0;
    // A guide may land outside a narrow view, where the picture does not show it.
    qsizetype guides = 0;
    QByteArray menus;
    QByteArray picture;

    bool operator==(const Seen&) const = default;

    std::string Differences(const Seen& o) const
    {
        std::string out;
        auto note = [&out](bool differs, const char* what) {
            if (differs)
                out += std::string(out.empty() ? "" : ", ") + what;
        };
        note(documents != o.documents, "documents");
        note(undo != o.undo || redo != o.redo, "undo steps");
        note(edited != o.edited, "edited");
        note(shapes != o.shapes, "shapes");
        note(selected != o.selected, "selection");
        note(modals != o.modals, "modal window");
        note(alerts != o.alerts, "alert");
        note(openPanels != o.openPanels || savePanels != o.savePanels, "file panel");
        note(prints != o.prints, "print");
        note(urls != o.urls, "opened address");
        note(pasteboard != o.pasteboard, "pasteboard");
        note(visibleWindows != o.visibleWindows || windowState != o.windowState, "windows");
        note(tool != o.tool, "tool");
        note(guides != o.guides, "guides");
        note(menus != o.menus, "menu states");
        note(picture != o.picture, "window picture");
        return out;
    }
};

// One item of a menu: the indexes down to it, what the tables call it, and its titles.
struct Item {
    QList<int> path;
    QString key;
    QString titles;
};

QString KeyOf(QAction* action)
{
    if (action->property(QLMainMenu::kWindowListProperty).toBool())
        return QStringLiteral("window list entry");
    if (auto* item = qobject_cast<MenuItem*>(action)) {
        const QString name = item->action();
        if (!item->identifier().isEmpty())
            return name + u'#' + item->identifier();
        return name + u'#' + QString::number(item->tag());
    }
    return action->text();
}

// Every item below the menu, each menu validated as it would be when shown.
void Collect(QMenu* menu, QList<int> path, const QString& titles, QList<Item>* out)
{
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator() || !action->isVisible())
            continue;
        QList<int> here = path;
        here.append(i);
        const QString title = titles + QStringLiteral(" > ") + action->text();
        if (action->menu())
            Collect(action->menu(), here, title, out);
        else
            out->append({here, KeyOf(action), title});
    }
}

// The item at the path, each menu on the way validated as it shows.
QAction* Resolve(QMenu* menu, const QList<int>& path)
{
    QAction* action = nullptr;
    for (int index : path) {
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        if (index >= actions.size())
            return nullptr;
        action = actions[index];
        menu = action->menu();
    }
    return action;
}

// How a walk's drawing is made: the steps that draw each shape, and how many it holds then.
struct Walk {
    const char* name;
    // The tool letter and the drag for each shape; 0 for none.
    char letter;
    char second;
    bool text;
    bool dimension;
    // Nothing selected when the menu opens.
    bool selectNone;
    // The main menu's walk, or the contextual menu's.
    bool mainMenu;
};

const Walk kWalks[] = {
    {"menu", 'u', 0, false, false, false, true},
    {"menutext", 0, 0, true, false, false, true},
    {"none", 'u', 0, false, false, true, false},
    {"rect", 'u', 0, false, false, false, false},
    {"roundrect", 'o', 0, false, false, false, false},
    {"oval", 'c', 0, false, false, false, false},
    {"line", 'l', 0, false, false, false, false},
    {"text", 0, 0, true, false, false, false},
    {"dimension", 0, 0, false, true, false, false},
    {"two", 'u', 'l', false, false, false, false},
};

void PrintTo(const Walk& walk, std::ostream* out)
{
    *out << walk.name;
}

class MenuWalkTest : public JourneyTest, public ::testing::WithParamInterface<Walk> {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        UrlOpener::setHandler([this](const QUrl&) {
            ++fUrls;
            return true;
        });
    }
    void TearDown() override
    {
        UrlOpener::setHandler(nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != fWindow && window->isVisible())
                window->close();
        JourneyTest::TearDown();
    }

    Layer* ActiveLayer() const { return fDocument->cDocument()->document()->GetActiveLayer(); }

    // A fresh drawing of the walk, made with the tools as a user makes it, its window in front
    // with the arrow tool and the walk's selection; whatever an earlier item opened is closed.
    void MakeDrawing(const Walk& walk)
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        const auto documents = Shell().documents()->documents();
        for (const auto& document : documents)
            document->close();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !window->inherits("QMenu"))
                window->close();
        Pasteboard::general()->clearContents();
        Pump();
        if (!fLaunched) {
            fLaunched = true;
            fDocument = LaunchWithDrawing();
        } else {
            fDocument = dynamic_cast<QLDocument*>(
                Shell().documents()->openUntitledDocumentAndDisplay(true, nullptr).get());
        }
        ASSERT_NE(fDocument, nullptr);
        fWindow = WindowOf(fDocument);
        fView = DrawingViewOf(fDocument);
        ASSERT_NE(fView, nullptr);
        fWindow->show();
        fWindow->activateWindow();
        fView->setFocus();
#ifdef QUILLON_HELP_FOLDER
        Shell().delegate()->setHelpDocumentsFolder(QStringLiteral(QUILLON_HELP_FOLDER));
#endif
        Play({[] {}}, 1);
        QWidget* v = fView;
        auto drag = [&](char letter, QPoint from, QPoint to) {
            std::vector<Step> steps {Letter(v, letter)};
            for (Step& step : Drag(v, from, to, 2))
                steps.push_back(std::move(step));
            Play(std::move(steps), 1);
        };
        if (walk.letter)
            drag(walk.letter, QPoint(120, 120), QPoint(220, 180));
        if (walk.second)
            drag(walk.second, QPoint(260, 200), QPoint(340, 260));
        if (walk.text) {
            const QPoint click(150, 150);
            Play({Letter(v, 't'), Move(v, click), Press(v, click), Release(v, click),
                     UntilEditingText(),
                     [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wq")); },
                     Key(v, Qt::Key_Escape)},
                1);
        }
        if (walk.dimension) {
            auto* controller = dynamic_cast<QLPDocumentWindowController*>(
                fDocument->windowControllers().front().get());
            ASSERT_NE(controller, nullptr);
            controller->documentViewController()->toolsController()->changeTool(540);
            std::vector<Step> steps;
            for (QPoint at : {QPoint(120, 160), QPoint(240, 160), QPoint(180, 120)})
                steps.insert(steps.end(), {Move(v, at), Press(v, at), Release(v, at)});
            Play(std::move(steps), 1);
        }
        fView->setFocus();
        Play({Letter(v, 'v')}, 1);
        const uint64_t expected = (walk.letter ? 1 : 0) + (walk.second ? 1 : 0)
            + (walk.text ? 1 : 0) + (walk.dimension ? 1 : 0);
        Layer* layer = ActiveLayer();
        ASSERT_EQ(Layer::CountShapes(layer), expected) << "the walk's drawing";
        layer->DeselectAll();
        if (!walk.selectNone) {
            for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
                layer->SelectShape(shape, true);
        }
        Pump();
        ASSERT_EQ(layer->GetSelectionCount(), walk.selectNone ? 0u : expected);
    }

    static void Pump() { Settle(); }

    Seen Look()
    {
        // Whatever the last event queued (a repaint, a deferred layout) runs first.
        Play({[] {}}, 1);
        Seen seen;
        seen.documents = Shell().documents()->documents().size();
        seen.undo = fDocument->undoManager()->undoCount();
        seen.redo = fDocument->undoManager()->redoCount();
        seen.edited = fDocument->isDocumentEdited();
        seen.shapes = Layer::CountShapes(ActiveLayer());
        seen.selected = ActiveLayer()->GetSelectionCount();
        seen.modals = int(fModalWindows.size()) + fStrayModals;
        seen.alerts = fAlerts.count();
        seen.openPanels = fFiles.openRequests().size();
        seen.savePanels = fFiles.saveRequests().size();
        seen.prints = fPrints;
        seen.urls = fUrls;
        seen.pasteboard = Pasteboard::general()->changeCount();
        for (QWidget* window : QApplication::topLevelWidgets())
            seen.visibleWindows += window->isVisible() && !window->inherits("QMenu") ? 1 : 0;
        seen.windowState = int(fWindow->windowState());
        seen.tool = fView->currentTool() ? fView->currentTool()->toolId() : -1;
        if (auto* window = dynamic_cast<QLPDocumentWindowController*>(
                fDocument->windowControllers().front().get()))
            if (QLPGuideManager* guides = window->documentViewController()->guideManager())
                seen.guides = guides->guideViews().size();
        QMenuBar* bar = fWindow->menuBar();
        for (QMenu* menu : bar->findChildren<QMenu*>())
            emit menu->aboutToShow();
        for (MenuItem* item : bar->findChildren<MenuItem*>()) {
            seen.menus += item->text().toUtf8();
            seen.menus += item->isEnabled() ? '1' : '0';
            seen.menus += item->isChecked() ? '1' : '0';
        }
        // The window below its tool bar, whose buttons follow the selection on a timer.
        QWidget* content = fWindow->centralWidget() ? fWindow->centralWidget() : fWindow;
        const QImage picture = content->grab().toImage();
        seen.picture = QCryptographicHash::hash(
            QByteArrayView(picture.constBits(), picture.sizeInBytes()), QCryptographicHash::Md5);
        return seen;
    }

    // Chooses the item as its menu would, with a guard that ends any modal loop the scripted
    // runner does not see.
    void Choose(QAction* action, QMenu* popup)
    {
        QTimer guard;
        guard.setInterval(100);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++fStrayModals;
                fStrayNames.append(modal->objectName());
                modal->close();
            }
        });
        guard.start();
        if (popup)
            popup->close();
        action->trigger();
        Pump();
        Play({[] {}}, 1);
        guard.stop();
    }

    // The contextual menu the view shows for a right click where the walk's shapes are.
    QMenu* OpenContextualMenu()
    {
        const QPoint at(170, 150);
        QTest::mouseClick(fView, Qt::RightButton, {}, at);
        Pump();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void WalkItems(const Walk& walk)
    {
        const QString name = QString::fromLatin1(walk.name);
        QList<Item> items;
        if (walk.mainMenu) {
            QMenuBar* bar = fWindow->menuBar();
            const QList<QAction*> menus = bar->actions();
            for (int i = 0; i < menus.size(); ++i)
                if (menus[i]->menu())
                    Collect(menus[i]->menu(), {i}, menus[i]->text(), &items);
        } else {
            QMenu* menu = OpenContextualMenu();
            ASSERT_NE(menu, nullptr) << "no contextual menu";
            Collect(menu, {}, QStringLiteral("(contextual)"), &items);
            menu->close();
            Pump();
        }
        ASSERT_FALSE(items.isEmpty());
        int chosen = 0;
        for (const Item& item : items) {
            SCOPED_TRACE(item.titles.toStdString() + " [" + item.key.toStdString() + "]");
            ASSERT_NO_FATAL_FAILURE(MakeDrawing(walk));
            QMenu* popup = nullptr;
            QAction* action = nullptr;
            if (walk.mainMenu) {
                QMenuBar* bar = fWindow->menuBar();
                QMenu* top = bar->actions().value(item.path.first())->menu();
                action = Resolve(top, item.path.mid(1));
            } else {
                popup = OpenContextualMenu();
                ASSERT_NE(popup, nullptr) << "no contextual menu";
                action = Resolve(popup, item.path);
            }
            if (!action || KeyOf(action) != item.key) {
                ADD_FAILURE() << "the item moved while the walk went on";
                continue;
            }
            const Exception* exception = Find(kExceptions, name, item.key);
            if (Find(kNotChosen, name, item.key)) {
                if (popup)
                    popup->close();
                continue;
            }
            if (!action->isEnabled()) {
                Report(name, item, exception, "disabled");
                if (!exception)
                    ADD_FAILURE() << "disabled, and the walk's table gives no reason";
                if (popup)
                    popup->close();
                continue;
            }
            const Seen before = Look();
            Choose(action, popup);
            const Seen after = Look();
            ++chosen;
            if (before == after) {
                Report(name, item, exception, "changes nothing");
                if (!exception)
                    ADD_FAILURE() << "enabled and changed nothing, and the walk's table gives "
                                     "no reason";
            } else if (exception) {
                ADD_FAILURE() << "the walk's table says \"" << exception->reason
                              << "\", but the item works here (" << before.Differences(after)
                              << "): narrow or remove its line";
            }
        }
        EXPECT_GT(chosen, 0);
        EXPECT_TRUE(fStrayNames.isEmpty()) << "modal loops outside the scripted runner: "
                                           << fStrayNames.join(QStringLiteral(", ")).toStdString();
    }

    // With QUILLON_MENU_WALK_REPORT set, each exception met is printed with what the item did.
    static void Report(
        const QString& walk, const Item& item, const Exception* exception, const char* state)
    {
        if (!exception || !qEnvironmentVariableIsSet("QUILLON_MENU_WALK_REPORT"))
            return;
        qInfo("walk %s | %s | %s | %s | %s", qPrintable(walk), qPrintable(item.key),
            qPrintable(item.titles), state, exception->reason);
    }

    QLDocument* fDocument = nullptr;
    QMainWindow* fWindow = nullptr;
    QLDocumentScreenView* fView = nullptr;
    bool fLaunched = false;
    int fUrls = 0;
    int fStrayModals = 0;
    QStringList fStrayNames;
};

TEST_P(MenuWalkTest, EveryItemWorksOrIsNamedWithItsReason)
{
    const Walk& walk = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeDrawing(walk));
    WalkItems(walk);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWalkTest, ::testing::ValuesIn(kWalks),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

} // namespace
