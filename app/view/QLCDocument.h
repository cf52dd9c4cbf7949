#pragma once

#include "engine/document/DocSettings.h"
#include "engine/document/StdFrame.h"
#include "platform/appkit/PlatformDocumentError.h"

#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDocument;
class Layer;
class QLCDocumentScreenView;
class UndoManager;

// The page format and print settings a platform document keeps for printing.
struct DocumentPrintInfo {
    QPageLayout pageFormat;
    QVariantMap printSettings;
};

// What the engine wrapper needs of the platform document that owns it.
class QLCDocumentOwner {
public:
    virtual ~QLCDocumentOwner();
    virtual std::shared_ptr<UndoManager> undoManager() = 0;
    virtual DocumentPrintInfo& printInfo() = 0;
};

// The print options the print panel shows and sets.
struct QLPrintSettings {
    bool lastPageFirst = false;
    bool printRegistrationMarks = false;
    bool horisontalOrder = true;
    bool printBackground = false;
    bool printGrid = false;
};

// The engine's drawing as the platform document owns it: reading and writing it by type name,
// its undo bridge and print information tied to the owner, the screen view that draws it and
// the small questions the window layer asks about it.
class QLCDocument {
public:
    // The owner, for its undo manager and print information; no engine document yet.
    explicit QLCDocument(std::weak_ptr<QLCDocumentOwner> ownerDocument);
    // A new, empty drawing: factory settings while Option is held, else the preferences'.
    QLCDocument(std::weak_ptr<QLCDocumentOwner> ownerDocument, const QString& type);
    ~QLCDocument();
    QLCDocument(const QLCDocument&) = delete;
    QLCDocument& operator=(const QLCDocument&) = delete;

    CDocument* document() const { return m_document; }
    // Closes and deletes the current document when it differs, then keeps this one (owned).
    void setDocument(CDocument* document);
    // Closes the engine document.
    void close();

    std::shared_ptr<QLCDocumentOwner> ownerDocument() const { return m_owner.lock(); }
    void setOwnerDocument(std::weak_ptr<QLCDocumentOwner> owner) { m_owner = std::move(owner); }

    void setupModelDocument();
    void setupUndoManager();
    void setupPrintInfo();
    void didChangePrintInfo(const DocumentPrintInfo& printInfo);

    // Every failure gives an error; success gives none.
    bool readFromData(const QByteArray& data, const QString& type, PlatformDocumentError* error);
    // Null with an error on every failure.
    QByteArray dataOfType(const QString& type, PlatformDocumentError* error);
    // Native drawings are read and written through a bounded window, never whole; the other
    // kinds go through readFromData. A failure of the device opens nothing; on a failed write
    // the caller discards what the file got.
    bool readFromDevice(QIODevice& device, const QString& type, PlatformDocumentError* error);
    bool writeToDevice(QIODevice& device, const QString& type, PlatformDocumentError* error);
    // The parts of the file last read that were cut off and left out, once; none for a whole
    // file.
    QStringList takeUnreadParts();
    // The error a reader's result code stands for; none for 0.
    static PlatformDocumentError errorWithOSError(int code);

    // A new private folder (owner only) named by a fresh UUID under the temporary folder;
    // empty when it cannot be made.
    static QUrl createOriginalDataDirectory();

    // None without a document.
    std::unique_ptr<QLCDocumentScreenView> createDocumentScreenView() const;

    Layer* activeLayer() const;
    // Empty without a document or an active layer.
    QString activeLayerName() const;
    QString activeLayerScaleString() const;
    bool showGridLines() const;
    bool showPageBreak() const;
    bool showRulers() const;
    bool showGuideLines() const;
    bool snapToObject() const;
    bool snapToGuides() const;
    bool smartSnap() const;
    bool crossCursor() const;
    QSizeF viewPages() const;
    void setViewPages(QSizeF pages);
    QSizeF printPageSize() const;

    int16_t* printFlags() const;
    bool lastPageFirst() const;
    void setLastPageFirst(bool on);
    bool horisontalOrder() const;
    void setHorisontalOrder(bool on);
    bool printRegistrationMarks() const;
    void setPrintRegistrationMarks(bool on);
    QLPrintSettings printSettings() const;
    void setPrintSettings(const QLPrintSettings& settings);
    // Exports the drawing as PDF at the file URL; false when nothing could be written.
    bool doExportToPDFAt(const QUrl& url, int backgroundOption, int exportOption) const;


private:
    void setPrintFlag(int16_t bit, bool on);
    void setUnreadParts(const std::vector<std::string>& parts);

    CDocument* m_document = nullptr;
    std::weak_ptr<QLCDocumentOwner> m_owner;
    QStringList m_unreadParts;
};

// The scale names of the English and metric tables, from 1; empty past their ends.
QString EnglishScaleName(int index);
QString MetricScaleName(int index);
