#pragma once

#include "app/view/QLCDocument.h"
#include "platform/appkit/PlatformDocument.h"

#include <QUrl>

#include <memory>

class UndoManager;

// The print settings key of the page set-up's scale (1 is 100 %).
inline constexpr const char kPrintScalingFactorKey[] = "ScalingFactor";
// The print settings key that prints the active layer only.
inline constexpr const char kPrintActiveLayerKey[] = "PrintActiveLayer";
// The tag of the menu item that prints the active layer only.
inline constexpr int printSpecialMenuItemTag = 4302;

// The platform document of one open drawing. It owns the engine wrapper and hands it every
// read and write, builds the document window, names untitled drawings, keeps the file an
// untitled drawing was opened from, reverts, saves copies as templates and guards the page
// set-up against print scales above 400 %. Made through make().
class QLDocument : public PlatformDocument, public QLCDocumentOwner {
    Q_OBJECT

public:
    // A document with its engine wrapper and no engine document yet.
    static std::shared_ptr<QLDocument> make();
    ~QLDocument() override;

    // A new drawing of the kind; never fails.
    bool initWithType(const QString& typeName, PlatformDocumentError* error) override;

    QLCDocument* cDocument() const { return m_cDocument.get(); }
    void setCDocument(std::unique_ptr<QLCDocument> document) { m_cDocument = std::move(document); }

    QUrl viewedFileURL() const { return m_viewedFileURL; }
    void setViewedFileURL(const QUrl& url);
    bool reopened() const { return m_reopened; }
    void setReopened(bool reopened) { m_reopened = reopened; }
    // Once the drawing is shown: when its file was cut short, marks the drawing edited and
    // tells the user what could not be read.
    void tellUnreadParts();

    // The file's name, else the viewed file's, else the untitled name (numbered on first use).
    QString nameOfFile() const;
    QString displayName() const override;

    bool autosavesInPlace() const override;
    QString autosavingFileType() const override;

    void makeWindowControllers() override;
    QByteArray dataOfType(const QString& typeName, PlatformDocumentError* error) override;
    bool readFromData(
        const QByteArray& data, const QString& ofType, PlatformDocumentError* error) override;
    bool readFromDevice(
        QIODevice& file, const QString& ofType, PlatformDocumentError* error) override;
    bool writeToDevice(
        QIODevice& file, const QString& ofType, PlatformDocumentError* error) override;
    bool readFromURL(const QUrl& url, const QString& ofType, PlatformDocumentError* error) override;
    bool revertToContentsOfURL(
        const QUrl& url, const QString& ofType, PlatformDocumentError* error) override;
    void saveToURL(const QUrl& url, const QString& ofType, SaveOperationType forSaveOperation,
        Completion completionHandler) override;
    bool prepareSavePanel(SavePanelOptions& savePanel) override;
    void close() override;

    // Asks for a template name in its sheet and saves a copy under it into the user templates
    // folder.
    void saveAsTemplate();
    // Saves a copy under the name in the user templates folder; refuses a name that is no
    // plain file name there.
    void saveAsTemplateNamed(const QString& name);
    // The templates folder; empty when there is none. The shell installs the real one.
    static void setUserTemplatesFolderProvider(std::function<QString()> provider);
    // The template file for a typed name inside the folder; empty when the name is not one
    // plain file name that stays inside it.
    static QString templatePathForName(const QString& folder, const QString& name);

    // --- Printing

    // Whether a new page set-up may replace the current one (scale at most 400 %).
    bool shouldChangePrintInfo(const DocumentPrintInfo& printInfo);
    DocumentPrintInfo& printInfo() override { return m_printInfo; }
    // Informs the engine; a page set-up that differs from the current one edits the drawing.
    void setPrintInfo(const DocumentPrintInfo& printInfo);
    // Page Setup: the page layout panel as a sheet over the print information; what it gives
    // goes through shouldChangePrintInfo and setPrintInfo.
    void runPageLayout();
    void pageLayoutDidEnd(int returnCode, const QPageLayout& layout, double scale);
    static double scalingFactor(const DocumentPrintInfo& printInfo);
    void printDocument(const ActionSender& sender) override;
    // Makes the print operation; the print layer installs the maker. Fails without an engine
    // document.
    std::unique_ptr<PlatformDocumentPrintOperation> printOperationWithSettings(
        const QVariantMap& printSettings, PlatformDocumentError* error) override;
    using PrintOperationMaker = std::function<std::unique_ptr<PlatformDocumentPrintOperation>(
        QLDocument* document, bool activeLayerOnly)>;
    static void setPrintOperationMaker(PrintOperationMaker maker);

    std::shared_ptr<UndoManager> undoManager() override { return m_undoManager; }

protected:
    QLDocument();

private:
    // Each window's view notes its scroll position, which the file keeps.
    void noteScrollPositions();

    std::shared_ptr<UndoManager> m_undoManager;
    int m_undoObserver = 0;
    std::unique_ptr<QLCDocument> m_cDocument;
    DocumentPrintInfo m_printInfo;
    QUrl m_viewedFileURL;
    bool m_reopened = false;
};
