/*
 * Wraps one engine drawing for a platform document: reads and writes it by type name, and passes
 * its settings between engine and window layer. A read builds a whole new document first, then
 * swaps it in with setDocument and ties it to the owner with setupModelDocument, so a failed read
 * leaves the current drawing in place. Engine result codes and exceptions are turned into
 * PlatformDocumentError values before they reach the caller. The owner is held weakly and locked
 * at each use, and the queries tolerate a missing drawing.
 */
#include "app/view/QLCDocument.h"

#include "app/view/DocumentFrame.h"
#include "app/view/FrameViewHost.h"
#include "app/view/IODeviceStreamDevice.h"
#include "app/view/QLCDocumentScreenView.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocSettings.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/fileio/ForeignDocument.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/geometry/LException.h"
#include "engine/stream/QLDeviceStream.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QUuid>
#include <QWidget>

#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace {

// Position is meaning here: entry n is the name for scale index n + 1, so an insertion or a new
// order would rename the scales of existing layers.
const char* const kEnglishScales[] = {"10X", "4X", "2X", "1 : 1", "1 : 2", "3\" = 1'",
    "1 1/2\" = 1'", "1\" = 1'", "3/4\" = 1'", "1/2\" = 1'", "3/8\" = 1'", "1/4\" = 1'",
    "3/16\"= 1'", "1/8\" = 1'", "1/16\" = 1'", "1\" = 10'", "1\" = 20'", "1\" = 30'", "1\" = 40'",
    "1\" = 50'", "1\" = 100'", "1\" = 200'", "1\" = 500'", "1\" = 1K'", "1\" = 5K'"};
// The empty entry holds index 21, which keeps "1 : 1250" at 22 and "1 : 2500" at 23.
const char* const kMetricScales[] = {"10 : 1", "5 : 1", "4 : 1", "2.5 : 1", "2 : 1", "1 : 1",
    "1 : 2", "1 : 2.5", "1 : 5", "1 : 10", "1 : 20", "1 : 25", "1 : 50", "1 : 100", "1 : 200",
    "1 : 500", "1 : 1K", "1 : 2K", "1 : 5K", "1 : 10K", "", "1 : 1250", "1 : 2500"};

// Indices count from 1, so index 4 reads table[3], "1 : 1" in the English table. N is deduced from
// the array, so the upper bound follows the table's length; 0, negative and larger indices give a
// null string.
template <size_t N> QString ScaleName(const char* const (&table)[N], int index)
{
    if (index < 1 || size_t(index) > N)
        return QString();
    return QString::fromUtf8(table[index - 1]);
}

// These are the types handed to the native reader; the foreign type is tested separately in
// readFromData.
bool IsNativeType(const QString& type)
{
    return type == DocumentTypes::quillonDocument || type == DocumentTypes::quillon6Document
        || type == DocumentTypes::lintelDocument || type == DocumentTypes::quillonTemplate
        || type == DocumentTypes::lintelTemplate || type == DocumentTypes::quillon6Template;
}

// A subset of the native types: the two quillon6 types can be read but not written, so such a
// drawing has to be saved under another type.
bool IsWritableType(const QString& type)
{
    return type == DocumentTypes::quillonDocument || type == DocumentTypes::lintelDocument
        || type == DocumentTypes::quillonTemplate || type == DocumentTypes::lintelTemplate;
}

} // namespace

QLCDocumentOwner::~QLCDocumentOwner() = default;

QString EnglishScaleName(int index)
{
    return ScaleName(kEnglishScales, index);
}

QString MetricScaleName(int index)
{
    return ScaleName(kMetricScales, index);
}

QLCDocument::QLCDocument(std::weak_ptr<QLCDocumentOwner> ownerDocument)
    : m_owner(std::move(ownerDocument))
{
}

