/*
 * Starts the drawing application and runs its event loop. Names and command-line options are
 * settled first, then the install and register calls put tools, dialogs, printing and export in
 * place, and only after that is a document opened, because windows pick up these services as they
 * are made. Paths on the command line become documents; without them an untitled one is opened.
 * The windows that exist by then receive a menu bar whose items carry action names instead of
 * direct callbacks. The process returns 1 if no document is open when the loop would begin.
 */
#include "app/tools/ToolsControllerFactory.h"
#include "app/tools/creation/QLLineTool.h"
#include "app/tools/editing/QLArrowTool.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/ScreenResolution.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/ModifierKeysQuery.h"
#include "engine/document/NewDocumentPreferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/actions/GroupCommands.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/WindowTracker.h"
#include "ui/dialogs/DocumentExportCommands.h"
#include "ui/print/QLDocumentPrintOperation.h"
#include "ui/dialogs/QLPCreateLineWindowController.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// One entry of a menu. A null title stands for a separator, and then the action and shortcut are
// not read.
struct MenuRow {
    const char* title;
    const char* action;
    QKeySequence shortcut;
};

// A menu of items that send their actions along the responder chain.
QMenu* AddMenu(QMenuBar* bar, const QString& title, std::initializer_list<MenuRow> rows)
{
    QMenu* menu = bar->addMenu(title);
    for (const MenuRow& row : rows) {
        if (!row.title) {
            menu->addSeparator();
            continue;
        }
        // Titles are decoded as UTF-8 because some contain a non-ASCII ellipsis, as in "Open…";
        // action names are plain ASCII, so Latin-1 is enough. The menu is the parent and deletes
        // the item with itself.
        auto* item = new MenuItem(QString::fromUtf8(row.title), QString::fromLatin1(row.action), menu);
        item->setShortcut(row.shortcut);
        menu->addAction(item);
    }
    AppKitServices::actionDispatcher().attachMenu(menu);
    return menu;
}

// The File, Edit and View menus until the application shell builds the real one.
QMenuBar* BuildMinimalMenuBar()
{
    // The bar has no parent here. QMainWindow::setMenuBar takes ownership of it, so a bar belongs
    // to one window and must be built anew for the next.
    auto* bar = new QMenuBar();
    AddMenu(bar, QObject::tr("File"),
        {{"New", "newDocument:", QKeySequence::New}, {"Open…", "openDocument:", QKeySequence::Open},
            {nullptr, "", {}}, {"Close", "performClose:", QKeySequence::Close},
            {"Save", "saveDocument:", QKeySequence::Save},
            {"Save As…", "saveDocumentAs:", QKeySequence::SaveAs},
            {"Revert to Saved", "revertDocumentToSaved:", {}}});
    AddMenu(bar, QObject::tr("Edit"),
        {{"Undo", "undo:", QKeySequence::Undo}, {"Redo", "redo:", QKeySequence::Redo},
            {nullptr, "", {}}, {"Cut", "cut:", QKeySequence::Cut},
            {"Copy", "copy:", QKeySequence::Copy}, {"Paste", "paste:", QKeySequence::Paste},
            {"Delete", "delete:", {}}, {"Select All", "selectAll:", QKeySequence::SelectAll}});
    AddMenu(bar, QObject::tr("View"),
        {{"Zoom In", "zoomIn:", QKeySequence::ZoomIn}, {"Zoom Out", "zoomOut:", QKeySequence::ZoomOut},
            {"Home View", "onHomeView:", {}}, {nullptr, "", {}},
            {"Show Grid", "showHideGridLines:", {}}, {"Show Page Breaks", "showHidePageBreaks:", {}},
            {"Show Rulers", "onRulers:", {}}, {"Cross Cursor", "crossCursor:", {}}});
    return bar;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The names and version are set before the parser runs, since the text printed for --version
    // is made from them.
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setOrganizationName(QStringLiteral("Harbrook"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillon, technical drawing"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Drawings to open."),
                                 QStringLiteral("[files...]"));
    // process() ends the program itself for --help, --version or an unknown option, so nothing
    // below runs in those cases.
    parser.process(app);
    // Every document is viewed through the window's frame.
    DocumentFrame::InstallFactory();
    // These hooks have to be in place before the first document is opened further down. The tools
    // controller factory, for instance, serves only windows created after it is installed.
    QLDocumentPrintOperation::install();
    InstallDocumentExportCommands();
    InstallPolygonEditingHooks();
    InstallWindowToolsController();
    InstallGroupEditingHooks();
    InstallTextLayerServices();
    RegisterLineTool();
    RegisterArrowTool();
    RegisterCreateShapeDialogs();
    // New documents take their settings from the preferences record; the Option key that
    // resets them is read from the keyboard here, where the engine cannot look.
    SetModifierFlagsQuery(
        [] { return uint64_t(AppKitServices::modifierKeys().currentModifierFlags()); });
    // Static because its address is handed over on the next line and has to stay valid after this
    // statement, for as long as documents ask for settings.
    static NewDocumentPreferences preferences(&GetPreferences);
    SetDocumentPreferences(&preferences);
    InitScreenResolutionUnits(AppKitServices::screens());

    AppKitServices::windowTracker().followQt();
    PlatformDocumentController documents;
    // The type argument is ignored, so whatever kind is requested the result is a QLDocument.
    documents.setDocumentFactory([](const QString&) -> std::shared_ptr<PlatformDocument> {
        return QLDocument::make();
    });
    // The dispatcher is given the address of a local. It stays valid while events are handled
    // because documents lives in main until exec() has returned.
    AppKitServices::actionDispatcher().addApplicationResponder(&documents);

    // The paths are worked out from the complete argument list and the current directory, not from
    // the parser's positional arguments.
    const QStringList paths
        = PlatformDocumentController::documentPathsFromArguments(app.arguments(), QDir::currentPath());
    if (paths.isEmpty()) {
        PlatformDocumentError error;
        if (!documents.openUntitledDocumentAndDisplay(true, &error))
            documents.presentError(error);
    }
    for (const QString& path : paths) {
        // An error is presented from the callback and does not leave the loop, so with three paths
        // a failure on the second still lets the third be tried.
        documents.openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
            [&documents](std::shared_ptr<PlatformDocument>, bool, const PlatformDocumentError& e) {
                if (!e.isNull())
                    documents.presentError(e);
            });
    }
    // Each document window shows the menus.
    for (const auto& document : documents.documents()) {
        for (const auto& controller : document->windowControllers()) {
            // Windows that are not a QMainWindow give null from the cast and are passed over, as
            // they have no menu bar slot.
            if (auto* window = qobject_cast<QMainWindow*>(controller->window()))
                window->setMenuBar(BuildMinimalMenuBar());
        }
    }
    // With no document there would be no document window to work in, so the program ends with a
    // failure code and never enters the event loop.
    if (documents.documents().empty())
        return 1;
    return app.exec();
}
