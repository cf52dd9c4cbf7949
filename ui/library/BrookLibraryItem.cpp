/*
 * Reads and writes the files of one item and carries items over the pasteboard. An item read from
 * the pasteboard has no owner and keeps its contents in fInfoCache until its library's insertItem
 * sets the owner and calls saveInfoCache, which moves them into files. An item loaded from disk
 * starts with just its identifier and reads its name and thumbnail path when first asked, then
 * remembers them. File paths are derived through the owning library each time, so they follow the
 * item from staging to its final folder.
 */
#include "ui/library/BrookLibraryItem.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/MacRoman.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UUIDs.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/LibraryFiles.h"
#include "ui/library/QLLibrary.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Fails on any invalid sequence and then leaves out untouched, so the caller can try the next
// encoding. Stateless makes a sequence cut off at the end count as an error too, instead of being
// held for more input.
bool decodeStrictly(const QByteArray& bytes, QStringConverter::Encoding encoding, QString& out)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    out = std::move(text);
    return true;
}

} // namespace

// The strictest test comes first, as Mac OS Roman would accept anything. The bytes "Caf" followed
// by 0x8E are not valid UTF-8 and carry no byte-order mark, so they end up as "Café".
QString DecodeLibraryItemName(const QByteArray& bytes)
{
    QString text;
    if (decodeStrictly(bytes, QStringConverter::Utf8, text))
        return text;
    // A UTF-8 mark is skipped because that decoding has just failed.
    if (const auto detected = QStringConverter::encodingForData(bytes);
        detected && *detected != QStringConverter::Utf8 && decodeStrictly(bytes, *detected, text))
        return text;
    // Every byte has a Mac OS Roman character, so the ASCII step is never reached.
    return DecodeMacRoman(bytes.constData(), bytes.size());
}

BrookLibraryItem::BrookLibraryItem(const std::shared_ptr<BrookLibrary>& owner, QString uuid)
    : fUuid(uuid.isEmpty() ? newUUIDString() : std::move(uuid))
    , fOwner(owner)
{
}

BrookLibraryItem::~BrookLibraryItem() = default;

// The owner is held weakly, so the path is also empty once the library is gone. Callers must check
// for that before using it.
QString BrookLibraryItem::folderPath() const
{
    const std::shared_ptr<BrookLibrary> library = owner();
    return library ? library->folderPath(*this) : QString();
}

QString BrookLibraryItem::filePath(const QString& fileName) const
{
    const QString folder = folderPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

const QString& BrookLibraryItem::name() const
{
    // An unreadable name is remembered as an empty string, so the file is tried once and not on
    // each call.
    if (!fName) {
        QByteArray bytes;
        const QString path = filePath(nameFileName());
        fName = !path.isEmpty() && LibraryFiles::readSmallFile(path, bytes)
            ? DecodeLibraryItemName(bytes)
            : QString();
    }
    return *fName;
}

void BrookLibraryItem::setName(const QString& name)
{
    const std::shared_ptr<BrookLibrary> library = owner();
    if (!library || !library->isMutable())
        return;
    fName = name;
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // does not leave a cut-off name file.
    QSaveFile file(filePath(nameFileName()));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(name.toUtf8());
        file.commit();
    }
}

const std::optional<QString>& BrookLibraryItem::pathToExistingThumbnail() const
{
    // The outer optional tells whether the search has been made, the inner one whether it found
    // anything. A search without result is therefore remembered too.
    if (!fPathToExistingThumbnail) {
        std::optional<QString> found;
        if (!folderPath().isEmpty()) {
            for (const char* extension : {"tiff", "jpg", "png"}) {
                const QString path
                    = filePath(thumbnailBaseName() + QLatin1Char('.') + QLatin1String(extension));
                if (QFileInfo::exists(path)) {
                    found = path;
                    break;
                }
            }
            if (!found && QFileInfo::exists(filePath(imageFileName())))
                found = filePath(imageFileName());
        }
        fPathToExistingThumbnail = found;
    }
    return *fPathToExistingThumbnail;
}