QLCDocument::QLCDocument(std::weak_ptr<QLCDocumentOwner> ownerDocument, const QString&)
    : m_owner(std::move(ownerDocument))
{
    const bool option
        = AppKitServices::modifierKeys().currentModifierFlags() & ModifierFlag::Option;
    DocSettings settings;
    InitDocumentSettings(settings, nullptr);
    // The high half of fPages counts pages across and the low half pages down, so 0x00010001 is
    // one page. The resolution comes from fDefUnits, so the settings have to be initialised first.
    DrawingSize size {0x00010001, GetUnitResolution(settings.fUnits.fDefUnits, false)};
    bool showRulers = true;
    bool showGrid = true;
    if (option)
        InitDefaultDocumentSettings(settings, showRulers, showGrid);
    else
        GetDocumentPreferences().InitNewDocumentSettingsFromPreferences(
            settings, showRulers, showGrid, size);
    auto* document = new CDocument(settings, size, showGrid, !option);
    // The page count and the ruler state are set on the frame, which exists only once the document
    // has been built.
    if (StdFrame* frame = document->GetFrame()) {
        frame->SetDrawingSizeInPages(size.fPages);
        frame->SetShowRulers(showRulers);
    }
    // The document is stored first because both setup steps work on m_document and do nothing
    // while it is null.
    setDocument(document);
    setupModelDocument();
}

QLCDocument::~QLCDocument()
{
    // Close comes before delete here, in setDocument and where a torn read is dropped; keep that
    // order for any new path that disposes of a document.
    if (m_document) {
        m_document->Close();
        delete m_document;
    }
}

void QLCDocument::setDocument(CDocument* document)
{
    // Without this test, setting the current document again would delete it and then keep a
    // dangling pointer. Null is accepted and leaves the wrapper without a drawing.
    if (document == m_document)
        return;
    if (m_document) {
        m_document->Close();
        delete m_document;
    }
    m_document = document;
}

void QLCDocument::close()
{
    // The pointer is kept, so document() still returns the closed document until it is replaced or
    // the wrapper is destroyed.
    if (m_document)
        m_document->Close();
}

void QLCDocument::setupModelDocument()
{
    setupPrintInfo();
    setupUndoManager();
}

void QLCDocument::setupUndoManager()
{
    if (!m_document)
        return;
    const std::shared_ptr<QLCDocumentOwner> owner = m_owner.lock();
    // If the owner has already gone, the engine still gets an undo manager, built on a null
    // platform one.
    m_document->SetUndoManager(new CUndoManager(owner ? owner->undoManager() : nullptr));
}

void QLCDocument::setupPrintInfo()
{
    const std::shared_ptr<QLCDocumentOwner> owner = m_owner.lock();
    PrintInfo* info = m_document ? m_document->GetPrintInfo() : nullptr;
    // Copies from engine to owner, so a drawing just read brings its own page format along;
    // didChangePrintInfo goes the other way. With either side missing, the owner's values stay as
    // they are.
    if (!owner || !info)
        return;
    DocumentPrintInfo& target = owner->printInfo();
    target.pageFormat = info->GetPageFormat();
    target.printSettings = info->GetPrintSettings();
}

void QLCDocument::didChangePrintInfo(const DocumentPrintInfo& printInfo)
{
    PrintInfo* info = m_document ? m_document->GetPrintInfo() : nullptr;
    if (!info)
        return;
    SetPageLayout(*info, printInfo.pageFormat);
    SetPrintSettings(*info, printInfo.printSettings);
    // Runs after the new layout is stored, so that the frame works from the changed page. The cast
    // is needed because GetFrame returns the base frame type.
    if (auto* frame = dynamic_cast<DocumentFrame*>(m_document->GetFrame()))
        frame->UpdateExtentAndMaxZoom();
}

