/*
 * Carries styled text as undecoded bytes plus the type that says what they are. Reading takes one
 * form; writing gives that form back, with plain text beside it when there is some.
 */
#include "platform/appkit/PasteboardRichText.h"

#include "platform/appkit/PasteboardTypes.h"

PasteboardRichText::PasteboardRichText(QByteArray data, QString type, QString plainText)
    : data_(std::move(data))
    , type_(std::move(type))
    , plainText_(std::move(plainText))
{
}

PasteboardReadingClass PasteboardRichText::readingClass()
{
    return PasteboardReadingClass::of<PasteboardRichText>(QStringLiteral("PasteboardRichText"));
}

QStringList PasteboardRichText::readableTypesForPasteboard(Pasteboard*)
{
    // The order is the preference: RTF, then HTML, then plain text.
    return {PasteboardTypes::rtf(), PasteboardTypes::html(), PasteboardTypes::string()};
}

bool PasteboardRichText::initWithPasteboardPropertyList(
    const QVariant& propertyList, const QString& ofType)
{
    if (!readableTypesForPasteboard(nullptr).contains(ofType))
        return false;
    // This class declares no readingOptionsForType, so its reading class asks for data, and plain
    // text too must arrive as bytes.
    if (propertyList.typeId() != QMetaType::QByteArray)
        return false;
    data_ = propertyList.toByteArray();
    type_ = ofType;
    if (ofType == PasteboardTypes::string())
        plainText_ = QString::fromUtf8(data_);
    return true;
}

QStringList PasteboardRichText::writableTypesForPasteboard(Pasteboard*) const
{
    QStringList types;
    if (!type_.isEmpty())
        types.append(type_);
    // Plain text is not listed twice when it is already the main form. The test is for null, so an
    // empty but non-null text is still offered.
    if (!plainText_.isNull() && type_ != PasteboardTypes::string())
        types.append(PasteboardTypes::string());
    return types;
}

QVariant PasteboardRichText::pasteboardPropertyListForType(const QString& type) const
{
    // Tested first, so an object whose own form is plain text answers with its bytes, not with
    // plainText_.
    if (type == type_)
        return data_;
    if (type == PasteboardTypes::string() && !plainText_.isNull())
        return plainText_;
    return {};
}
