#pragma once

#include "platform/appkit/PlatformDocumentError.h"
#include "platform/appkit/Responder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PlatformDocument;
class QWidget;

// The program's document controller: it makes documents of the kinds of the document-types
// table, opens files and untitled documents, keeps the list of open documents and the recent
// documents, runs the Open panel and presents errors. The first one made is the shared one.
// As an application responder it answers the New, Open and Clear Menu commands.
class PlatformDocumentController : public QObject, public Responder {
    Q_OBJECT

public:
    using DocumentFactory
        = std::function<std::shared_ptr<PlatformDocument>(const QString& typeName)>;
    using OpenCompletion = std::function<void(std::shared_ptr<PlatformDocument> document,
        bool documentWasAlreadyOpen, const PlatformDocumentError& error)>;

    static constexpr QLatin1StringView recentDocumentsKey {"RecentDocumentURLs"};

    PlatformDocumentController();
    ~PlatformDocumentController() override;

    static PlatformDocumentController* shared();

    // Makes a bare document for a kind; the shell installs the program's document class.
    void setDocumentFactory(DocumentFactory factory);
    // The main window, whose document is the current one (the active window by default).
    void setMainWindowProvider(std::function<QWidget*()> provider);

    QString defaultType() const;
    virtual QString typeForContentsOfURL(const QUrl& url, PlatformDocumentError* error) const;

    virtual std::shared_ptr<PlatformDocument> makeUntitledDocumentOfType(
        const QString& typeName, PlatformDocumentError* error);
    virtual std::shared_ptr<PlatformDocument> makeDocumentWithContentsOfURL(
        const QUrl& url, const QString& ofType, PlatformDocumentError* error);
    // A document whose file is `url` (none for an untitled one) read from `contentsURL`.
    virtual std::shared_ptr<PlatformDocument> makeDocumentForURL(const QUrl& url,
        const QUrl& withContentsOfURL, const QString& ofType, PlatformDocumentError* error);

    virtual std::shared_ptr<PlatformDocument> openUntitledDocumentAndDisplay(
        bool displayDocument, PlatformDocumentError* error);
    // Opens a file, or finds it among the open documents; the completion gets the document
    // (or none), whether it was open already, and the error (or none).
    virtual void openDocumentWithContentsOfURL(
        const QUrl& url, bool displayDocument, OpenCompletion completionHandler);
    virtual void reopenDocumentForURL(const QUrl& url, const QUrl& withContentsOfURL,
        bool displayDocument, OpenCompletion completionHandler);

    // The New and Open commands.
    virtual void newDocument();
    virtual void openDocument();
    // Runs the Open panel; the chosen files, none when cancelled.
    QList<QUrl> URLsFromRunningOpenPanel();

    const std::vector<std::shared_ptr<PlatformDocument>>& documents() const { return documents_; }
    void addDocument(std::shared_ptr<PlatformDocument> document);
    void removeDocument(PlatformDocument* document);
    // The open document of the file the location names, symbolic links resolved.
    std::shared_ptr<PlatformDocument> documentForURL(const QUrl& url) const;
    std::shared_ptr<PlatformDocument> documentForWindow(const QWidget* window) const;
    std::shared_ptr<PlatformDocument> currentDocument() const;
    bool hasEditedDocuments() const;
    // Closes every document, asking for each edited one; false when the user kept one open.
    void closeAllDocuments(std::function<void(bool allClosed)> completion);

    // Recent documents, most recent first, kept in the user defaults.
    QList<QUrl> recentDocumentURLs() const;
    virtual void noteNewRecentDocument(PlatformDocument* document);
    void noteNewRecentDocumentURL(const QUrl& url);
    void clearRecentDocuments();
    int maximumRecentDocumentCount() const { return 10; }

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;

    virtual bool presentError(const PlatformDocumentError& error);
    virtual PlatformDocumentError willPresentError(const PlatformDocumentError& error);

    // The files named on a command line (program name first; options skipped until "--"),
    // as absolute paths.
    static QStringList documentPathsFromArguments(
        const QStringList& arguments, const QString& workingDirectory);

private:
    void finishOpening(const std::shared_ptr<PlatformDocument>& document, bool displayDocument,
        const OpenCompletion& completion);
    PlatformDocumentError openingError(const QUrl& url, const PlatformDocumentError& error) const;
    void closeNext(std::vector<std::shared_ptr<PlatformDocument>> remaining,
        std::function<void(bool)> completion);

    DocumentFactory factory_;
    std::function<QWidget*()> mainWindow_;
    std::vector<std::shared_ptr<PlatformDocument>> documents_;
};
