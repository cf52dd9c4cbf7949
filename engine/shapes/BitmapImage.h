#pragma once

#include "engine/geometry/CRect.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

class LStream;

// The pixels of a bitmap, stored in files as a big-endian int32 length and that many bytes of
// PNG data (length 0: no image).
class BitmapImage {
public:
    BitmapImage() = default;
    explicit BitmapImage(const QImage& image)
        : fImage(image)
    {
    }

    // A length outside 0 ... the bytes left throws -19 before anything is allocated. The bytes
    // read are kept, whether or not they decode; data that no image reader accepts, or a
    // picture beyond the decoding bounds (DecodePicture), leaves no image.
    void ReadFromStream(LStream& stream);
    // The bytes read when there are any, unchanged; else the image as PNG.
    void WriteToStream(LStream& stream) const;
    // The bytes WriteToStream writes; encoded once and cached.
    int32_t GetStreamSize();

    // Same size, pixel layout, row length and pixel bytes; without images, the same stored
    // bytes.
    bool IsSameImage(const BitmapImage& other) const;

    // The image drawn into placement (pixels, top-down) of a new image the size of crop, with
    // premultiplied alpha and no interpolation. Null when crop is the image's size or no image
    // can be made.
    BitmapImage* CreateCropped(const CRect& crop, const CRect& placement) const;

    const QImage& GetImage() const { return fImage; }
    bool HasImage() const { return !fImage.isNull(); }
    // Bytes were read that give no image: the picture is shown as a placeholder.
    bool IsUndecodable() const { return fImage.isNull() && !fStoredBytes.isEmpty(); }
    const QByteArray& GetStoredBytes() const { return fStoredBytes; }

    int32_t fStreamSize = 0;
    QImage fImage;

private:
    QByteArray EncodePNG() const;

    // The payload as read; empty for an image made here.
    QByteArray fStoredBytes;
};
