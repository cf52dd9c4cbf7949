/*
 * Puts the running program together and turns its command line into a launch request. The
 * constructor links the document controller, the delegate and the second-launch channel, so that
 * paths from a later launch reach the delegate. installServices fills process-wide hooks and
 * registries and uses no state of a particular shell. parseArguments builds the LaunchRequest that
 * launch then splits into files to open or files to print. The outcome of printing comes back
 * through the delegate's reply handler and is kept in m_printStatus.
 */
#include "shell/QuillonShell.h"
#include "shell/ArrangeCommandEntries.h"

#include "shell/AlertPresenterBridge.h"
#include "shell/QLDocumentController.h"
#include "shell/QLMainMenu.h"
#include "shell/QLPAppDelegate.h"
#include "shell/QLPApplication.h"
#include "shell/QLPLaunchChannel.h"
#include "shell/TemplateCatalogue.h"
#include "shell/TextServices.h"
#include "shell/TextDimensionCommandEntries.h"
#include "app/tools/QLShowSizePaletteGuideReadout.h"
#include "app/tools/ToolsControllerFactory.h"
#include "app/tools/creation/QLLineTool.h"
#include "app/tools/creation/QLMarkersTool.h"
#include "app/tools/creation/ShapeCreationTools.h"
#include "app/tools/editing/EditingTools.h"
#include "app/tools/editing/QLArrowTool.h"
#include "app/view/DocumentFrame.h"
#include "app/view/PasteboardOperations.h"
#include "app/view/QLCursorPositionViewController.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPContextualMenuManager.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/actions/GroupCommands.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/document/BuiltInPatterns.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/ModifierKeysQuery.h"
#include "engine/document/NewDocumentPreferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/WindowTracker.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/dialogs/DocumentExportCommands.h"
#include "ui/dialogs/DocumentSetupDialogs.h"
#include "ui/dialogs/QLAddGuideWindowController.h"
#include "ui/dialogs/QLCustomAngleSnapController.h"
#include "ui/dialogs/QLExpandContractWindowController.h"
#include "ui/dialogs/QLEditObjectInfoWindowController.h"
#include "ui/dialogs/QLMeasureWindowController.h"
#include "ui/dialogs/QLTemplateChooserWindowController.h"
#include "ui/dialogs/QLWelcomeWindowController.h"
#include "ui/dialogs/QLMoveWindowController.h"
#include "ui/dialogs/QLRotationWindowController.h"
#include "ui/dialogs/QLSaveAsTemplateWindowController.h"
#include "ui/dialogs/QLPCreateLineWindowController.h"
#include "shell/MenuCommandEntries.h"
#include "ui/dialogs/ShapeSizeDialogs.h"
#include "ui/library/QLPLibraryPanelController.h"
#include "ui/panels/QLLeftPanelViewController.h"
#include "ui/panels/QLPAlignmentPanelViewController.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/print/QLDocumentPreviewProvider.h"
#include "ui/panels/QLPResizePanelViewController.h"
#include "ui/panels/QLPPanelLayersViewController.h"
#include "ui/panels/QLTextPanelViewController.h"
#include "ui/panels/QLPEditObjectInfoViewController.h"
#include "ui/panels/QLPImageResizeViewController.h"
#include "ui/panels/QLPEditObjectNameViewController.h"
#include "ui/panels/QLPTabHolderViewController.h"
#include "ui/panels/QLParallelLinePropertiesViewController.h"
#include "ui/panels/QLPropertiesPanelViewController.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"
#include "ui/panels/QLRegularPolygonPropertiesViewController.h"
#include "ui/panels/QLDimensionToolPropertiesViewController.h"
#include "ui/panels/QLToolOptionsPanelBackgroundView.h"
#include "ui/panels/patterns/QLEditPatternWindowController.h"
#include "ui/panels/attributes/QLPBorderPositionViewController.h"
#include "ui/panels/attributes/QLPPanelSwatchesViewController.h"
#include "ui/panels/attributes/QLPPropertiesColorsLinesController.h"
#include "ui/print/QLDocumentPrintOperation.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

