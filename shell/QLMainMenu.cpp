/*
 * Builds the menu bar from tables of Row values and puts the bundle's name into a few titles.
 * makeMenuBar() passes the tables to AddMenu() and FillRows(), which create the items with their
 * selectors and tags and attach the menus to the action dispatcher. Open Recent and the window
 * list are rebuilt from the shared document controller whenever their menu is about to show. Menus
 * and items are found again by position, tag, action or object name, so the order of the AddMenu()
 * calls and the tags in the tables are part of the contract.
 */
#include "shell/QLMainMenu.h"

#include "app/view/QLDocument.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/WindowTracker.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLMainMenuConstants.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <initializer_list>

namespace {

using M = QLMainMenuConstants;

// One row of a menu: a separator (no title), an item, or a submenu filled by `fill`.
struct Row {
    // Null makes a separator, so an empty {} in a table draws a line.
    const char* title = nullptr;
    const char* action = "";
    QKeySequence shortcut = {};
    qint64 tag = 0;
    // Runs once, while the bar is being built. A menu whose content changes later connects to
    // aboutToShow from its fill function.
    void (*fill)(QMenu*) = nullptr;
    // A second shortcut, for keys the first one is typed differently on some keyboards.
    QKeySequence alternate = {};
};

// The keys of the program's own shortcut list; fixed here rather than taken from the desktop's
// key bindings, which leave some of them out.
QKeySequence Keys(const char* keys)
{
    return QKeySequence(QString::fromLatin1(keys));
}

// Needs a row with a title; FillRows() takes the separators out first. The menu becomes the item's
// parent and so deletes it.
MenuItem* AddItem(QMenu* menu, const Row& row)
{
    // translate() reads the title as UTF-8, which the ellipses and degree signs in the tables
    // need; the selectors are plain Latin-1.
    auto* item = new MenuItem(QCoreApplication::translate("QLMainMenu", row.title),
        QString::fromLatin1(row.action), menu);
    // The first key of the pair is the one the menu displays. Zoom In shows Ctrl++ and also
    // answers to Ctrl+=.
    if (row.alternate.isEmpty())
        item->setShortcut(row.shortcut);
    else
        item->setShortcuts({row.shortcut, row.alternate});
    item->setTag(row.tag);
    // The tag is kept twice, so that code holding just a QAction can read it from data() without a
    // cast to MenuItem.
    item->setData(row.tag);
    menu->addAction(item);
    return item;
}

QMenu* AddMenu(QMenuBar* bar, const char* title, std::initializer_list<Row> rows);

void FillRows(QMenu* menu, std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        if (!row.title) {
            menu->addSeparator();
            continue;
        }
        MenuItem* item = AddItem(menu, row);
        if (row.fill) {
            // The title is taken from the item because it is already translated there. The parent
            // menu owns the submenu, which also lets findChildren() reach its items from the bar.
            auto* submenu = new QMenu(item->text(), menu);
            row.fill(submenu);
            item->setMenu(submenu);
            // AddMenu() attaches just the top-level menu, so a submenu has to be attached here.
            AppKitServices::actionDispatcher().attachMenu(submenu);
        }
    }
}

// A menu's position is the number of menus added before it: File is added second and sits at
// position 1.
QMenu* AddMenu(QMenuBar* bar, const char* title, std::initializer_list<Row> rows)
{
    auto* menu = new QMenu(QCoreApplication::translate("QLMainMenu", title), bar);
    FillRows(menu, rows);
    bar->addMenu(menu);
    AppKitServices::actionDispatcher().attachMenu(menu);
    return menu;
}

