/*
 * Runs one open drawing between the platform's document machinery and the engine wrapper in
 * m_cDocument. The document has to be held by a shared_ptr, because the wrapper's owner pointer
 * and the completions of its sheets are made from that reference count. Edits reach the change
 * count through an observer on the undo manager, while a changed page set-up and a damaged file
 * raise it directly. The templates folder provider and the print operation maker are shared by all
 * documents, and saving a template or printing cannot succeed until they are installed.
 */
#include "app/view/QLDocument.h"

#include "app/view/DocumentDialogs.h"
#include "app/view/PanelFactories.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/ViewBridges.h"
#include "engine/document/CDocument.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PageLayoutPanel.h"
#include "platform/appkit/PlatformDocumentPrintOperation.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/UndoManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

const QLatin1StringView kDWGDocument {"DWG Document"};
const QLatin1StringView kDXFDocument {"DXF Document"};

// Being a local static, the provider exists from the first call on, so it can be installed at any
// point of start-up. Until then it is empty, and callers test it before calling it.
std::function<QString()>& TemplatesFolder()
{
    static std::function<QString()> provider;
    return provider;
}

QLDocument::PrintOperationMaker& PrintMaker()
{
    static QLDocument::PrintOperationMaker maker;
    return maker;
}

QString BaseName(const QUrl& url)
{
    if (url.isEmpty())
        return QString();
    // Only the last suffix is cut: "Plan.v2.qp70" gives "Plan.v2". A URL that is not a local file
    // has no local path and gives an empty name.
    return QFileInfo(url.toLocalFile()).completeBaseName();
}

} // namespace

std::shared_ptr<QLDocument> QLDocument::make()
{
    std::shared_ptr<QLDocument> document(new QLDocument());
    // This pointer shares the document's reference count but points at its QLCDocumentOwner part.
    // A separate shared_ptr made from the raw pointer would start a second count and delete the
    // document twice. The wrapper is made here and not in the constructor, where no shared_ptr
    // owns the object yet.
    std::shared_ptr<QLCDocumentOwner> owner(document, static_cast<QLCDocumentOwner*>(document.get()));
    document->m_cDocument = std::make_unique<QLCDocument>(owner);
    return document;
}

QLDocument::QLDocument()
    : m_undoManager(std::make_shared<UndoManager>())
{
    addAction(QStringLiteral("runPageLayout:"), [this](const ActionSender&) { runPageLayout(); });
    addAction(QStringLiteral("saveAsTemplate:"), [this](const ActionSender&) { saveAsTemplate(); });
    // The edited state follows the undo manager's changes.
    m_undoObserver = m_undoManager->addObserver([this](UndoManager::Change change) {
        // Closing two groups and undoing one counts two changes done and one undone. The undo
        // manager's other notices leave the count alone, so opening a group does not mark the
        // drawing edited.
        switch (change) {
        case UndoManager::Change::CloseGroup:
            updateChangeCount(ChangeDone);
            break;
        case UndoManager::Change::Undo:
            updateChangeCount(ChangeUndone);
            break;
        case UndoManager::Change::Redo:
            updateChangeCount(ChangeRedone);
            break;
        default:
            break;
        }
    });
}

QLDocument::~QLDocument()
{
    // Windows still holding the drawing let it go while its frame is there.
    const auto controllers = windowControllers();
    // The list was copied above, so the loop does not depend on what letting go of the document
    // does to the original.
    for (const auto& controller : controllers)
        controller->setDocument(nullptr);
    // The observer captures this, and the undo manager is handed out as a shared_ptr that may
    // outlive the document; left in place, it would be called on a destroyed object.
    m_undoManager->removeObserver(m_undoObserver);
}

bool QLDocument::initWithType(const QString& typeName, PlatformDocumentError* error)
{
    PlatformDocument::initWithType(typeName, error);
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the document, so this may
    // only be called on one that came from make(). The wrapper made there is replaced by one that
    // knows the type name.
    std::shared_ptr<QLDocument> self = std::static_pointer_cast<QLDocument>(shared_from_this());
    std::shared_ptr<QLCDocumentOwner> owner(self, static_cast<QLCDocumentOwner*>(this));
    m_cDocument = std::make_unique<QLCDocument>(owner, typeName);
    return true;
}

