/*
 * Keeps one entry per type and fills it as late as possible. Setting a value marks its entry as
 * asked; a promise stores a provider, and a foreign item a MIME format, with the entry left
 * unasked. The typed reads all go through value(), which consults that source once and keeps the
 * result, and then convert between bytes and text where needed.
 */
#include "platform/appkit/PasteboardItem.h"

#include "platform/appkit/Pasteboard.h"

#include <QMimeData>

PasteboardWriting::~PasteboardWriting() = default;

PasteboardItemDataProvider::~PasteboardItemDataProvider() = default;

PasteboardItem::PasteboardItem() = default;

PasteboardItem::~PasteboardItem() = default;

QStringList PasteboardItem::types() const
{
    QStringList result;
    result.reserve(qsizetype(entries_.size()));
    for (const Entry& e : entries_)
        result.append(e.type);
    return result;
}

bool PasteboardItem::hasType(const QString& type) const
{
    return entry(type) != nullptr;
}

QString PasteboardItem::availableTypeFromArray(const QStringList& types) const
{
    for (const QString& type : types) {
        if (hasType(type))
            return type;
    }
    return {};
}

bool PasteboardItem::setData(const QByteArray& data, const QString& type)
{
    return setPropertyList(QVariant(data), type);
}

bool PasteboardItem::setString(const QString& string, const QString& type)
{
    return setPropertyList(QVariant(string), type);
}

bool PasteboardItem::setPropertyList(const QVariant& propertyList, const QString& type)
{
    // Only an invalid QVariant is refused; an empty QByteArray or QString makes a valid one and is
    // stored.
    if (type.isEmpty() || !propertyList.isValid())
        return false;
    Entry& e = entryForSetting(type);
    e.value = propertyList;
    // A value set directly replaces any promise: with asked true, value() returns it without
    // turning to a provider or a foreign format.
    e.provider.reset();
    e.foreignFormat.clear();
    e.asked = true;
    return true;
}

bool PasteboardItem::setDataProvider(
    std::shared_ptr<PasteboardItemDataProvider> provider, const QStringList& types)
{
    if (!provider || types.isEmpty())
        return false;
    // The names are all checked before an entry is touched, so a list with an empty name in it
    // changes nothing.
    for (const QString& type : types) {
        if (type.isEmpty())
            return false;
    }
    for (const QString& type : types) {
        Entry& e = entryForSetting(type);
        e.value = QVariant();
        e.provider = provider;
        e.asked = false;
    }
    return true;
}

// The reference points into entries_ and holds only until an entry is added, so the readers below
// convert or copy it at once.
const QVariant& PasteboardItem::value(const QString& type)
{
    static const QVariant none;
    Entry* e = entry(type);
    if (!e)
        return none;
    if (!e->asked) {
        // Marked before the call, so a provider that reads the same type while answering gets the
        // value as it stands instead of being called again without end. A type it leaves unset
        // stays invalid and is not asked for twice.
        e->asked = true;
        if (e->provider) {
            // The provider may set values on this item (or clear the pasteboard), so the
            // entry is looked up again afterwards.
            std::shared_ptr<PasteboardItemDataProvider> provider = e->provider;
            // The local pointer keeps the provider alive during the call, since setting the value
            // resets the entry's own pointer, which may be the last one.
            provider->provideDataForType(pasteboard(), *this, type);
            e = entry(type);
            if (!e)
                return none;
        } else if (foreign_ && !e->foreignFormat.isEmpty()) {
            // foreign_ turns null when the QMimeData is destroyed. A first read after that skips
            // this branch and leaves the value invalid for good, as asked is already set.
            const QByteArray bytes = foreign_->data(e->foreignFormat);
            if (!bytes.isNull())
                e->value = bytes;
        }
    }
    return e->value;
}

QByteArray PasteboardItem::dataForType(const QString& type)
{
    // Text is answered as UTF-8, so "é" set with setString reads here as the two bytes C3 A9. A
    // value that is neither bytes nor text gives an empty array.
    const QVariant& v = value(type);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return {};
}

QString PasteboardItem::stringForType(const QString& type)
{
    const QVariant& v = value(type);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return {};
}

QVariant PasteboardItem::propertyListForType(const QString& type)
{
    return value(type);
}

Pasteboard* PasteboardItem::pasteboard() const
{
    // The raw pointer does not keep the pasteboard alive; it is null when pasteboard_ is unset or
    // has expired.
    return pasteboard_.lock().get();
}

QStringList PasteboardItem::writableTypesForPasteboard(Pasteboard*) const
{
    return types();
}

QVariant PasteboardItem::pasteboardPropertyListForType(const QString& type) const
{
    // Const only in its signature: the read may run a provider and store what it sets in the
    // entry.
    return const_cast<PasteboardItem*>(this)->propertyListForType(type);
}

std::shared_ptr<PasteboardItem> PasteboardItem::withForeignFormats(
    const QMimeData* mimeData, const QList<std::pair<QString, QString>>& typesAndFormats)
{
    auto item = std::make_shared<PasteboardItem>();
    item->foreign_ = const_cast<QMimeData*>(mimeData);
    for (const auto& [type, format] : typesAndFormats) {
        Entry& e = item->entryForSetting(type);
        // The first format given for a type wins: text/plain followed by UTF8_STRING for the same
        // type keeps text/plain.
        if (e.foreignFormat.isEmpty())
            e.foreignFormat = format;
    }
    return item;
}

PasteboardItem::Entry* PasteboardItem::entry(const QString& type)
{
    for (Entry& e : entries_) {
        if (e.type == type)
            return &e;
    }
    return nullptr;
}

const PasteboardItem::Entry* PasteboardItem::entry(const QString& type) const
{
    return const_cast<PasteboardItem*>(this)->entry(type);
}

PasteboardItem::Entry& PasteboardItem::entryForSetting(const QString& type)
{
    if (Entry* e = entry(type))
        return *e;
    // Adding an entry may move the others in memory, so an Entry pointer or reference must not be
    // used across this call.
    entries_.push_back(Entry {type, {}, {}, {}, false});
    return entries_.back();
}
