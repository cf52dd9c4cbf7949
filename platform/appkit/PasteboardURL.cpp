/*
 * Converts between a local file URL and its pasteboard text. Reading replaces the held URL once
 * the text has passed the type, syntax and scheme checks; writing offers no types while the held
 * URL is invalid.
 */
#include "platform/appkit/PasteboardURL.h"

#include "platform/appkit/PasteboardTypes.h"

PasteboardURL::PasteboardURL(QUrl url)
    : url_(std::move(url))
{
}

PasteboardReadingClass PasteboardURL::readingClass()
{
    return PasteboardReadingClass::of<PasteboardURL>(QStringLiteral("PasteboardURL"));
}

QStringList PasteboardURL::readableTypesForPasteboard(Pasteboard*)
{
    return {PasteboardTypes::fileURL()};
}

PasteboardReadingOptions PasteboardURL::readingOptionsForType(const QString&, Pasteboard*)
{
    return PasteboardReadingAsString;
}

bool PasteboardURL::initWithPasteboardPropertyList(
    const QVariant& propertyList, const QString& ofType)
{
    if (ofType != PasteboardTypes::fileURL() || propertyList.typeId() != QMetaType::QString)
        return false;
    // A trailing newline is trimmed first, and StrictMode then rejects malformed text instead of
    // repairing it. A valid http URL still fails at isLocalFile, and a refused value leaves url_
    // as it was.
    const QUrl url(propertyList.toString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return false;
    url_ = url;
    return true;
}

QStringList PasteboardURL::writableTypesForPasteboard(Pasteboard*) const
{
    if (!url_.isValid())
        return {};
    return {PasteboardTypes::fileURL()};
}

QVariant PasteboardURL::pasteboardPropertyListForType(const QString& type) const
{
    if (type != PasteboardTypes::fileURL() || !url_.isValid())
        return {};
    return url_.toString(QUrl::FullyEncoded);
}
