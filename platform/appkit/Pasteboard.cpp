/*
 * Keeps a list of items for each pasteboard and ties the general one to the system clipboard.
 * Reading contents starts with refreshFromClipboard(), which replaces the items when the clipboard
 * holds data that this pasteboard did not put there; adding items or types ends in publish(),
 * which offers the list to the clipboard as mime data. Other pasteboards have clipboard_ false, so
 * both steps return at once for them. The change count rises on clearing and on importing, not on
 * adding.
 */
#include "platform/appkit/Pasteboard.h"

#include "platform/appkit/PasteboardMimeData.h"
#include "platform/appkit/PasteboardTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QUrl>

namespace {

// The clipboard needs a GUI application. Without one this is null, and the general pasteboard just
// keeps its items in memory.
QClipboard* systemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
}

// The registry owns a share of each named pasteboard, which therefore lives at least until
// releaseGlobally() removes it.
QHash<QString, std::shared_ptr<Pasteboard>>& namedPasteboards()
{
    static QHash<QString, std::shared_ptr<Pasteboard>> pasteboards;
    return pasteboards;
}

// The items of a QMimeData written elsewhere: one item with every format, file locations
// (one per item, as other programs list them) aside.
std::vector<std::shared_ptr<PasteboardItem>> itemsFromForeignMimeData(const QMimeData* mimeData)
{
    std::vector<std::shared_ptr<PasteboardItem>> items;
    if (!mimeData)
        return items;
    const QString uriList = PasteboardTypes::mimeTypeForType(PasteboardTypes::fileURL());
    QList<std::pair<QString, QString>> formats;
    for (const QString& format : mimeData->formats()) {
        if (format == uriList)
            continue;
        formats.append({PasteboardTypes::typeForMimeType(format), format});
    }
    QList<QUrl> fileURLs;
    if (mimeData->hasUrls()) {
        for (const QUrl& url : mimeData->urls()) {
            if (url.isLocalFile())
                fileURLs.append(url);
        }
    }
    if (formats.isEmpty() && fileURLs.isEmpty())
        return items;
    items.push_back(PasteboardItem::withForeignFormats(mimeData, formats));
    // The first file joins the item that carries the other formats and each further file gets its
    // own: text with three files gives three items.
    for (qsizetype i = 0; i < fileURLs.size(); ++i) {
        if (i > 0)
            items.push_back(std::make_shared<PasteboardItem>());
        items.back()->setString(
            fileURLs[i].toString(QUrl::FullyEncoded), PasteboardTypes::fileURL());
    }
    return items;
}

} // namespace

PasteboardReading::~PasteboardReading() = default;

Pasteboard::Pasteboard(Private, QString name, bool clipboard)
    : name_(std::move(name))
    , clipboard_(clipboard)
{
}

Pasteboard::~Pasteboard() = default;

QString Pasteboard::generalName()
{
    return QStringLiteral("general");
}

QString Pasteboard::dragName()
{
    return QStringLiteral("drag");
}

std::shared_ptr<Pasteboard> Pasteboard::general()
{
    static std::shared_ptr<Pasteboard> general = [] {
        auto pasteboard = std::make_shared<Pasteboard>(Private {}, generalName(), true);
        if (QClipboard* clipboard = systemClipboard()) {
            std::weak_ptr<Pasteboard> weak = pasteboard;
            // The handler only marks the contents as changed; the import waits for the next
            // refresh. The weak pointer makes a signal that comes after the pasteboard is gone do
            // nothing.
            QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [weak] {
                if (auto p = weak.lock())
                    p->clipboardChanged_ = true;
            });
        }
        return pasteboard;
    }();
    return general;
}

std::shared_ptr<Pasteboard> Pasteboard::withName(const QString& name)
{
    // The general name does not enter the registry, so both ways of asking for it give the same
    // object.
    if (name == generalName())
        return general();
    auto& pasteboards = namedPasteboards();
    auto it = pasteboards.find(name);
    if (it == pasteboards.end())
        it = pasteboards.insert(name, std::make_shared<Pasteboard>(Private {}, name, false));
    return it.value();
}

std::shared_ptr<Pasteboard> Pasteboard::withMimeData(const QMimeData* mimeData)
{
    auto pasteboard = std::make_shared<Pasteboard>(Private {}, QString(), false);
    // Null mime data fails the cast and imports no items, which leaves an empty pasteboard.
    if (auto* ours = qobject_cast<const PasteboardMimeData*>(mimeData))
        pasteboard->items_ = ours->items(); // shared: their providers still answer
    else
        pasteboard->items_ = itemsFromForeignMimeData(mimeData);
    return pasteboard;
}