void QLDocument::setViewedFileURL(const QUrl& url)
{
    m_viewedFileURL = url;
    // The viewed file gives the name only while the document has no file of its own, but the name
    // is announced as changed in either case.
    emit displayNameChanged();
    synchronizeWindowTitles();
}

QString QLDocument::nameOfFile() const
{
    if (!fileURL().isEmpty())
        return BaseName(fileURL());
    if (!m_viewedFileURL.isEmpty())
        return BaseName(m_viewedFileURL);
    return untitledName();
}

QString QLDocument::displayName() const
{
    return nameOfFile();
}

bool QLDocument::autosavesInPlace() const
{
    // The preference is read at each call, so switching it takes effect on open drawings too.
    return GetPreferences().GetUseAutoSave() != 0;
}

QString QLDocument::autosavingFileType() const
{
    return QString(DocumentTypes::quillonDocument);
}

void QLDocument::makeWindowControllers()
{
    std::unique_ptr<QLPDocumentWindowController> made
        = ControllerRegistry::shared().make<QLPDocumentWindowController>(
            QString::fromLatin1(kDocumentWindowControllerIdentifier));
    // A registry that has no controller under this identifier still leaves the drawing with a
    // plain window.
    if (!made)
        made = std::make_unique<QLPDocumentWindowController>();
    std::shared_ptr<QLPDocumentWindowController> controller(made.release());
    {
        CDocument* engine = m_cDocument ? m_cDocument->document() : nullptr;
        const QRectF stored = engine ? GetDocumentWindowFrame(engine) : QRectF();
        std::optional<QRect> frame;
        // A drawing without an engine document or with an empty stored frame passes no frame, and
        // placeWindow then chooses without one.
        if (stored.width() > 0 && stored.height() > 0) {
            // The stored frame counts up from the bottom of the main screen.
            const double height = AppKitServices::screens().mainScreenSize().height();
            // Qt counts down from the top, so the new top is the screen height less the stored
            // bottom edge and the window's height. On a screen 1080 high, a frame stored at y 100
            // and 600 high gets its top at 1080 - 100 - 600 = 380.
            frame = QRectF(
                stored.x(), height - stored.y() - stored.height(), stored.width(), stored.height())
                        .toRect();
        }
        controller->placeWindow(frame);
    }
    addWindowController(controller);
    // Just these two kinds are shown at once; for other types the window is made and placed but
    // not shown here.
    if (fileType() == kDWGDocument || fileType() == kDXFDocument)
        controller->showWindow();
}

void QLDocument::noteScrollPositions()
{
    for (const auto& controller : windowControllers()) {
        // Controllers of another class, and windows that have no drawing view yet, are passed
        // over.
        if (auto* window = dynamic_cast<QLPDocumentWindowController*>(controller.get())) {
            if (QLPDocumentViewController* view = window->documentViewController())
                view->noteScrollPosition();
        }
    }
}

QByteArray QLDocument::dataOfType(const QString& typeName, PlatformDocumentError* error)
{
    // The positions have to be noted before the engine encodes the drawing, or the file would keep
    // the ones from the previous save.
    noteScrollPositions();
    return m_cDocument ? m_cDocument->dataOfType(typeName, error) : QByteArray();
}

bool QLDocument::writeToDevice(QIODevice& file, const QString& ofType, PlatformDocumentError* error)
{
    noteScrollPositions();
    if (!m_cDocument)
        return PlatformDocument::writeToDevice(file, ofType, error);
    return m_cDocument->writeToDevice(file, ofType, error);
}

bool QLDocument::readFromData(
    const QByteArray& data, const QString& ofType, PlatformDocumentError* error)
{
    return m_cDocument && m_cDocument->readFromData(data, ofType, error);
}

bool QLDocument::readFromDevice(
    QIODevice& file, const QString& ofType, PlatformDocumentError* error)
{
    return m_cDocument && m_cDocument->readFromDevice(file, ofType, error);
}