// The recent documents, listed as the menu opens; a long name is shortened in its middle
// (its start and its ending are what tell drawings apart), the whole path in its tooltip.
void FillRecent(QMenu* menu)
{
    // QMenu hides the tooltips of its actions unless told otherwise, and the full path is shown
    // nowhere else.
    menu->setToolTipsVisible(true);
    // Made once and kept through each rebuild. It is the fixed point in front of which the entries
    // are inserted.
    auto* clear = new MenuItem(QCoreApplication::translate("QLMainMenu", "Clear Menu"),
        QStringLiteral("clearRecentDocuments:"), menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, clear] {
        // actions() returns a copy of the list, so removing entries inside the loop does not
        // disturb it. deleteLater() puts the deletion off until control is back in the event loop.
        for (QAction* action : menu->actions()) {
            if (action != clear)
                menu->removeAction(action), action->deleteLater();
        }
        PlatformDocumentController* documents = PlatformDocumentController::shared();
        // Without a controller the list is empty and Clear Menu stands alone.
        const QList<QUrl> urls = documents ? documents->recentDocumentURLs() : QList<QUrl>();
        // Measured in the menu's own font, because the limit on a title is a width in pixels and
        // not a number of characters.
        const QFontMetrics metrics(menu->font());
        for (const QUrl& url : urls) {
            auto* open = new QAction(metrics.elidedText(QFileInfo(url.toLocalFile()).fileName(),
                                         Qt::ElideMiddle, QLMainMenu::kLongestRecentTitle),
                menu);
            open->setToolTip(url.toLocalFile());
            // The URL is captured by value, since the list it comes from is gone by the time the
            // user clicks.
            QObject::connect(open, &QAction::triggered, open, [url] {
                // Fetched again at the click rather than kept from the rebuild, so no old pointer
                // is used.
                PlatformDocumentController* controller = PlatformDocumentController::shared();
                if (!controller)
                    return;
                controller->openDocumentWithContentsOfURL(url, true,
                    [](std::shared_ptr<PlatformDocument>, bool, const PlatformDocumentError& e) {
                        // The completion may run later than the click, so the controller is looked
                        // up once more before the error goes to it.
                        if (!e.isNull() && PlatformDocumentController::shared())
                            PlatformDocumentController::shared()->presentError(e);
                    });
            });
            // Inserting each entry just before Clear Menu keeps the controller's order: files A
            // and B give A, B, a separator, Clear Menu.
            menu->insertAction(clear, open);
        }
        if (!urls.isEmpty())
            menu->insertSeparator(clear);
    });
    menu->addAction(clear);
}

void FillExport(QMenu* menu)
{
    FillRows(menu, {{"PDF…", "onExportPDF:"}, {"Image…", "onExportImage:"}});
}

void FillGrid(QMenu* menu)
{
    // The document window lists its grid steps here.
    menu->setObjectName(QStringLiteral("setGridMenu"));
}

// The grid's look: tag 0 dots, 1 lines; the drawing's type is checked.
void FillGridType(QMenu* menu)
{
    menu->setObjectName(QStringLiteral("gridTypeMenu"));
    FillRows(menu, {{"Dots", "changeGridType:", {}, 0}, {"Lines", "changeGridType:", {}, 1}});
}

void FillAngleSnap(QMenu* menu)
{
    menu->setObjectName(QStringLiteral("degreeAngleSnapMenu"));
    // The tag is the angle in degrees, with 0 for none. Custom… has -1, which is no angle, and
    // therefore a selector of its own.
    FillRows(menu,
        {{"None", "setAngleSnap:", {}, 0}, {"15°", "setAngleSnap:", {}, 15},
            {"30°", "setAngleSnap:", {}, 30}, {"45°", "setAngleSnap:", {}, 45},
            {"90°", "setAngleSnap:", {}, 90}, {"Custom…", "setCustomAngleSnap:", {}, -1}});
}

// The alignment tools: each waits for a click on the reference object.
void FillAlign(QMenu* menu)
{
    // The six rows send the same action, so the tag alone tells which alignment was chosen. Two
    // rows with equal tags could not be told apart.
    FillRows(menu,
        {{"Left Edges", "changeTool:", {}, 1000}, {"Right Edges", "changeTool:", {}, 1001},
            {"Top Edges", "changeTool:", {}, 1002}, {"Bottom Edges", "changeTool:", {}, 1003},
            {"Vertical Centers", "changeTool:", {}, 1004},
            {"Horizontal Centers", "changeTool:", {}, 1005}});
}