PlatformDocumentError QLCDocument::errorWithOSError(int code)
{
    // The table is looked up by the code cut to 16 bits, while the domain test below uses the full
    // value. A code without an entry gives the empty error, the same as success.
    const std::optional<FileReadError> e = FileReadErrorForCode(short(code));
    if (!e)
        return PlatformDocumentError();
    QVariantMap info;
    // Empty texts are left out, so a key's presence in the map means there is something to show.
    if (!e->fFailureReason.empty())
        info.insert(PlatformDocumentError::localizedFailureReasonKey,
            QCoreApplication::translate("QLCDocument", e->fFailureReason.c_str()));
    if (!e->fRecoverySuggestion.empty())
        info.insert(PlatformDocumentError::localizedRecoverySuggestionKey,
            QCoreApplication::translate("QLCDocument", e->fRecoverySuggestion.c_str()));
    // These three codes are reported in the Cocoa domain and the rest as OSStatus; the number
    // passed on is the table entry's fCode, not the code that came in.
    const bool fileRead = code == kErrReadError || code == -999 || code == kErrNestedTooDeep;
    return PlatformDocumentError(fileRead ? QString(PlatformDocumentError::cocoaDomain)
                                          : QString(PlatformDocumentError::osStatusDomain),
        e->fCode, info);
}

namespace {

// Runs a reader, its exceptions turned into codes. A reader that fails without telling why
// still failed.
template <class Read> CDocument* RunReader(short* code, Read read)
{
    CDocument* doc = nullptr;
    try {
        doc = read(code);
    } catch (const LException& e) {
        *code = short(e.GetErrorCode());
        doc = nullptr;
    } catch (const std::bad_alloc&) {
        *code = -108;
        doc = nullptr;
    }
    // Covers a reader that returns null with code 0 and also an LException whose code is 0: both
    // become kErrReadError. Callers can therefore rely on a null document having a nonzero code.
    if (!doc && *code == 0)
        *code = kErrReadError;
    return doc;
}

} // namespace

// Replaces the list from the previous read, so an empty argument clears it. The names serve as
// translation keys and are translated now, not when they are taken.
void QLCDocument::setUnreadParts(const std::vector<std::string>& parts)
{
    m_unreadParts.clear();
    for (const std::string& part : parts)
        m_unreadParts.append(QCoreApplication::translate("QLCDocument", part.c_str()));
}

QStringList QLCDocument::takeUnreadParts()
{
    // Hands the list over and leaves an empty one, so a second call reports nothing until another
    // file is read.
    return std::exchange(m_unreadParts, {});
}

bool QLCDocument::readFromData(
    const QByteArray& data, const QString& type, PlatformDocumentError* error)
{
    const auto fail = [error](PlatformDocumentError e) {
        if (error)
            *error = std::move(e);
        return false;
    };
    const bool foreign = type == DocumentTypes::penwickDocument;
    if (!foreign && !IsNativeType(type))
        return fail(PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError));
    // The stream takes an int32_t length: 2,147,483,647 bytes still fit, while one more would turn
    // negative in the cast below.
    if (data.size() > std::numeric_limits<int32_t>::max())
        return fail(errorWithOSError(kErrReadError));

    short code = 0;
    std::vector<std::string> unread;
    CDocument* read = RunReader(&code, [&](short* c) {
        QLMemoryStream stream(const_cast<char*>(data.constData()), int32_t(data.size()), false);
        // The foreign reader is not given the unread list, so a foreign drawing reports no missing
        // parts.
        return foreign ? ReadForeignDocument(&stream, false, c)
                       : ReadNativeDocument(&stream, false, c, &unread);
    });
    if (!read)
        return fail(errorWithOSError(code));
    // Reached only with a complete new document; this is where the old one is closed and deleted.
    // Pointers taken from document() before the read are invalid afterwards.
    setDocument(read);
    setupModelDocument();
    setUnreadParts(unread);
    if (error)
        *error = errorWithOSError(code);
    return true;
}

namespace {

// The window's frame as it is now, for the file; a drawing without a shown window keeps the
// frame it was read with.
void KeepWindowFrame(CDocument* document)
{
    auto* frame = document ? dynamic_cast<DocumentFrame*>(document->GetFrame()) : nullptr;
    auto* view = frame ? dynamic_cast<QWidget*>(frame->GetOwnerView()) : nullptr;
    // A hidden window's frame is not taken, so saving a drawing that was never shown does not
    // overwrite the stored position.
    if (!view || !view->window() || !view->window()->isVisible())
        return;
    frame->GetWindowRect(document->fWindowFrame);
}

} // namespace