// The class declares m_documents before m_delegate, so the controller exists when its raw pointer
// goes to the delegate, and it is destroyed after the delegate. Reordering the fields would break
// both.
QuillonShell::QuillonShell()
    : m_documents(std::make_unique<QLDocumentController>())
    , m_delegate(std::make_unique<QLPAppDelegate>(m_documents.get()))
    , m_channel(std::make_unique<QLPLaunchChannel>())
{
    // The type string is ignored: whatever kind is asked for, the controller gets a QLDocument.
    m_documents->setDocumentFactory(
        [](const QString&) -> std::shared_ptr<PlatformDocument> { return QLDocument::make(); });
    // The dispatcher gets raw pointers and the shell keeps ownership, so each responder added here
    // has to be removed again in the destructor.
    ActionDispatcher& dispatcher = AppKitServices::actionDispatcher();
    dispatcher.addApplicationResponder(m_delegate.get());
    dispatcher.addApplicationResponder(m_documents.get());
    m_delegate->setReplyHandler([this](QLPAppDelegate::Reply reply) {
        // A failure sticks. The status changes only while it is -1 (no answer yet) or 0 (success
        // so far), so the replies success, failure, success take it from -1 to 0, then 1, and
        // leave it at 1.
        if (m_printStatus == 0 || m_printStatus == -1)
            m_printStatus = reply == QLPAppDelegate::Reply::Success ? 0 : 1;
    });
    // The visibility test runs when the paths arrive, not when the connection is made, so the
    // delegate learns the state of the windows at that moment. An empty list is passed on too, as
    // it is the reopen request. The delegate is the context object, so the connection ends with
    // it.
    QObject::connect(m_channel.get(), &QLPLaunchChannel::pathsReceived, m_delegate.get(),
        [this](
            const QStringList& paths) { m_delegate->handleHandover(paths, hasVisibleWindows()); });
}

// The body runs before the members are destroyed, so both responders leave the dispatcher while
// they are still alive.
QuillonShell::~QuillonShell()
{
    ActionDispatcher& dispatcher = AppKitServices::actionDispatcher();
    dispatcher.removeApplicationResponder(m_delegate.get());
    dispatcher.removeApplicationResponder(m_documents.get());
}

namespace {

// The options Qt's application object takes for itself; the first ones take a value.
const char* const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowtitle", "qwindowicon", "display", "geometry", "style",
    "stylesheet", "session", "name", "title", "visual", "ncols", "cmap", "fn", "font", "bg",
    "background", "fg", "foreground", "btn", "button", "im", "inputstyle"};
// These take no separate value, so the argument after one of them is examined on its own.
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync",
    "testability", "qmljsdebugger"};

// 2 for a Qt option that takes the next argument as its value, 1 for another Qt option, 0
// for none.
int QtOptionKind(const QString& argument)
{
    // One or two leading dashes are accepted, so "-style" and "--style" both become "style". The
    // caller passes only arguments that start with a dash and are longer than one character.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    // A value joined with "=" is already part of the argument. "-style=fusion" is cut to "style"
    // and gives 1, so nothing more is skipped, while "-style" alone gives 2 and the next argument
    // is its value.
    const bool valued = equals >= 0;
    name.truncate(valued ? equals : name.size());
    for (const char* option : kQtValueOptions)
        if (name == QLatin1String(option))
            return valued ? 1 : 2;
    for (const char* option : kQtFlagOptions)
        if (name == QLatin1String(option))
            return 1;
    // The comparison is exact and case-sensitive, so "-Style" ends here and is reported as unknown
    // by the caller.
    return 0;
}

} // namespace