void FillDistribute(QMenu* menu)
{
    // The tags run on from the alignment tools, 1006 to 1009. Distribute on Line has its own
    // selector and needs no tag.
    FillRows(menu,
        {{"Horizontally by Centers", "distribute_pal:", {}, 1006},
            {"Vertically by Centers", "distribute_pal:", {}, 1007},
            {"Horizontally by Datum Points", "distribute_pal:", {}, 1008},
            {"Vertically by Datum Points", "distribute_pal:", {}, 1009}, {},
            {"Distribute on Line", "distributeOnLine:"}});
}

void FillDimensions(QMenu* menu)
{
    // As with the alignment tools, the tag picks the tool: 540 for Horizontal up to 547 for
    // Angular.
    FillRows(menu,
        {{"Horizontal", "changeTool:", {}, 540}, {"Vertical", "changeTool:", {}, 541},
            {"Aligned", "changeTool:", {}, 542}, {"Perpendicular", "changeTool:", {}, 543},
            {"Diameter", "changeTool:", {}, 544}, {"Radius", "changeTool:", {}, 545},
            {"Center Mark", "changeTool:", {}, 546}, {"Angular", "changeTool:", {}, 547}});
}

// One checkable entry per open drawing window below the fixed items, listed as the menu opens:
// the key window is checked, and choosing an entry brings its window to the front.
void FillWindowList(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* action : menu->actions()) {
            // The mark separates listed windows from fixed items: Library has no such property and
            // stays, while the separator made below carries it and is removed with the entries.
            if (action->property(QLMainMenu::kWindowListProperty).toBool())
                menu->removeAction(action), action->deleteLater();
        }
        PlatformDocumentController* documents = PlatformDocumentController::shared();
        // Tested after the removal, so without a controller no old entries are left behind.
        if (!documents)
            return;
        const WindowTracker& tracker = AppKitServices::windowTracker();
        QWidget* key = tracker.keyWindow();
        // When no window is key, or the key window cannot be main, the main window gets the check
        // mark instead.
        if (!key || !tracker.traits(key).canBecomeMain)
            key = tracker.mainWindow();
        bool first = true;
        for (const auto& document : documents->documents()) {
            for (const auto& controller : document->windowControllers()) {
                QPointer<QWidget> window = controller ? controller->window() : nullptr;
                if (!window)
                    continue;
                // The separator waits for the first window found, so with none open the menu does
                // not end in a stray line.
                if (first) {
                    menu->addSeparator()->setProperty(QLMainMenu::kWindowListProperty, true);
                    first = false;
                }
                QString title = window->windowTitle();
                // Qt replaces "[*]" in a title bar with the mark for unsaved changes, but a menu
                // would show the characters themselves: "Plan[*]" is listed as "Plan".
                title.replace(QLatin1String("[*]"), QString());
                auto* entry = new QAction(title, menu);
                entry->setProperty(QLMainMenu::kWindowListProperty, true);
                entry->setCheckable(true);
                // Choosing an entry also toggles its check mark, which may then be wrong until the
                // next rebuild sets it from the key window.
                entry->setChecked(window.data() == key);
                QObject::connect(entry, &QAction::triggered, entry, [window] {
                    // The window can close while the menu is open; the captured QPointer is then
                    // null.
                    if (!window)
                        return;
                    // raise() does not bring back a minimized window, so its state is restored
                    // first.
                    if (window->isMinimized())
                        window->showNormal();
                    window->raise();
                    window->activateWindow();
                    AppKitServices::windowTracker().makeKeyWindow(window);
                });
                menu->addAction(entry);
            }
        }
    });
}

} // namespace

