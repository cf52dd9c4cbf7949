#pragma once

#include "platform/appkit/PasteboardReading.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QByteArray>
#include <QImage>

// An image on a pasteboard: read from any of the image types, written as PNG.
class PasteboardImage : public PasteboardReading, public PasteboardWriting {
public:
    PasteboardImage() = default;
    explicit PasteboardImage(QImage image);

    const QImage& image() const { return image_; }
    // The bytes the image was read from, and their type; empty for an image made in memory.
    const QByteArray& data() const { return data_; }
    const QString& type() const { return type_; }

    static PasteboardReadingClass readingClass();
    static QStringList readableTypesForPasteboard(Pasteboard* pasteboard);
    bool initWithPasteboardPropertyList(const QVariant& propertyList, const QString& ofType);

    QStringList writableTypesForPasteboard(Pasteboard* pasteboard) const override;
    QVariant pasteboardPropertyListForType(const QString& type) const override;

    static QByteArray pngData(const QImage& image);

private:
    QImage image_;
    QByteArray data_;
    QString type_;
};