// Walks the arguments once, turning the program's own options into flags, dropping Qt's, and
// collecting what is left in rest, from which the document controller works out the paths.
LaunchRequest QuillonShell::parseArguments(
    const QStringList& arguments, const QString& workingDirectory)
{
    LaunchRequest request;
    // The program name stays in front, so rest has the same shape as a full argument list.
    // value(0) gives an empty string for an empty list instead of reading out of range.
    QStringList rest {arguments.value(0)};
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is too short to be an option and "--" is excluded here, so both fall through
        // to the last branch and land in rest. After "--" has been seen nothing counts as an
        // option.
        const bool option = options && argument.size() > 1 && argument.startsWith(u'-')
            && argument != QLatin1String("--");
        if (option && argument != QLatin1String("--print") && argument != QLatin1String("--help")
            && argument != QLatin1String("-h") && argument != QLatin1String("--version")
            && argument != QLatin1String("-v")) {
            // Kind 2 moves i on to the value and the loop's own step moves past it. With "app
            // -platform offscreen a.qp70", i goes from 1 to 2 and then 3, so "offscreen" is not
            // taken for a file. When such an option comes last, i passes the end and the loop
            // stops.
            const int qt = QtOptionKind(argument);
            if (qt == 0) {
                // The first unknown option is kept for the message, and parsing goes on, so a
                // later "--help" is still noticed.
                if (request.unknownOption.isEmpty())
                    request.unknownOption = argument;
                continue;
            }
            // Qt's own, with its value: none of them is a file.
            if (qt == 2)
                ++i;
            continue;
        }
        // The options test matters after "--": in "app --print -- --help" the first option sets
        // print, while "--help" is kept in rest as a file name.
        if (options && argument == QLatin1String("--print"))
            request.print = true;
        else if (options
            && (argument == QLatin1String("--help") || argument == QLatin1String("-h")))
            request.showHelp = true;
        else if (options
            && (argument == QLatin1String("--version") || argument == QLatin1String("-v")))
            request.showVersion = true;
        else {
            // The marker itself is appended as well, so the document controller also sees where
            // the options ended and can take later names with a leading dash as files.
            if (argument == QLatin1String("--"))
                options = false;
            rest.append(argument);
        }
    }
    request.paths = PlatformDocumentController::documentPathsFromArguments(rest, workingDirectory);
    return request;
}