QMenuBar* QLMainMenu::makeMenuBar()
{
    // Has no parent; the caller takes it over.
    auto* bar = new QMenuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    // About, Hide and Quit are plain titles that remain when the bundle gives no name; otherwise
    // setUpMainMenu() replaces them by way of their tags.
    AddMenu(bar, "Quillon",
        {{"About", "showAboutWindow:", {}, M::aboutMenuItemTag}, {},
            {"Preferences…", "showPreferences:", Keys("Ctrl+,")}, {},
            {"Hide", "hide:", QKeySequence(QStringLiteral("Ctrl+H")),
                M::hideApplicationMenuItemTag},
            {}, {"Quit", "terminate:", Keys("Ctrl+Q"), M::quitApplicationMenuItemTag}});
    // Print… and Print Active Layer… send the same printDocument: action, and the tag on the
    // second tells them apart. Open Recent and Export have an empty action because they just open
    // their submenus.
    AddMenu(bar, "File",
        {{"New", "newDocument:", Keys("Ctrl+N")},
            {"New from Template…",
                "showTemplateChooser:", QKeySequence(QStringLiteral("Ctrl+Shift+N"))},
            {"Open…", "openDocument:", Keys("Ctrl+O")}, {"Open Recent", "", {}, 0, FillRecent}, {},
            {"Close", "performClose:", Keys("Ctrl+W")}, {"Save", "saveDocument:", Keys("Ctrl+S")},
            {"Save As…", "saveDocumentAs:", Keys("Ctrl+Shift+S")}, {"Save To…", "saveDocumentTo:"},
            {"Revert to Saved", "revertDocumentToSaved:"}, {"Save as Template…", "saveAsTemplate:"},
            {}, {"Import Image…", "onImportImage:"},
            {"Export", "", {}, M::exportMenuItemTag, FillExport}, {},
            {"Document Set-up…", "onDocConfig:"}, {"Drawing Size…", "onDrawingSize:"},
            {"Page Setup…", "runPageLayout:", Keys("Ctrl+Shift+P")},
            {"Print…", "printDocument:", Keys("Ctrl+P")},
            {"Print Active Layer…", "printDocument:", {}, printSpecialMenuItemTag},
            {"Include Background Color when Printing", "onIncludeBackGroundWhenPrinting:"}});
    AddMenu(bar, "Edit",
        {{"Undo", "undo:", Keys("Ctrl+Z")}, {"Redo", "redo:", Keys("Ctrl+Shift+Z")}, {},
            {"Cut", "cut:", Keys("Ctrl+X")}, {"Copy", "copy:", Keys("Ctrl+C")},
            {"Paste", "paste:", Keys("Ctrl+V")}, {"Paste Unscaled", "pasteUnscaled:"},
            {"Paste Repeatedly", "pasteRepeatedly:"},
            {"Duplicate", "duplicate:", QKeySequence(QStringLiteral("Ctrl+D")),
                M::duplicationMenuItemTag},
            {"Duplicate in Place", "duplicateWithoutOffset:"},
            {"Duplicate Unlocked Shapes", "duplicateUnlocked:"},
            {"Duplicate Unlocked Shapes in Place", "duplicateUnlockedWithoutOffset:"},
            {"Delete", "delete:", QKeySequence::Delete},
            {"Select All", "selectAll:", Keys("Ctrl+A")}, {},
            {"Edit Object Info…", "onEditObjectInfo:"}});
    // Underline takes the platform's standard key from Qt, as Delete and Manual do in their menus,
    // so these three can differ between desktops.
    AddMenu(bar, "Text",
        {{"Show Fonts…", "orderFrontFontPanel:", Keys("Ctrl+T")}, {},
            {"Underline", "underline:", QKeySequence::Underline}, {},
            {"Upper Case", "uppercaseText:"}, {"Lower Case", "lowercaseText:"},
            {"Capitalize", "capitalizeText:"}, {}, {"Align Left", "alignTextLeft:"},
            {"Align Center", "alignTextCenter:"}, {"Align Right", "alignTextRight:"},
            {"Align Top", "alignTop:"}, {"Align Middle", "alignMiddle:"},
            {"Align Bottom", "alignBottom:"}, {}, {"Flip Text", "flipText:"},
            {"Select All Text", "selectAllText:"}, {}, {"Hide Text", "toggleText:"},
            {"Hide Text On Active Layer", "toggleTextOnActiveLayer:"},
            {"Highlight Clipped Text", "toggleHighlightClippedText:"}, {},
            {"Check Spelling", "checkSpelling:"}, {"Create Outlines", "createTextOutlines:"}});
    // Row is filled by position, so Zoom In has to spell out tag 0 and a null fill to reach its
    // second shortcut.
    AddMenu(bar, "View",
        {{"Zoom In", "zoomIn:", Keys("Ctrl++"), 0, nullptr, Keys("Ctrl+=")},
            {"Zoom Out", "zoomOut:", Keys("Ctrl+-")}, {"Home View", "onHomeView:"},
            {"Previous Zoom", "restorePreviousZoom:"}, {}, {"Show Grid", "showHideGridLines:"},
            {"Grid Type", "", {}, 0, FillGridType}, {"Show Page Breaks", "showHidePageBreaks:"},
            {"Show Guides", "onToogleShowGuides:"}, {"Show Rulers", "onRulers:"},
            {"Scale Rulers", "onScaleRulers:"}, {"Standard Rulers", "onStandardRulers:"},
            {"Cross Cursor", "crossCursor:"}, {"Cursor Position", "showHideCursorPosition:"},
            {"Show Size", "showSize:"}, {"Interface Colors…", "interfaceColors:"}, {},
            {"Delete View", "deleteView:", {}, M::DeleteViewMenuItemTag},
            {"Delete All Views", "deleteAllViews:", {}, M::DeleteAllViewsMenuItemTag}});
    // The separator above the saved views carries its tag.
    if (QMenu* view = menuAt(bar, M::ViewMenuNumber)) {
        QAction* separator = view->addSeparator();
        // This is a plain QAction and not a MenuItem, so the tag fits just in data() and
        // itemWithTag() does not find it.
        separator->setData(M::SeparatorMenuItemTag);
    }
    AddMenu(bar, "Options",
        {{"Snap to Objects", "toggleSnapToObjects:"}, {"Snap to Guides", "toggleSnapToGuides:"},
            {"Smart Snap", "toggleSmartSnap:"}, {}, {"Edit Datum", "onDatum:"},
            {"Rotate Options…", "doRotateOptions:"}});
    // Rotate… sends the same doRotateOptions: as Rotate Options… in the Options menu, so
    // itemWithAction() gives one of the two.
    AddMenu(bar, "Arrange",
        {{"Bring to Front", "bringToFront:"}, {"Send to Back", "sendToBack:"},
            {"Move Forward", "moveForwardOne:"}, {"Move Back", "moveBackOne:"}, {},
            {"Group", "group:", QKeySequence(QStringLiteral("Ctrl+G"))},
            {"Ungroup", "ungroup:", QKeySequence(QStringLiteral("Ctrl+Shift+G"))},
            {"Lock", "lock:", QKeySequence(QStringLiteral("Ctrl+L"))}, {"Unlock", "unlock:"}, {},
            {"Rotate", "onRotate:"}, {"Rotate…", "doRotateOptions:"},
            {"Rotate to Zero", "doRotate2Zero:"}, {"Rotate 90° Left", "doRotate90Left:"},
            {"Rotate 90° Right", "doRotate90Right:"}, {"Flip Horizontal", "flip_Horizontal:"},
            {"Flip Vertical", "flip_Vertical:"}, {"Move…", "move:"},
            {"Expand or Contract…", "expandContract:"}, {}, {"Smooth", "smooth:"},
            {"Unsmooth", "unsmooth:"}, {}, {"Align", "", {}, 0, FillAlign},
            {"Distribute", "", {}, 0, FillDistribute}});
    AddMenu(bar, "Layout",
        {{"Add Guide…", "onAddGuidebyPosition:"}, {"Set Grid", "", {}, 0, FillGrid},
            {"Angle Snap", "", {}, 0, FillAngleSnap}, {},
            {"Add Horizontal Guide", "onAddHorizontalGuide:"},
            {"Add Vertical Guide", "onAddVerticalGuide:"}, {}, {"Measure", "changeTool:", {}, 53},
            {"Dimensions", "", {}, 0, FillDimensions}});
    // The empty row at the end draws the line above the palette items that are added below.
    QMenu* palettes = AddMenu(bar, "Palettes",
        {{"Hide Panels", "showHidePalettes:"}, {}, {"Show Tools Panel", "showHideLeftPalettes:"},
            {"Show Inspectors", "showHideRightPalettes:"},
            {"Display All Panels", "displayAllPalettes:"},
            {"Switch to Palettes", "onSwitchPalettes:"}, {}});
    // One item per palette, named by the palette's identifier.
    for (const char* identifier :
        {"Drafting Tools", "Dimension Tools", "Properties", "Layers", "Swatches"}) {
        MenuItem* item = AddItem(palettes, {identifier, "onTogglePalette:"});
        // The items share one action and tag 0, so the identifier is what tells them apart. It
        // stays untranslated, unlike the title made from the same text.
        item->setIdentifier(QString::fromLatin1(identifier));
    }
    QMenu* windows = AddMenu(bar, "Window",
        {{"Library", "toggleLibrary:", QKeySequence(QStringLiteral("Ctrl+Shift+L"))}});
    windows->setObjectName(QStringLiteral("windowMenu"));
    // Called directly and not through a row's fill, because the entries go into the Window menu
    // itself and not into a submenu.
    FillWindowList(windows);
    AddMenu(bar, "Help",
        {{"Manual", "showManual:", QKeySequence::HelpContents, M::productManualMenuItemTag},
            {"Keyboard Shortcuts", "showKeyboardShortcuts:"},
            {"Online Support", "showOnlineSupport:"}, {},
            {"Welcome to Quillon", "showWelcomeToQuillon:"}, {"What's New", "showWhatsNew:"}});
    // Has to come last: it looks items up by menu position and tag, and would skip those not yet
    // added.
    setUpMainMenu(bar, Bundle::mainBundle());
    return bar;
}