bool QLDocument::readFromURL(const QUrl& url, const QString& ofType, PlatformDocumentError* error)
{
    // A folder named like a drawing is no file to read.
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()) {
        if (error) {
            const QString path = url.toLocalFile();
            QVariantMap info;
            info.insert(PlatformDocumentError::localizedDescriptionKey,
                tr("The file \"%1\" couldn't be opened because it is a folder.")
                    .arg(QFileInfo(path).fileName()));
            info.insert(PlatformDocumentError::localizedRecoverySuggestionKey,
                tr("Choose a drawing inside it, or a drawing file."));
            info.insert(PlatformDocumentError::filePathKey, path);
            *error = PlatformDocumentError(PlatformDocumentError::cocoaDomain,
                PlatformDocumentError::fileReadUnknownError, info);
        }
        return false;
    }
    if (ofType != kDWGDocument && ofType != kDXFDocument)
        return PlatformDocument::readFromURL(url, ofType, error);
    // No reader of the drawing-exchange kinds: the engine refuses every such file.
    if (error)
        *error = PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError);
    return false;
}

bool QLDocument::revertToContentsOfURL(
    const QUrl& url, const QString& ofType, PlatformDocumentError* error)
{
    // Each view lets go of the drawing before the read starts, so that none is attached to content
    // that is being replaced.
    for (const auto& controller : windowControllers()) {
        auto* window = dynamic_cast<QLPDocumentWindowController*>(controller.get());
        if (QLPDocumentViewController* view = window ? window->documentViewController() : nullptr)
            view->detachFromDocument();
    }
    // A failed read keeps the drawing as it was: the views come back to it either way.
    const bool reverted = PlatformDocument::revertToContentsOfURL(url, ofType, error);
    for (const auto& controller : windowControllers()) {
        auto* window = dynamic_cast<QLPDocumentWindowController*>(controller.get());
        QLPDocumentViewController* view = window ? window->documentViewController() : nullptr;
        if (!view || !m_cDocument)
            continue;
        // The old screen view belonged to the drawing before the read, so each window gets a new
        // one. Without one, the window is left detached and the steps below are skipped.
        if (std::unique_ptr<QLCDocumentScreenView> screen = m_cDocument->createDocumentScreenView()) {
            view->attachScreenView(std::move(screen), true, m_reopened);
            // Dropping comes before subscribing, so that the window does not hear the same notices
            // twice. The toggles, zoom field and title are then read afresh from the drawing that
            // is now shown.
            window->dropSubscriptions();
            window->subscribe();
            window->refreshToggles();
            window->refreshZoomField();
            window->synchronizeWindowTitleWithDocumentName();
        }
    }
    return reverted;
}

void QLDocument::saveToURL(const QUrl& url, const QString& ofType,
    SaveOperationType forSaveOperation, Completion completionHandler)
{
    PlatformDocument::saveToURL(url, ofType, forSaveOperation,
        [this, url, completionHandler](const PlatformDocumentError& error) {
            if (completionHandler)
                completionHandler(error);
            // The viewed file is forgotten only when the save made url the document's own file. A
            // failed save, or a copy written elsewhere such as a template, keeps it, and an
            // untitled drawing then keeps its name as well.
            if (error.isNull() && fileURL() == url)
                m_viewedFileURL = QUrl();
        });
}

bool QLDocument::prepareSavePanel(SavePanelOptions& savePanel)
{
    const QString extension = DocumentTypes::fileNameExtension(fileTypeForSaving());
    // A type without a known extension leaves the panel's allowed types as they came in.
    if (!extension.isEmpty())
        savePanel.allowedFileTypes = {extension};
    savePanel.nameFieldStringValue = nameOfFile();
    return PlatformDocument::prepareSavePanel(savePanel);
}

void QLDocument::close()
{
    // The document controller may hold the last reference and let it go in the base close.
    const auto keep = weak_from_this().lock();
    PlatformDocument::close();
    if (m_cDocument)
        m_cDocument->close();
}

// --- Templates

void QLDocument::setUserTemplatesFolderProvider(std::function<QString()> provider)
{
    TemplatesFolder() = std::move(provider);
}

