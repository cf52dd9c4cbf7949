/*
 * Moves a picture between pasteboard values and a QImage. Reading decodes the bytes and keeps
 * them, with their type, beside the picture. Writing offers PNG alone: the kept bytes when those
 * were PNG, a fresh encoding otherwise.
 */
#include "platform/appkit/PasteboardImage.h"

#include "platform/appkit/PasteboardTypes.h"
#include "platform/graphics/Image.h"

#include <QBuffer>

PasteboardImage::PasteboardImage(QImage image)
    : image_(std::move(image))
{
}

PasteboardReadingClass PasteboardImage::readingClass()
{
    return PasteboardReadingClass::of<PasteboardImage>(QStringLiteral("PasteboardImage"));
}

QStringList PasteboardImage::readableTypesForPasteboard(Pasteboard*)
{
    return {PasteboardTypes::png(), PasteboardTypes::tiff(), PasteboardTypes::jpeg(),
        PasteboardTypes::gif(), PasteboardTypes::bmp()};
}

bool PasteboardImage::initWithPasteboardPropertyList(
    const QVariant& propertyList, const QString& ofType)
{
    if (!PasteboardTypes::isImageType(ofType) || propertyList.typeId() != QMetaType::QByteArray)
        return false;
    // The members are set only once decoding has succeeded, so a refused value leaves the earlier
    // picture, bytes and type in step with each other.
    QImage image = DecodePicture(propertyList.toByteArray());
    if (image.isNull())
        return false;
    image_ = std::move(image);
    data_ = propertyList.toByteArray();
    type_ = ofType;
    return true;
}

QStringList PasteboardImage::writableTypesForPasteboard(Pasteboard*) const
{
    if (image_.isNull())
        return {};
    return {PasteboardTypes::png()};
}

QVariant PasteboardImage::pasteboardPropertyListForType(const QString& type) const
{
    if (type != PasteboardTypes::png() || image_.isNull())
        return {};
    // A picture read from PNG goes out with the very bytes it came from. One read from JPEG has
    // another type_, and one made in memory has no bytes, so both are encoded.
    if (type_ == PasteboardTypes::png() && !data_.isEmpty())
        return data_;
    const QByteArray png = pngData(image_);
    return png.isEmpty() ? QVariant() : QVariant(png);
}

QByteArray PasteboardImage::pngData(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}