// Names run unique-1, unique-2 and so on. The registry gets no share, so the pasteboard lives only
// as long as its holders.
std::shared_ptr<Pasteboard> Pasteboard::withUniqueName()
{
    static int serial = 0;
    return std::make_shared<Pasteboard>(
        Private {}, QStringLiteral("unique-%1").arg(++serial), false);
}

// Drops the registry's share only: holders keep a working pasteboard, while the next withName()
// makes a new, empty one. A caller needs a share of its own to go on using this one.
void Pasteboard::releaseGlobally()
{
    if (!name_.isEmpty() && name_ != generalName())
        namedPasteboards().remove(name_);
}

QString Pasteboard::name() const
{
    return name_;
}

int Pasteboard::changeCount()
{
    refreshFromClipboard();
    return changeCount_;
}

int Pasteboard::clearContents()
{
    items_.clear();
    imported_ = nullptr;
    ++changeCount_;
    // Publishing the empty list claims the clipboard, so the next refresh finds this pasteboard's
    // own data and does not import the old contents again.
    publish();
    return changeCount_;
}

bool Pasteboard::writeObjects(const std::vector<std::shared_ptr<PasteboardWriting>>& objects)
{
    // Bring the list up to date first, so that the new items join what the clipboard holds now.
    refreshFromClipboard();
    bool wrote = false;
    for (const auto& object : objects) {
        if (!object)
            continue;
        // A ready item is taken over as it is; any other object is asked for its types and values,
        // which are gathered in a new item.
        if (auto item = std::dynamic_pointer_cast<PasteboardItem>(object)) {
            adopt(item);
            wrote = true;
            continue;
        }
        auto item = std::make_shared<PasteboardItem>();
        for (const QString& type : object->writableTypesForPasteboard(this)) {
            const QVariant value = object->pasteboardPropertyListForType(type);
            if (value.isValid() && !value.isNull())
                item->setPropertyList(value, type);
        }
        // An object that gave no usable value leaves no empty item behind and does not count as
        // written.
        if (item->types().isEmpty())
            continue;
        adopt(item);
        wrote = true;
    }
    // One publish for the whole batch, so the clipboard is set once however many objects came.
    if (wrote)
        publish();
    return wrote;
}

// Tries the classes on each item in the order given. The first one that makes an object takes the
// item, so an item gives at most one object; a missing value or a null result passes the item on
// to the next class.
std::vector<std::shared_ptr<PasteboardReading>> Pasteboard::readObjectsForClasses(
    const std::vector<PasteboardReadingClass>& classes)
{
    refreshFromClipboard();
    std::vector<std::shared_ptr<PasteboardReading>> objects;
    // A provider may change the list while it is read; walk a copy.
    const auto items = items_;
    for (const auto& item : items) {
        for (const PasteboardReadingClass& readingClass : classes) {
            if (!readingClass.readableTypes || !readingClass.make)
                continue;
            const QString type = item->availableTypeFromArray(readingClass.readableTypes(this));
            if (type.isEmpty())
                continue;
            const PasteboardReadingOptions options = readingClass.readingOptions
                ? readingClass.readingOptions(type, this)
                : PasteboardReadingAsData;
            QVariant value;
            // With both bits set the property list wins over the string; with neither the value is
            // read as data.
            if (options & PasteboardReadingAsPropertyList)
                value = item->propertyListForType(type);
            else if (options & PasteboardReadingAsString)
                value = item->stringForType(type);
            else
                value = item->dataForType(type);
            if (!value.isValid() || value.isNull())
                continue;
            if (auto object = readingClass.make(value, type)) {
                objects.push_back(std::move(object));
                break;
            }
        }
    }
    return objects;
}

// Compares types only and asks for no value, so a true answer does not promise that
// readObjectsForClasses() makes an object.
bool Pasteboard::canReadObjectForClasses(const std::vector<PasteboardReadingClass>& classes)
{
    refreshFromClipboard();
    for (const auto& item : items_) {
        for (const PasteboardReadingClass& readingClass : classes) {
            if (readingClass.readableTypes
                && !item->availableTypeFromArray(readingClass.readableTypes(this)).isEmpty())
                return true;
        }
    }
    return false;
}