// Leading dots are dropped, not refused: "..Plan" becomes "Plan.qp70" in the folder, while "..."
// has nothing left and gives an empty path. A name with a slash, as "a/b", is refused because it
// would lead into another folder.
QString QLDocument::templatePathForName(const QString& folder, const QString& typed)
{
    if (folder.isEmpty())
        return QString();
    QString name = typed;
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        return QString();
    // canonicalPath resolves links and is empty for a folder that does not exist, so the folder
    // has to be made before this call.
    const QString parent = QDir(folder).canonicalPath();
    if (parent.isEmpty())
        return QString();
    const QString path = QDir(parent).filePath(name + QStringLiteral(".qp70"));
    // The parent of the finished path has to be the folder itself, which also catches a name that
    // the platform takes for more than a file name.
    if (QFileInfo(path).absolutePath() != parent)
        return QString();
    return path;
}

void QLDocument::saveAsTemplate()
{
    QWidget* window = windowForSheet();
    if (!window)
        return;
    std::shared_ptr<QLSaveAsTemplateDialog> dialog(
        ControllerRegistry::shared()
            .make<QLSaveAsTemplateDialog>(QLSaveAsTemplateDialog::kIdentifier)
            .release());
    // Without a registered dialog the command does nothing.
    if (!dialog)
        return;
    dialog->initWith(nameOfFile(), TemplatesFolder() ? TemplatesFolder()() : QString());
    QWidget* sheet = dialog->window();
    if (!sheet)
        return;
    // The completion holds the document weakly, so an open sheet does not keep a closed drawing
    // alive; if the document has gone by then, the answer is dropped.
    std::weak_ptr<PlatformDocument> weak = weak_from_this();
    // The sheet holds the dialog until its completion has run.
    AppKitServices::modalRunner().beginSheet(sheet, window, [weak, dialog](int response) {
        auto self = std::dynamic_pointer_cast<QLDocument>(weak.lock());
        if (response != ModalResponse::OK || !self)
            return;
        self->saveAsTemplateNamed(dialog->templateName());
    });
}

void QLDocument::saveAsTemplateNamed(const QString& typed)
{
    const QString folder = TemplatesFolder() ? TemplatesFolder()() : QString();
    if (folder.isEmpty())
        return;
    // This runs before the path is built, since templatePathForName gives an empty path for a
    // missing folder and a good name would be reported as invalid.
    QDir().mkpath(folder);
    const QString path = templatePathForName(folder, typed);
    if (path.isEmpty()) {
        AppKitServices::alerts().runModal(tr("The template name is not valid."),
            tr("Use a name without \"/\" that does not begin with a dot."));
        return;
    }
    // A template that could not be written says why, as a save does.
    std::weak_ptr<PlatformDocument> weak = weak_from_this();
    saveToURL(QUrl::fromLocalFile(path), QString(DocumentTypes::quillonTemplate),
        SaveToOperation, [weak](const PlatformDocumentError& error) {
            if (auto self = weak.lock(); self && !error.isNull())
                self->presentError(error);
        });
}

void QLDocument::tellUnreadParts()
{
    // A drawing that was read whole returns here, with no alert and its edited state unchanged.
    const QStringList parts = m_cDocument ? m_cDocument->takeUnreadParts() : QStringList();
    if (parts.isEmpty())
        return;
    // What is open is less than the file held: a save writes a whole file again.
    updateChangeCount(ChangeDone);
    Alert alert;
    alert.style = AlertStyle::Warning;
    alert.messageText = tr("The drawing \"%1\" was damaged.").arg(displayName());
    alert.informativeText
        = tr("Its file ends too early, and this could not be read: %1. The rest of the drawing "
             "is open; save it to write a whole file.")
              .arg(parts.join(QStringLiteral(", ")));
    AppKitServices::alerts().beginSheet(alert, windowForSheet(), {});
}

// --- Printing

double QLDocument::scalingFactor(const DocumentPrintInfo& printInfo)
{
    // A missing key gives an invalid QVariant, which does not convert, so the scale is 1. A number
    // held as text does convert: "2.5" gives 2.5.
    const QVariant value = printInfo.printSettings.value(QString::fromLatin1(kPrintScalingFactorKey));
    bool ok = false;
    const double factor = value.toDouble(&ok);
    return ok ? factor : 1.0;
}