void QuillonShell::installServices()
{
    // The flag is set before the work begins, so a call made from inside one of the installers
    // returns at once instead of starting over. It is a plain bool without a lock, which means the
    // calls belong on one thread.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QLPApplication::showProgramIdentity();
    InitBuiltInPatterns();
    DocumentFrame::InstallFactory();
    QLDocumentPrintOperation::install();
    InstallDocumentExportCommands();
    InstallAlertPresenterBridge();
    InstallPolygonEditingHooks();
    InstallWindowToolsController();
    InstallGroupEditingHooks();
    InstallTextLayerServices();
    InstallDimensionLayerServices();
    InstallTextServices();
    InstallTextDimensionCommandEntries();
    InstallValueLabelHooks();
    InstallArrangeCommandEntries();
    InstallMenuCommandEntries();
    RegisterLineTool();
    RegisterShapeCreationTools();
    // Repeated paste drops the pasteboard's shapes at each click.
    QLMarkersTool::setPasteFromGeneralPasteboard([](Layer* layer, const CoordPoint& where) {
        // The click point is passed by address and is valid only for the duration of this call.
        return PasteFromGeneralPasteboard(layer, &where, false);
    });
    RegisterArrowTool();
    RegisterEditingTools();
    RegisterCreateShapeDialogs();
    RegisterMeasureWindow();
    RegisterLayersPanel();
    RegisterShapeSizeDialogs();
    RegisterDocumentSetupDialogs();
    // The template chooser lists the catalogue and shows the pictures the files store.
    RegisterTemplateChooserWindow();
    // The lists are built when the provider is called, not here. TemplatesItems reads the template
    // folder and the recent documents afresh, so files added since start-up are included. The
    // first two lists match index by index: the plain names are the keys into the items, the
    // localized ones are for display.
    QLTemplateChooserWindowController::setListsProvider([] {
        return TemplateChooserLists {
            TemplatesGroups(), LocalizedTemplatesGroups(), TemplatesItems()};
    });
    QLTemplateChooserWindowController::setDefaultThumbnailMaker(
        &QLDocumentPreviewProvider::thumbnailImageForFileAtURL);
    // Each run uses a new chooser, a temporary that lives until runModal returns.
    QLWelcomeWindowController::setTemplateChooserRunner(
        [] { return QLTemplateChooserWindowController().runModal(); });
    RegisterRightPanel();
    RegisterLeftPanel();
    RegisterToolOptionPanels();
    RegisterParallelLinePanels();
    RegisterDimensionToolPanels();
    RegisterToolOptionsBackground();
    RegisterShowSizeFloatingPalette();
    RegisterAlignmentPanel();
    RegisterPropertiesPanel();
    RegisterPatternEditor();
    RegisterResizePanel();
    RegisterRotationDialog();
    RegisterMoveDialog();
    RegisterExpandContractDialog();
    RegisterAddGuideDialog();
    RegisterCustomAngleSnapDialog();
    RegisterSaveAsTemplateDialog();
    RegisterTextPanel();
    RegisterEditObjectInfoPanel();
    RegisterEditObjectNamePanel();
    RegisterEditObjectInfoWindow();
    RegisterImageResizePanel();
    QLEditObjectInfoWindowController::setSelectionAccess(
        {&SharedObjectInfoText, &SetObjectInfoTextOfSelection});
    // The welcome window's recent drawings show their stored pictures, else their kind's icon.
    QLWelcomeWindowController::setDefaultPreviewSource(
        {&QLDocumentPreviewProvider::thumbnailImageForFileAtURL,
            &QLDocumentPreviewProvider::iconForFileWithExtension});
    RegisterLibraryPanelController();
    RegisterColorsLinesPanel();
    RegisterBorderPositionPanel();
    RegisterSwatchesPanel();
    // The window's working aids: contextual menus, the cursor read-out's units and the
    // floating palettes.
    QLPContextualMenuManager::install();
    QLPContextualMenuManager::setDegreeAngleSnapMenuSource([]() -> QMenu* {
        // The controller is looked up at each call. The cast gives null both when there is no
        // shared controller and when it is of another class, and no menu is returned then.
        auto* documents = dynamic_cast<QLDocumentController*>(PlatformDocumentController::shared());
        return documents ? documents->degreeAngleSnapMenu() : nullptr;
    });
    // The read-out's positions are model points of the active layer, as dimensions measure
    // them: no conversion from view coordinates.
    QLCursorPositionViewController::setDistanceFormat([](const DimUnitDS& units, float value) {
        return QLDistanceFormatter::ShownText(
            FormatDimValue(0, false, 0, nullptr, double(value), units));
    });
    QLPPalettesManager::shared();
    QLShowSizePaletteGuideReadout::install();
    // New documents take their settings from the preferences record; the Option key that
    // resets them is read from the keyboard here, where the engine cannot look.
    SetModifierFlagsQuery(
        [] { return uint64_t(AppKitServices::modifierKeys().currentModifierFlags()); });
    // Static because SetDocumentPreferences receives its address, which has to stay valid after
    // this function returns. GetPreferences is handed over as a function, not as a record read at
    // this point.
    static NewDocumentPreferences preferences(&GetPreferences);
    SetDocumentPreferences(&preferences);
    // Each query goes through GetUserTemplatesFolderURL, so a folder removed while the program
    // runs is made again.
    QLDocument::setUserTemplatesFolderProvider(
        [] { return GetUserTemplatesFolderURL().toLocalFile(); });
    // Each call builds a new bar and makes its angle-snap menu the current one, which the
    // contextual menu source above then returns. The submenu is found by its object name, so
    // renaming it in the menu code without changing this string would leave the controller with a
    // null menu.
    QLPDocumentWindowController::setMenuBarMaker([] {
        QMenuBar* bar = QLMainMenu::makeMenuBar();
        // The drawing view's menus copy the angle-snap values of the newest menu bar.
        if (auto* documents
            = dynamic_cast<QLDocumentController*>(PlatformDocumentController::shared()))
            documents->setDegreeAngleSnapMenu(
                bar->findChild<QMenu*>(QStringLiteral("degreeAngleSnapMenu")));
        return bar;
    });
    AppKitServices::windowTracker().followQt();
}

// Looks only at windows of open documents, so a visible palette or dialog does not count. A
// controller without a window is passed over, as is a hidden window, but a minimised one still
// counts because Qt reports it as visible.
bool QuillonShell::hasVisibleWindows() const
{
    for (const auto& document : m_documents->documents()) {
        for (const auto& controller : document->windowControllers()) {
            if (controller->window() && controller->window()->isVisible())
                return true;
        }
    }
    return false;
}

// Help, version and unknown-option results are not read here, so the caller has to act on them
// before launching.
void QuillonShell::launch(const LaunchRequest& request)
{
    // A print run ends by itself and takes no files from later launches.
    if (!request.print)
        m_channel->listen();
    // At most one of the two lists is filled: "--print a.qp70" gives no files to open and one to
    // print, plain "a.qp70" the reverse. The print flag is passed separately, so a print run
    // without files can still be told from a normal start.
    m_delegate->finishLaunching(request.print ? QStringList() : request.paths,
        request.print ? request.paths : QStringList(), request.print);
}