bool Pasteboard::canReadItemWithDataConformingToTypes(const QStringList& types)
{
    refreshFromClipboard();
    for (const auto& item : items_) {
        if (!item->availableTypeFromArray(types).isEmpty())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<PasteboardItem>> Pasteboard::pasteboardItems()
{
    refreshFromClipboard();
    return items_;
}

QStringList Pasteboard::types()
{
    refreshFromClipboard();
    QStringList result;
    for (const auto& item : items_) {
        for (const QString& type : item->types()) {
            if (!result.contains(type))
                result.append(type);
            // File names are offered beside a file URL although no item needs to hold them;
            // propertyListForType() works them out on request.
            if (type == PasteboardTypes::fileURL()
                && !result.contains(PasteboardTypes::filenames()))
                result.append(PasteboardTypes::filenames());
        }
    }
    return result;
}

QString Pasteboard::availableTypeFromArray(const QStringList& types)
{
    const QStringList available = this->types();
    // The caller's order decides: asked for B then A where both are present, this answers B.
    for (const QString& type : types) {
        if (available.contains(type))
            return type;
    }
    return {};
}

QByteArray Pasteboard::dataForType(const QString& type)
{
    refreshFromClipboard();
    for (const auto& item : items_) {
        // The first item that has the type answers, even if its data turns out empty; later items
        // are not tried.
        if (item->hasType(type))
            return item->dataForType(type);
    }
    return {};
}

QString Pasteboard::stringForType(const QString& type)
{
    refreshFromClipboard();
    for (const auto& item : items_) {
        if (item->hasType(type))
            return item->stringForType(type);
    }
    return {};
}

QVariant Pasteboard::propertyListForType(const QString& type)
{
    refreshFromClipboard();
    for (const auto& item : items_) {
        if (item->hasType(type))
            return item->propertyListForType(type);
    }
    // File names that no item holds itself are gathered from the file URLs: items for /a and /b
    // give the list /a, /b, and a URL that is not a local file is left out.
    if (type != PasteboardTypes::filenames())
        return {};
    QStringList paths;
    const auto items = items_;
    for (const auto& item : items) {
        if (!item->hasType(PasteboardTypes::fileURL()))
            continue;
        const QUrl url(item->stringForType(PasteboardTypes::fileURL()));
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return {};
    return paths;
}

bool Pasteboard::setData(const QByteArray& data, const QString& type)
{
    return setPropertyList(QVariant(data), type);
}

bool Pasteboard::setString(const QString& string, const QString& type)
{
    return setPropertyList(QVariant(string), type);
}

bool Pasteboard::setPropertyList(const QVariant& propertyList, const QString& type)
{
    refreshFromClipboard();
    if (type.isEmpty() || !propertyList.isValid())
        return false;
    // Both flags are taken before the value is set, since afterwards the item exists and may have
    // the type in either case. A new value for a type already present does not publish again.
    const bool made = items_.empty();
    const bool added = !firstItemForSetting().hasType(type);
    const bool set = items_.front()->setPropertyList(propertyList, type);
    if (made || added)
        publish();
    return set;
}

QMimeData* Pasteboard::createMimeData(DraggingSource* source)
{
    // shared_from_this() needs a shared owner, which the factory functions provide through
    // make_shared.
    return new PasteboardMimeData(shared_from_this(), items_, source);
}

void Pasteboard::refreshFromClipboard()
{
    if (!clipboard_)
        return;
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return;
    const QMimeData* current = clipboard->mimeData();
    // The clipboard still carries this pasteboard's own data, so the items are current; importing
    // them would raise the change count for nothing.
    if (auto* ours = qobject_cast<const PasteboardMimeData*>(current);
        ours && ours->origin() == this) {
        clipboardChanged_ = false;
        return;
    }
    // The same foreign data, already imported. The pointer alone would not prove that, since new
    // data may come to lie at the same address; hence the flag as well.
    if (!clipboardChanged_ && imported_ && imported_ == current)
        return;
    clipboardChanged_ = false;
    // A clipboard that was empty and still is does not count as a change.
    if (!current && !imported_ && items_.empty())
        return;
    // Another program (or another pasteboard) wrote to the clipboard.
    items_ = itemsFromForeignMimeData(current);
    imported_ = current;
    ++changeCount_;
}

void Pasteboard::publish()
{
    if (!clipboard_)
        return;
    if (QClipboard* clipboard = systemClipboard()) {
        // The clipboard takes ownership of the mime data. Setting it can emit dataChanged, whose
        // handler raises the flag, so the flag is cleared after the call and not before.
        clipboard->setMimeData(createMimeData());
        clipboardChanged_ = false;
    }
}

PasteboardItem& Pasteboard::firstItemForSetting()
{
    // Makes sure there is a front item, which setPropertyList() relies on right after this call.
    if (items_.empty())
        adopt(std::make_shared<PasteboardItem>());
    return *items_.front();
}

void Pasteboard::adopt(const std::shared_ptr<PasteboardItem>& item)
{
    // The link back is weak because the pasteboard owns the item; a strong one would keep both
    // alive for good. An item adopted by a second pasteboard points to that one from then on.
    item->pasteboard_ = weak_from_this();
    items_.push_back(item);
}