QByteArray QLCDocument::dataOfType(const QString& type, PlatformDocumentError* error)
{
    const auto fail = [error](PlatformDocumentError e) {
        if (error)
            *error = std::move(e);
        return QByteArray();
    };
    if (!IsWritableType(type) || !m_document)
        return fail(PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileWriteUnknownError));
    short code = 0;
    QByteArray out;
    try {
        QLMemoryStream stream;
        // Has to precede the write, since it changes the document that is about to be written.
        KeepWindowFrame(m_document);
        code = WriteNativeDocument(&stream, m_document);
        if (code == 0) {
            const int32_t length = stream.GetLength();
            // Detaching makes the buffer this function's to release, hence the free below. The
            // bytes are copied into the result first, and free accepts a null buffer.
            void* buffer = stream.DetachDataBuffer();
            if (buffer && length > 0)
                out = QByteArray(static_cast<const char*>(buffer), length);
            std::free(buffer);
        }
    } catch (const LException& e) {
        code = short(e.GetErrorCode());
        // An exception carrying code 0 would pass for success in the test below, so it gets a
        // nonzero code.
        if (code == 0)
            code = -20;
    } catch (const std::bad_alloc&) {
        code = -108;
    }
    if (code != 0)
        return fail(PlatformDocumentError(PlatformDocumentError::osStatusDomain, code));
    // An empty file is no drawing.
    if (out.isEmpty())
        return fail(PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileWriteUnknownError));
    if (error)
        *error = PlatformDocumentError();
    return out;
}

bool QLCDocument::readFromDevice(
    QIODevice& device, const QString& type, PlatformDocumentError* error)
{
    if (!IsNativeType(type)) {
        // readAll returns whatever it got even when the device fails midway, so the error state of
        // a file is checked before the bytes are used. Devices that are not files skip that check.
        const QByteArray data = device.readAll();
        auto* file = qobject_cast<QFileDevice*>(&device);
        if (file && file->error() != QFileDevice::NoError)
            return false;
        return readFromData(data, type, error);
    }
    const auto fail = [error](PlatformDocumentError e) {
        if (error)
            *error = std::move(e);
        return false;
    };
    // Stream lengths are int32_t, so a larger file is refused before anything is read.
    if (device.size() > std::numeric_limits<int32_t>::max())
        return fail(errorWithOSError(kErrReadError));
    short code = 0;
    std::vector<std::string> unread;
    CDocument* read = RunReader(&code, [&](short* c) -> CDocument* {
        IODeviceStreamDevice storage(device);
        QLDeviceStream stream(&storage);
        CDocument* doc = ReadNativeDocument(&stream, false, c, &unread);
        // A torn read that a reader let pass still fails the whole file.
        if (doc && stream.HasFailed()) {
            // The document is not yet in m_document, so it has to be closed and deleted here.
            // Setting the code makes RunReader's caller report a read error.
            doc->Close();
            delete doc;
            doc = nullptr;
            *c = kErrReadError;
        }
        return doc;
    });
    if (!read)
        return fail(errorWithOSError(code));
    setDocument(read);
    setupModelDocument();
    setUnreadParts(unread);
    if (error)
        *error = errorWithOSError(code);
    return true;
}

