/*
 * Turns locations and menu commands into open documents and keeps those documents alive in one
 * list. Opening a file first looks for a listed document of that file; failing that, the type is
 * looked up, the factory makes a bare document, its contents are read, and finishOpening lists it,
 * notes it as recent and shows it. A document factory has to be installed before any of this can
 * make a document. Failures come back through error out parameters or the completion, and the New
 * and Open commands hand them to presentError. The recent list isn't cached: it is read from the
 * user defaults at each use.
 */
#include "platform/appkit/PlatformDocumentController.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// Set by the first controller made and cleared when that one is destroyed; another controller
// alive at that moment doesn't take its place.
PlatformDocumentController* sharedController = nullptr;

void setError(PlatformDocumentError* out, const PlatformDocumentError& error)
{
    if (out)
        *out = error;
}

// Locations compared as the same file.
QString normalizedPath(const QUrl& url)
{
    return url.isLocalFile() ? QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath())
                             : QString();
}

// The file a location names, links resolved, for finding an open document; a file that is
// not there yet compares by its cleaned location.
QString canonicalPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    const QFileInfo info(url.toLocalFile());
    // Qt gives an empty string here when the file doesn't exist, which selects the fallback below.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

PlatformDocumentController::PlatformDocumentController()
{
    // The handlers call virtual methods when the command arrives, so a subclass's override runs
    // even though the actions are registered in this constructor.
    addAction(QStringLiteral("newDocument:"), [this](const ActionSender&) { newDocument(); });
    addAction(QStringLiteral("openDocument:"), [this](const ActionSender&) { openDocument(); });
    addAction(QStringLiteral("clearRecentDocuments:"),
        [this](const ActionSender&) { clearRecentDocuments(); });
    if (!sharedController)
        sharedController = this;
}

PlatformDocumentController::~PlatformDocumentController()
{
    // Only the shared controller clears the pointer; destroying another one leaves shared() as it
    // was.
    if (sharedController == this)
        sharedController = nullptr;
}

PlatformDocumentController* PlatformDocumentController::shared()
{
    return sharedController;
}

// The factory is called with a type name. A missing factory and a null result are treated alike:
// the make methods report fileReadUnknownError.
void PlatformDocumentController::setDocumentFactory(DocumentFactory factory)
{
    factory_ = std::move(factory);
}

void PlatformDocumentController::setMainWindowProvider(std::function<QWidget*()> provider)
{
    mainWindow_ = std::move(provider);
}

QString PlatformDocumentController::defaultType() const
{
    return DocumentTypes::defaultTypeName();
}

// An empty result is the failure signal both opening methods test for; `error` is written only in
// that case.
QString PlatformDocumentController::typeForContentsOfURL(
    const QUrl& url, PlatformDocumentError* error) const
{
    const DocumentType* type
        = DocumentTypes::typeWithIdentifier(DocumentTypes::typeIdentifierForURL(url));
    if (type)
        return type->name;
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    QVariantMap info;
    info.insert(PlatformDocumentError::localizedDescriptionKey,
        tr("The document \"%1\" couldn't be opened because the program can't open files of "
           "this type.")
            .arg(name));
    info.insert(PlatformDocumentError::filePathKey, url.toLocalFile());
    setError(error,
        PlatformDocumentError(PlatformDocumentError::cocoaDomain,
            PlatformDocumentError::fileReadCorruptFileError, info));
    return {};
}

// The document isn't listed yet when this returns; openUntitledDocumentAndDisplay adds it.
std::shared_ptr<PlatformDocument> PlatformDocumentController::makeUntitledDocumentOfType(
    const QString& typeName, PlatformDocumentError* error)
{
    std::shared_ptr<PlatformDocument> document = factory_ ? factory_(typeName) : nullptr;
    if (!document) {
        setError(error,
            PlatformDocumentError(
                PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError));
        return nullptr;
    }
    // Here the error is whatever initWithType reported; nothing is put in its place.
    if (!document->initWithType(typeName, error))
        return nullptr;
    return document;
}

std::shared_ptr<PlatformDocument> PlatformDocumentController::makeDocumentWithContentsOfURL(
    const QUrl& url, const QString& ofType, PlatformDocumentError* error)
{
    // Passing the location twice marks the contents as the file's own, so the document isn't
    // counted as changed.
    return makeDocumentForURL(url, url, ofType, error);
}

