/*
 * Reads and writes a single QString under the plain-text type. It asks for its value as a string
 * but takes UTF-8 bytes as well, and it writes the QString itself, leaving conversion to whoever
 * reads the item.
 */
#include "platform/appkit/PasteboardString.h"

#include "platform/appkit/PasteboardTypes.h"

PasteboardString::PasteboardString(QString string)
    : string_(std::move(string))
{
}

PasteboardReadingClass PasteboardString::readingClass()
{
    return PasteboardReadingClass::of<PasteboardString>(QStringLiteral("PasteboardString"));
}

QStringList PasteboardString::readableTypesForPasteboard(Pasteboard*)
{
    return {PasteboardTypes::string()};
}

PasteboardReadingOptions PasteboardString::readingOptionsForType(const QString&, Pasteboard*)
{
    return PasteboardReadingAsString;
}

bool PasteboardString::initWithPasteboardPropertyList(
    const QVariant& propertyList, const QString& ofType)
{
    if (ofType != PasteboardTypes::string())
        return false;
    // A value that is neither text nor bytes is refused, and string_ keeps what it had.
    if (propertyList.typeId() == QMetaType::QString)
        string_ = propertyList.toString();
    else if (propertyList.typeId() == QMetaType::QByteArray)
        string_ = QString::fromUtf8(propertyList.toByteArray());
    else
        return false;
    return true;
}

QStringList PasteboardString::writableTypesForPasteboard(Pasteboard*) const
{
    // Offered even when the string is empty, unlike a null image, which offers no type.
    return {PasteboardTypes::string()};
}

QVariant PasteboardString::pasteboardPropertyListForType(const QString& type) const
{
    if (type != PasteboardTypes::string())
        return {};
    return string_;
}
