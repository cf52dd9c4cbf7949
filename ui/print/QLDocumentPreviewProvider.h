#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

// The small pictures of drawings and templates that the start-up windows show: the PDF
// picture a drawing file stores in its picture block, drawn to a requested bound, and the icon
// of a document kind. Called from worker threads, several at once: it touches only its
// arguments, the file and the bundle's information, and keeps nothing.
class QLDocumentPreviewProvider {
public:
    // Where a drawing file keeps its picture block: the offset at 1064 and the length at 1068,
    // both big-endian, after one of four signatures in the first four bytes.
    static constexpr qint64 kPictureSlot = 1064;

    // The picture drawn so that its longer side is the larger of size's width and height;
    // null when the file has no usable picture.
    static QImage thumbnailImageForFileAtURL(const QUrl& url, QSize size);
    // The icon of the document kind of that extension (case matters), else "QLDocument"; null
    // only when that image does not exist.
    static QImage iconForFileWithExtension(const QString& extension);
    // The last path component without its extension.
    static QString fileName(const QUrl& url);

    // The bytes of the picture block of the file at path, read by themselves; none when the
    // file is short, has no signature, or its block is empty or does not lie inside it.
    static std::optional<QByteArray> pictureDataForFile(const QString& path);
};