// With `url` /d/report.txt and contents from /tmp/copy.txt, the document belongs to /d/report.txt,
// holds the text of the copy and counts as changed.
std::shared_ptr<PlatformDocument> PlatformDocumentController::makeDocumentForURL(const QUrl& url,
    const QUrl& withContentsOfURL, const QString& ofType, PlatformDocumentError* error)
{
    std::shared_ptr<PlatformDocument> document = factory_ ? factory_(ofType) : nullptr;
    if (!document) {
        setError(error,
            PlatformDocumentError(
                PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError));
        return nullptr;
    }
    // Reading comes first, so type, location and date are set only on a document whose contents
    // were read.
    if (!document->readFromURL(withContentsOfURL, ofType, error))
        return nullptr;
    document->setFileType(ofType);
    document->setFileURL(url);
    // The date is that of the document's own file, even when the contents came from elsewhere.
    if (url.isLocalFile())
        document->setFileModificationDate(QFileInfo(url.toLocalFile()).lastModified());
    // Only contents read from the document's own file match what is on disk, so only then is that
    // state remembered.
    if (url == withContentsOfURL)
        document->rememberFileOnDisk();
    if (url != withContentsOfURL)
        document->updateChangeCount(ChangeReadOtherContents);
    return document;
}

std::shared_ptr<PlatformDocument> PlatformDocumentController::openUntitledDocumentAndDisplay(
    bool displayDocument, PlatformDocumentError* error)
{
    std::shared_ptr<PlatformDocument> document = makeUntitledDocumentOfType(defaultType(), error);
    if (!document)
        return nullptr;
    // Listed before its windows are made, so documentForWindow can already find it while they
    // appear. It isn't noted as recent, unlike a document that passes through finishOpening.
    addDocument(document);
    if (displayDocument) {
        document->makeWindowControllers();
        document->showWindows();
    }
    return document;
}

// Every path calls the completion, if there is one, exactly once and before this method returns.
void PlatformDocumentController::openDocumentWithContentsOfURL(
    const QUrl& url, bool displayDocument, OpenCompletion completionHandler)
{
    // Matching goes by resolved path, so opening a link to an open file lands here. The file isn't
    // read again and the recent list doesn't change.
    if (std::shared_ptr<PlatformDocument> open = documentForURL(url)) {
        if (displayDocument)
            open->showWindows();
        if (completionHandler)
            completionHandler(open, true, PlatformDocumentError());
        return;
    }
    PlatformDocumentError error;
    std::shared_ptr<PlatformDocument> document;
    const QString type = typeForContentsOfURL(url, &error);
    // Without a type nothing is read, and the error from the type lookup is the one passed on.
    if (!type.isEmpty())
        document = makeDocumentWithContentsOfURL(url, type, &error);
    if (!document) {
        if (completionHandler)
            completionHandler(nullptr, false, openingError(url, error));
        return;
    }
    finishOpening(document, displayDocument, completionHandler);
}

void PlatformDocumentController::reopenDocumentForURL(const QUrl& url,
    const QUrl& withContentsOfURL, bool displayDocument, OpenCompletion completionHandler)
{
    // An empty `url` stands for an untitled document, which has no file to look up among the open
    // ones.
    if (!url.isEmpty()) {
        if (std::shared_ptr<PlatformDocument> open = documentForURL(url)) {
            if (displayDocument)
                open->showWindows();
            if (completionHandler)
                completionHandler(open, true, PlatformDocumentError());
            return;
        }
    }
    PlatformDocumentError error;
    std::shared_ptr<PlatformDocument> document;
    // The type is taken from where the contents are, since `url` may be empty. A failure names
    // that location too.
    const QString type = typeForContentsOfURL(withContentsOfURL, &error);
    if (!type.isEmpty())
        document = makeDocumentForURL(url, withContentsOfURL, type, &error);
    if (!document) {
        if (completionHandler)
            completionHandler(nullptr, false, openingError(withContentsOfURL, error));
        return;
    }
    finishOpening(document, displayDocument, completionHandler);
}

// The common end of opening and reopening. The completion comes last, so it finds the document
// listed and, if asked for, its windows shown.
void PlatformDocumentController::finishOpening(const std::shared_ptr<PlatformDocument>& document,
    bool displayDocument, const OpenCompletion& completion)
{
    addDocument(document);
    // Has no effect for a reopened untitled document, as noteNewRecentDocumentURL ignores an empty
    // location.
    noteNewRecentDocument(document.get());
    if (displayDocument) {
        document->makeWindowControllers();
        document->showWindows();
    }
    if (completion)
        completion(document, false, PlatformDocumentError());
}