bool QLDocument::shouldChangePrintInfo(const DocumentPrintInfo& printInfo)
{
    // The limit itself is allowed: 4.0 passes and 4.5 does not.
    if (!(scalingFactor(printInfo) > 4))
        return true;
    QWidget* window = windowForSheet();
    if (!window)
        return true;
    Alert alert;
    alert.messageText = tr("The scale you have entered is too big. It should not exceed 400%.");
    alert.informativeText = tr("Page settings will be reverted to the previous ones. Try to "
                               "manage drawing scale factor rather than print scale factor.");
    AppKitServices::alerts().beginSheet(alert, window, [](AlertResult) { });
    return false;
}

void QLDocument::setPrintInfo(const DocumentPrintInfo& printInfo)
{
    // The comparison has to come before the assignment. Values altered directly through
    // printInfo() are already in m_printInfo, so they do not show up as a change here.
    const bool changed = !(printInfo.pageFormat == m_printInfo.pageFormat)
        || printInfo.printSettings != m_printInfo.printSettings;
    m_printInfo = printInfo;
    if (m_cDocument)
        m_cDocument->didChangePrintInfo(m_printInfo);
    // The file keeps the page set-up: a new one is a change to save.
    if (changed)
        updateChangeCount(ChangeDone);
}

void QLDocument::runPageLayout()
{
    auto panel
        = std::make_shared<PageLayoutPanel>(m_printInfo.pageFormat, scalingFactor(m_printInfo));
    std::weak_ptr<PlatformDocument> alive = weak_from_this();
    // The completion shares ownership of the panel, so its layout and scale can still be read when
    // the sheet ends.
    panel->beginSheet(windowForSheet(), [this, alive, panel](int response) {
        if (alive.lock())
            pageLayoutDidEnd(response, panel->pageLayout(), panel->scale());
    });
}

void QLDocument::pageLayoutDidEnd(int returnCode, const QPageLayout& layout, double scale)
{
    // A cancelled panel, an invalid layout or a drawing closed in the meantime leaves the set-up
    // as it was.
    if (returnCode != ModalResponse::OK || !layout.isValid() || isClosed())
        return;
    DocumentPrintInfo info = m_printInfo;
    info.pageFormat = layout;
    // The scale is stored only when it differs. With no key set and 1.0 coming back, the settings
    // stay equal, so confirming an untouched panel does not mark the drawing edited.
    if (scale != scalingFactor(info))
        info.printSettings.insert(QString::fromLatin1(kPrintScalingFactorKey), scale);
    if (shouldChangePrintInfo(info))
        setPrintInfo(info);
}

void QLDocument::printDocument(const ActionSender& sender)
{
    // Both the kind and the tag have to match; a toolbar item with the same tag prints the whole
    // drawing.
    const bool activeLayerOnly
        = sender.item() && sender.item()->itemKind() == UserInterfaceItem::Kind::MenuItem
        && sender.item()->tag() == printSpecialMenuItemTag;
    QVariantMap settings;
    settings.insert(QString::fromLatin1(kPrintActiveLayerKey), activeLayerOnly);
    printDocumentWithSettings(settings, true);
}

std::unique_ptr<PlatformDocumentPrintOperation> QLDocument::printOperationWithSettings(
    const QVariantMap& printSettings, PlatformDocumentError* error)
{
    // The maker needs an engine document to print, so a missing wrapper, engine document or maker
    // ends in a null operation and, if asked for, an error.
    if (!m_cDocument || !m_cDocument->document() || !PrintMaker()) {
        if (error)
            *error = PlatformDocumentError(
                PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError);
        return nullptr;
    }
    const QVariant value = printSettings.value(QString::fromLatin1(kPrintActiveLayerKey));
    // Only a real bool counts: a missing key or the text "true" prints the whole drawing. No other
    // entry of the settings is passed on to the maker.
    const bool activeLayerOnly = value.typeId() == QMetaType::Bool && value.toBool();
    return PrintMaker()(this, activeLayerOnly);
}

void QLDocument::setPrintOperationMaker(PrintOperationMaker maker)
{
    PrintMaker() = std::move(maker);
}
