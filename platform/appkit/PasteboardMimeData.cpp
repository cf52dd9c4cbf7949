/*
 * Shows a list of pasteboard items to Qt as one QMimeData. Types turn into MIME names when listed,
 * and a requested MIME name is turned back into a type before the items are searched. Listing and
 * checking look at types alone; values are made in retrieveData().
 */
#include "platform/appkit/PasteboardMimeData.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardTypes.h"

PasteboardMimeData::PasteboardMimeData(const std::shared_ptr<Pasteboard>& pasteboard,
    std::vector<std::shared_ptr<PasteboardItem>> items, DraggingSource* source)
    : pasteboard_(pasteboard)
    , origin_(pasteboard.get())
    , items_(std::move(items))
    , source_(source)
{
}

PasteboardMimeData::~PasteboardMimeData() = default;

QStringList PasteboardMimeData::formats() const
{
    QStringList result;
    for (const auto& item : items_) {
        for (const QString& type : item->types()) {
            // The file-name list has no MIME row, so it would otherwise be listed under its own
            // type name.
            if (type == PasteboardTypes::filenames())
                continue;
            const QString mimeType = PasteboardTypes::mimeTypeForType(type);
            if (!result.contains(mimeType))
                result.append(mimeType);
        }
    }
    return result;
}

bool PasteboardMimeData::hasFormat(const QString& mimeType) const
{
    // Alternative names work here too: UTF8_STRING finds plain text, although formats() lists it
    // only as text/plain.
    const QString type = PasteboardTypes::typeForMimeType(mimeType);
    for (const auto& item : items_) {
        if (item->hasType(type))
            return true;
    }
    return false;
}

QVariant PasteboardMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    const QString type = PasteboardTypes::typeForMimeType(mimeType);
    if (type == PasteboardTypes::fileURL()) {
        // One list of every item's location, as the MIME name carries them all.
        QByteArray list;
        for (const auto& item : items_) {
            if (!item->hasType(type))
                continue;
            const QByteArray url = item->dataForType(type);
            if (url.isEmpty())
                continue;
            list += url;
            list += "\r\n";
        }
        return list.isEmpty() ? QVariant() : QVariant(list);
    }
    for (const auto& item : items_) {
        if (item->hasType(type)) {
            // The first item that has the type decides the answer; later items are not tried, even
            // when its value is null.
            const QByteArray data = item->dataForType(type);
            return data.isNull() ? QVariant() : QVariant(data);
        }
    }
    return {};
}