// Makes sure that a completion given no document is given a real error. A missing error becomes
// fileReadUnknownError; one that lacks only a description keeps its domain, code and other texts.
// For a.txt, a bare code 260 stays 260 and gains "The document "a.txt" couldn't be opened."
PlatformDocumentError PlatformDocumentController::openingError(
    const QUrl& url, const PlatformDocumentError& error) const
{
    PlatformDocumentError result = error.isNull()
        ? PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError)
        : error;
    if (!result.hasDescription()) {
        result = result.withUserInfoValue(PlatformDocumentError::localizedDescriptionKey,
            tr("The document \"%1\" couldn't be opened.")
                .arg(QFileInfo(url.toLocalFile()).fileName()));
    }
    return result;
}

void PlatformDocumentController::newDocument()
{
    PlatformDocumentError error;
    if (!openUntitledDocumentAndDisplay(true, &error))
        presentError(error);
}

void PlatformDocumentController::openDocument()
{
    // Each file is opened on its own, so an alert about one doesn't keep the next from opening. A
    // cancelled panel gives an empty list and nothing happens.
    for (const QUrl& url : URLsFromRunningOpenPanel()) {
        openDocumentWithContentsOfURL(url, true,
            [this](std::shared_ptr<PlatformDocument>, bool, const PlatformDocumentError& error) {
                // The completion runs on success as well, with a null error.
                if (!error.isNull())
                    presentError(error);
            });
    }
}

// The list shares ownership, so a document lives at least until removeDocument. Null is ignored,
// and so is a document already listed; the test is for the same object, not the same file.
void PlatformDocumentController::addDocument(std::shared_ptr<PlatformDocument> document)
{
    if (!document)
        return;
    for (const auto& open : documents_) {
        if (open == document)
            return;
    }
    documents_.push_back(std::move(document));
}

// A document that isn't listed is ignored.
void PlatformDocumentController::removeDocument(PlatformDocument* document)
{
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == document) {
            // Released after the list no longer holds it.
            auto released = std::move(*it);
            // If this was the last reference, the document is destroyed on return, when the list
            // is already consistent for a destructor that looks at it.
            documents_.erase(it);
            return;
        }
    }
}

std::shared_ptr<PlatformDocument> PlatformDocumentController::documentForURL(const QUrl& url) const
{
    const QString path = canonicalPath(url);
    // Stops here because an untitled document has an empty path as well and would otherwise match
    // a location that is no local file.
    if (path.isEmpty())
        return nullptr;
    for (const auto& document : documents_) {
        if (canonicalPath(document->fileURL()) == path)
            return document;
    }
    return nullptr;
}

std::shared_ptr<PlatformDocument> PlatformDocumentController::documentForWindow(
    const QWidget* window) const
{
    if (!window)
        return nullptr;
    // Lets a widget deep inside a window find the document. The widget itself is compared too, for
    // a controller whose window is embedded in another one.
    const QWidget* topLevel = window->window();
    for (const auto& document : documents_) {
        for (const auto& controller : document->windowControllers()) {
            if (controller->window() == window || controller->window() == topLevel)
                return document;
        }
    }
    return nullptr;
}

// Null when there is no main window or when it belongs to no listed document.
std::shared_ptr<PlatformDocument> PlatformDocumentController::currentDocument() const
{
    QWidget* main = mainWindow_ ? mainWindow_() : QApplication::activeWindow();
    return documentForWindow(main);
}

bool PlatformDocumentController::hasEditedDocuments() const
{
    for (const auto& document : documents_) {
        if (document->isDocumentEdited())
            return true;
    }
    return false;
}

// Hands over a copy of the list, so that documents can leave documents_ during the walk without
// disturbing it. With nothing open, the completion gets true at once.
void PlatformDocumentController::closeAllDocuments(std::function<void(bool)> completion)
{
    closeNext(documents_, std::move(completion));
}

// Asks one document at a time and goes on from inside the answer, which may therefore come later,
// after a dialog. A refusal ends the walk but undoes nothing: with A, B and C open and B refusing,
// A is closed, B and C stay open and the completion gets false.
void PlatformDocumentController::closeNext(
    std::vector<std::shared_ptr<PlatformDocument>> remaining, std::function<void(bool)> completion)
{
    if (remaining.empty()) {
        if (completion)
            completion(true);
        return;
    }
    std::shared_ptr<PlatformDocument> document = remaining.front();
    remaining.erase(remaining.begin());
    // The captured pointer keeps the document alive until it is closed. The answer moves the
    // captured list and completion onward, so it must be given only once, and the controller has
    // to exist until then.
    document->canCloseDocument(
        [this, document, remaining = std::move(remaining), completion](bool canClose) mutable {
            if (!canClose) {
                if (completion)
                    completion(false);
                return;
            }
            document->close();
            closeNext(std::move(remaining), std::move(completion));
        });
}