bool QLCDocument::writeToDevice(
    QIODevice& device, const QString& type, PlatformDocumentError* error)
{
    const auto fail = [error](PlatformDocumentError e) {
        if (error)
            *error = std::move(e);
        return false;
    };
    if (!IsWritableType(type) || !m_document)
        return fail(PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileWriteUnknownError));
    short code = 0;
    int32_t length = 0;
    try {
        IODeviceStreamDevice storage(device);
        QLDeviceStream stream(&storage);
        KeepWindowFrame(m_document);
        code = WriteNativeDocument(&stream, m_document);
        // Flushed before the failure check because buffered bytes may meet a device error only
        // now. A code from the writer itself takes precedence over the general write error.
        const int32_t flushed = stream.Flush();
        if (code == 0 && (flushed != 0 || stream.HasFailed()))
            code = kErrWriteError;
        // Taken inside the block because the stream is gone after it; length stays 0 when an
        // exception skips this line.
        length = stream.GetLength();
    } catch (const LException& e) {
        code = short(e.GetErrorCode());
        if (code == 0)
            code = -20;
    } catch (const std::bad_alloc&) {
        code = -108;
    }
    if (code != 0)
        return fail(PlatformDocumentError(PlatformDocumentError::osStatusDomain, code));
    // An empty file is no drawing.
    if (length <= 0)
        return fail(PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileWriteUnknownError));
    if (error)
        *error = PlatformDocumentError();
    return true;
}

QUrl QLCDocument::createOriginalDataDirectory()
{
    const QDir temp = QDir::temp();
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the owner may enter it: the original file data it keeps is private.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // mkdir also fails when the name already exists, so an existing folder is never adopted.
    if (!temp.mkdir(name, owner))
        return QUrl();
    const QString path = temp.filePath(name);
    // The creation mode is subject to the umask.
    if (!QFile::setPermissions(path, owner))
        return QUrl();
    return QUrl::fromLocalFile(path);
}

std::unique_ptr<QLCDocumentScreenView> QLCDocument::createDocumentScreenView() const
{
    if (!m_document)
        return nullptr;
    // The caller owns the view, but the frame belongs to the document, so the view must not be
    // used after the document is replaced or deleted.
    return std::make_unique<QLCDocumentScreenView>(m_document->GetFrame());
}

Layer* QLCDocument::activeLayer() const
{
    return m_document ? m_document->GetActiveLayer() : nullptr;
}

QString QLCDocument::activeLayerName() const
{
    Layer* layer = activeLayer();
    return layer ? QString::fromStdString(layer->GetName()) : QString();
}

QString QLCDocument::activeLayerScaleString() const
{
    Layer* layer = activeLayer();
    if (!layer)
        return QStringLiteral("1 : 1");
    CScaleTable* table = m_document->GetScaleTable();
    if (table->HasCustomScale()) {
        // A custom scale has no name in the tables, so its ratio is written out: fN 1 and fD 48
        // give "1 : 48".
        const LongRatio s = layer->GetScaleRatio();
        return QString::asprintf("%d : %d", int(s.fN), int(s.fD));
    }
    // The same index means different scales in the two tables: 4 is "1 : 1" in English and "2.5 :
    // 1" in metric. Any table type other than metric uses the English names.
    const int index = layer->GetScaleIndex(false);
    return table->GetTableType() == CScaleTable::kMetricTable ? MetricScaleName(index)
                                                              : EnglishScaleName(index);
}

bool QLCDocument::showGridLines() const
{
    return m_document && m_document->GetFrame() && m_document->GetFrame()->fShowGrid;
}

bool QLCDocument::showPageBreak() const
{
    return m_document && m_document->IsShowPageBreaks();
}

bool QLCDocument::showRulers() const
{
    return m_document && m_document->GetFrame() && m_document->GetFrame()->GetShowRulers();
}

bool QLCDocument::showGuideLines() const
{
    return m_document && m_document->IsShowGuideLines();
}

bool QLCDocument::snapToObject() const
{
    return m_document && m_document->IsSnapToObject();
}

bool QLCDocument::snapToGuides() const
{
    return m_document && m_document->IsSnapToGuides();
}

bool QLCDocument::smartSnap() const
{
    return m_document && m_document->IsSmartSnap();
}

bool QLCDocument::crossCursor() const
{
    // The cursor setting belongs to DocumentFrame, so any other kind of frame answers false.
    auto* frame = m_document ? dynamic_cast<DocumentFrame*>(m_document->GetFrame()) : nullptr;
    return frame && frame->GetUseCrossCursor();
}