// Runs during insertItem, when the paths lead to the staging folder. Without a cache, or without
// data bytes in it, nothing is written and the result is still true. The values come from a
// pasteboard, so the type of each is checked before use.
bool BrookLibraryItem::saveInfoCache()
{
    if (!fInfoCache)
        return true;
    const QVariant data = fInfoCache->value(QLLibrary::brookLibraryItemDataKey());
    if (data.typeId() != QMetaType::QByteArray)
        return true;
    if (!LibraryFiles::writeFile(filePath(dataFileName()), data.toByteArray()))
        return false;
    const QVariant name = fInfoCache->value(QLLibrary::brookLibraryItemNameKey());
    const QVariant kind = fInfoCache->value(QLLibrary::brookLibraryItemKindKey());
    // An unnamed selection takes the name of its shapes' kind.
    QString chosen;
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty())
        chosen = name.toString();
    else if (kind.typeId() == QMetaType::QString && !kind.toString().isEmpty())
        chosen = kind.toString();
    // A name given as an empty string, with no kind, still writes an empty name file; with neither
    // a name nor a kind, no file is written. An empty name with the kind "Star" becomes "Star".
    if (name.typeId() == QMetaType::QString || !chosen.isEmpty()) {
        if (!LibraryFiles::writeFile(filePath(nameFileName()), chosen.toUtf8()))
            return false;
        // Set here so that name() returns the chosen name without reading the file back.
        fName = chosen;
    }
    const QVariant thumbnail = fInfoCache->value(QLLibrary::brookLibraryItemThumbnailKey());
    if (thumbnail.typeId() == QMetaType::QByteArray
        && !LibraryFiles::writeFile(
            filePath(thumbnailBaseName() + QStringLiteral(".png")), thumbnail.toByteArray()))
        return false;
    // Dropped only once all the writes have succeeded; after a failure the contents are still in
    // memory.
    fInfoCache.reset();
    return true;
}

QStringList BrookLibraryItem::readableTypesForPasteboard(Pasteboard*)
{
    return {PasteboardTypes::libraryItem()};
}

PasteboardReadingOptions BrookLibraryItem::readingOptionsForType(const QString&, Pasteboard*)
{
    // Asks for raw bytes, which is the form fromPasteboardPropertyList requires; it parses the
    // property list itself.
    return PasteboardReadingAsData;
}

std::shared_ptr<BrookLibraryItem> BrookLibraryItem::fromPasteboardPropertyList(
    const QVariant& value, const QString& type)
{
    // Only the current library-item type can be read back, although the legacy type can be
    // written.
    if (type != PasteboardTypes::libraryItem() || value.typeId() != QMetaType::QByteArray)
        return nullptr;
    const QVariant root = PropertyList::fromData(value.toByteArray());
    if (root.typeId() != QMetaType::QVariantMap)
        return nullptr;
    // The new item gets a fresh identifier, so a pasted copy does not collide with the item it
    // came from. The dictionary's entries are not checked until saveInfoCache.
    auto item = std::make_shared<BrookLibraryItem>();
    item->fInfoCache = root.toMap();
    return item;
}

PasteboardReadingClass BrookLibraryItem::readingClass()
{
    return PasteboardReadingClass::of<BrookLibraryItem>(QStringLiteral("BrookLibraryItem"));
}

std::shared_ptr<BrookLibraryItem> BrookLibraryItem::readFromPasteboard(Pasteboard& pasteboard)
{
    // The cast filters the results, so an object of another class is passed over.
    for (const auto& object : pasteboard.readObjectsForClasses({readingClass()}))
        if (auto item = std::dynamic_pointer_cast<BrookLibraryItem>(object))
            return item;
    return nullptr;
}

QStringList BrookLibraryItem::writableTypesForPasteboard(Pasteboard*) const
{
    return QLLibrary::pasteboardTypes();
}

// Both types carry the same dictionary of data and name and differ only in the file the data comes
// from. The keys are the ones saveInfoCache reads, so an item dragged out under the current type
// can be inserted elsewhere. An invalid value means there is nothing to offer for the type.
QVariant BrookLibraryItem::pasteboardPropertyListForType(const QString& type) const
{
    QString fileName;
    if (type == PasteboardTypes::legacyLibraryItem())
        fileName = legacyPictureFileName();
    else if (type == PasteboardTypes::libraryItem())
        fileName = dataFileName();
    else
        return {};
    // A data file that is a link, into the package or out of it, is not followed.
    QByteArray bytes;
    if (!LibraryFiles::readFile(filePath(fileName), bytes))
        return {};
    // A property list cannot hold U+0000: a name read with one travels without it, rather
    // than leaving the item with nothing to drag.
    QString carried = name();
    // Works on a copy, so the item's own name keeps the character.
    carried.remove(QChar(u'\0'));
    const QVariantMap dictionary {{QLLibrary::brookLibraryItemDataKey(), bytes},
        {QLLibrary::brookLibraryItemNameKey(), carried}};
    const QByteArray xml = PropertyList::toXml(dictionary);
    if (xml.isEmpty())
        return {};
    return xml;
}