QList<QUrl> PlatformDocumentController::recentDocumentURLs() const
{
    QList<QUrl> urls;
    QStringList seen;
    for (const QString& text :
        UserDefaults::standardUserDefaults().stringArrayForKey(recentDocumentsKey)) {
        const QUrl url(text);
        const QString path = normalizedPath(url);
        // The first of several entries for one path wins, which is the most recent. Existence
        // isn't checked, so a deleted file stays in the list.
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.append(path);
        urls.append(url);
        if (urls.size() == maximumRecentDocumentCount())
            break;
    }
    return urls;
}

void PlatformDocumentController::noteNewRecentDocument(PlatformDocument* document)
{
    if (document)
        noteNewRecentDocumentURL(document->fileURL());
}

// Rebuilds the whole list with the new path in front: noting C in A, B, C stores C, A, B.
void PlatformDocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    const QString path = normalizedPath(url);
    if (path.isEmpty())
        return;
    QStringList stored {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)};
    for (const QUrl& recent : recentDocumentURLs()) {
        // The new entry counts towards the limit of 10, so from ten other entries nine are kept
        // and the oldest drops out.
        if (stored.size() == maximumRecentDocumentCount())
            break;
        if (normalizedPath(recent) != path)
            stored.append(recent.toString(QUrl::FullyEncoded));
    }
    UserDefaults::standardUserDefaults().setObject(stored, recentDocumentsKey);
}

void PlatformDocumentController::clearRecentDocuments()
{
    UserDefaults::standardUserDefaults().removeObjectForKey(recentDocumentsKey);
}

std::optional<bool> PlatformDocumentController::validateMenuItem(UserInterfaceItem& item)
{
    // Asks for the filtered list, so stored entries that name no local file don't enable the
    // command. Other items get no verdict here.
    if (item.action() == QLatin1String("clearRecentDocuments:"))
        return !recentDocumentURLs().isEmpty();
    return std::nullopt;
}

// Gives willPresentError the first say: an override can reword the error, or return a null one to
// show nothing. The result is false on every path.
bool PlatformDocumentController::presentError(const PlatformDocumentError& error)
{
    const PlatformDocumentError shown = willPresentError(error);
    if (shown.isNull() || shown.isUserCancelled())
        return false;
    Alert alert;
    alert.style = AlertStyle::Critical;
    QStringList details;
    if (shown.hasDescription()) {
        alert.messageText = shown.localizedDescription();
        // With a description, the reason goes into the smaller text beside the suggestion. Without
        // one, the message already contains it and adding it here would show it twice.
        details.append(shown.localizedFailureReason());
    } else {
        // The description is made of the failure reason already.
        alert.messageText = shown.localizedDescription();
    }
    details.append(shown.localizedRecoverySuggestion());
    // Drops absent texts so that join leaves no stray space.
    details.removeAll(QString());
    alert.informativeText = details.join(QLatin1Char(' '));
    AppKitServices::alerts().runModal(alert);
    return false;
}

// The hook for subclasses; by default the error is shown unchanged.
PlatformDocumentError PlatformDocumentController::willPresentError(
    const PlatformDocumentError& error)
{
    return error;
}

QList<QUrl> PlatformDocumentController::URLsFromRunningOpenPanel()
{
    OpenPanelOptions panel;
    panel.allowsMultipleSelection = true;
    for (const DocumentType& type : DocumentTypes::all()) {
        // Types may share an extension; it is offered once, in the order of the table.
        if (!panel.allowedFileTypes.contains(type.extension))
            panel.allowedFileTypes.append(type.extension);
    }
    return AppKitServices::fileChooser().runOpenPanel(panel);
}

// In /w, the arguments "app -v a.txt -- -b.txt" give /w/a.txt and /w/-b.txt. Whether the files
// exist isn't checked.
QStringList PlatformDocumentController::documentPathsFromArguments(
    const QStringList& arguments, const QString& workingDirectory)
{
    QStringList paths;
    bool options = true;
    const QDir base(workingDirectory);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" ends the options; a later one is taken as a file name.
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (argument.isEmpty() || (options && argument.startsWith(QLatin1Char('-'))))
            continue;
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"))) {
            const QUrl url(argument);
            if (!url.isLocalFile())
                continue;
            path = url.toLocalFile();
        }
        // An absolute path ignores the working directory; a relative one is joined to it, and
        // cleanPath then folds any "..".
        paths.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return paths;
}