QSizeF QLCDocument::viewPages() const
{
    StdFrame* frame = m_document ? m_document->GetFrame() : nullptr;
    return frame ? QSizeF(frame->fPagesAcross, frame->fPagesDown) : QSizeF();
}

void QLCDocument::setViewPages(QSizeF pages)
{
    StdFrame* frame = m_document ? m_document->GetFrame() : nullptr;
    if (!frame)
        return;
    // Fractions are cut off, and the uint16_t step keeps a negative count from spreading its sign
    // bits into the other half. A size of 3 by 2 packs to 0x00030002, 3 across and 2 down.
    const uint32_t down = uint16_t(int16_t(pages.height()));
    const uint32_t across = uint16_t(int16_t(pages.width()));
    frame->SetDrawingSizeInPages(int32_t((across << 16) | down));
}

QSizeF QLCDocument::printPageSize() const
{
    if (!m_document)
        return QSizeF();
    // The size of the adjusted page rectangle, in the engine's coordinates rather than the units
    // of the page layout.
    const CRect r = m_document->GetAdjustedPageRect();
    return QSizeF(r.right - r.left, r.bottom - r.top);
}

int16_t* QLCDocument::printFlags() const
{
    // Points into the document itself, so it must not be kept across setDocument. Bit 1 stands for
    // vertical order, 2 for registration marks and 4 for last page first; a value of 5 means last
    // page first, vertical order, no marks.
    return m_document ? &m_document->fAttributes.fPrintOptions : nullptr;
}

void QLCDocument::setPrintFlag(int16_t bit, bool on)
{
    // Changes the one bit and keeps the others: clearing 4 in 6 leaves 2. Without a document
    // nothing happens.
    if (int16_t* flags = printFlags())
        *flags = int16_t(on ? (*flags | bit) : (*flags & ~bit));
}

bool QLCDocument::lastPageFirst() const
{
    const int16_t* flags = printFlags();
    return flags && (*flags & 4);
}

void QLCDocument::setLastPageFirst(bool on)
{
    if (on != lastPageFirst())
        setPrintFlag(4, on);
}

bool QLCDocument::horisontalOrder() const
{
    const int16_t* flags = printFlags();
    // The bit is stored inverted, so cleared flags mean horizontal order. Without a document the
    // answer is false, although QLPrintSettings starts out true.
    return flags && !(*flags & 1);
}

void QLCDocument::setHorisontalOrder(bool on)
{
    // Negated to match the getter: asking for horizontal order clears bit 1.
    if (on != horisontalOrder())
        setPrintFlag(1, !on);
}

bool QLCDocument::printRegistrationMarks() const
{
    const int16_t* flags = printFlags();
    return flags && (*flags & 2);
}

void QLCDocument::setPrintRegistrationMarks(bool on)
{
    if (on != printRegistrationMarks())
        setPrintFlag(2, on);
}

QLPrintSettings QLCDocument::printSettings() const
{
    QLPrintSettings s;
    s.lastPageFirst = lastPageFirst();
    s.printRegistrationMarks = printRegistrationMarks();
    s.horisontalOrder = horisontalOrder();
    s.printBackground = m_document && m_document->fAttributes.fPrintBackground;
    return s;
}

void QLCDocument::setPrintSettings(const QLPrintSettings& settings)
{
    if (!m_document)
        return;
    // The three setters each touch their own bit of the shared flags, so their order does not
    // matter; the background option is a separate field.
    setLastPageFirst(settings.lastPageFirst);
    setPrintRegistrationMarks(settings.printRegistrationMarks);
    setHorisontalOrder(settings.horisontalOrder);
    m_document->fAttributes.fPrintBackground = settings.printBackground ? 1 : 0;
}

bool QLCDocument::doExportToPDFAt(const QUrl& url, int backgroundOption, int exportOption) const
{
    // Only a file URL has a local path; for others toLocalFile would give an empty string.
    if (!m_document || !url.isLocalFile())
        return false;
    return ExportDocumentToPDF(
        url.toLocalFile().toStdString(), m_document, backgroundOption, exportOption);
}