QMenu* QLMainMenu::menuAt(QMenuBar* bar, int position)
{
    if (!bar)
        return nullptr;
    const QList<QAction*> actions = bar->actions();
    // Positions count from 0. A negative or too large one gives null, and so does a top-level
    // action that has no menu.
    if (position < 0 || position >= actions.size())
        return nullptr;
    return actions[position]->menu();
}

MenuItem* QLMainMenu::itemWithTag(QMenu* menu, qint64 tag)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        // Submenus are not searched, and plain actions such as separators fail the cast. Untagged
        // rows have tag 0, so asking for 0 returns the first of them.
        if (auto* item = qobject_cast<MenuItem*>(action); item && item->tag() == tag)
            return item;
    }
    return nullptr;
}

MenuItem* QLMainMenu::itemWithAction(QMenuBar* bar, const QString& action)
{
    if (!bar)
        return nullptr;
    // The search follows object parents: submenus belong to their menus and menus to the bar. An
    // item created under another parent would not be found.
    const QList<MenuItem*> items = bar->findChildren<MenuItem*>();
    for (MenuItem* item : items) {
        if (item->action() == action)
            return item;
    }
    return nullptr;
}

void QLMainMenu::setUpMainMenu(QMenuBar* bar, const Bundle& bundle)
{
    const QVariant value = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleName"));
    // toString() would turn a number into text as well, so the stored type is tested before the
    // conversion.
    if (value.metaType().id() != QMetaType::QString)
        return;
    const QString name = value.toString();
    auto format = [&bundle, &name](const char* key) {
        // Both placeholders are replaced, so "About %@" and "About %1" each give "About Quillon"
        // for the name Quillon.
        QString text = bundle.localizedString(QString::fromUtf8(key));
        // The tables write the name's place as %1.
        return text.replace(QLatin1String("%@"), name).replace(QLatin1String("%1"), name);
    };
    // A position without a menu gives null, which itemWithTag() accepts, so the lookups below need
    // no test of their own.
    QMenu* app = menuAt(bar, M::AppMenuNumber);
    if (MenuItem* item = itemWithTag(app, M::aboutMenuItemTag))
        item->setTitle(format("About %@"));
    if (MenuItem* item = itemWithTag(app, M::hideApplicationMenuItemTag))
        item->setTitle(format("Hide %@"));
    if (MenuItem* item = itemWithTag(app, M::quitApplicationMenuItemTag))
        item->setTitle(format("Quit %@"));
    if (MenuItem* item = itemWithTag(menuAt(bar, M::HelpMenuNumber), M::productManualMenuItemTag))
        item->setTitle(format("%@ Manual"));
}
