/*
 * Finds images that stand for a document: a thumbnail rendered from the picture stored inside the
 * file, or an icon from the application bundle. A thumbnail request passes through checks on URL,
 * suffix and type before the file is opened, and the extracted bytes then go to the PDF renderer.
 * Failures come back as a null image or an empty optional. Access to the bundle is serialised by
 * one mutex.
 */
#include "ui/print/QLDocumentPreviewProvider.h"

#include "platform/appkit/DocumentTypes.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/PdfPreviewRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// The bundle caches its information on first use; worker threads reach it one at a time.
std::mutex& BundleMutex()
{
    // C++ makes the first initialisation of a local static thread-safe, so threads may race to the
    // first call.
    static std::mutex mutex;
    return mutex;
}

// Both parts must fit: a known prefix and one of the four type words.
bool IsPictureCarryingType(const QString& identifier)
{
    if (!DocumentTypes::hasMakerPrefix(identifier)
        && !DocumentTypes::hasDistributorPrefix(identifier))
        return false;
    const QString word = DocumentTypes::typeWord(identifier);
    return word == QLatin1String("ql70") || word == QLatin1String("qp70")
        || word == QLatin1String("ql60") || word == QLatin1String("qp60");
}

// A big-endian 32-bit word at the offset, read by itself.
std::optional<quint32> ReadWordAt(QFile& file, qint64 offset)
{
    std::array<uchar, 4> bytes {};
    // A short read counts as failure, so a partly filled word is never decoded.
    if (!file.seek(offset) || file.read(reinterpret_cast<char*>(bytes.data()), 4) != 4)
        return std::nullopt;
    return qFromBigEndian<quint32>(bytes.data());
}

} // namespace

// Expects one of four signatures at the start, then at kPictureSlot two big-endian words: the
// picture's offset from the start of the file and its length.
std::optional<QByteArray> QLDocumentPreviewProvider::pictureDataForFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const quint64 size = quint64(std::max<qint64>(file.size(), 0));
    if (size < 4)
        return std::nullopt;
    const QByteArray signature = file.read(4);
    static const std::array<QByteArray, 4> kSignatures {
        QByteArray("QL70"), QByteArray("QP70"), QByteArray("QL60"), QByteArray("QPD6")};
    if (std::find(kSignatures.begin(), kSignatures.end(), signature) == kSignatures.end())
        return std::nullopt;
    quint64 offset = 0;
    // A file too short for this word keeps offset 0 and is turned away by the size check that
    // follows.
    if (size >= quint64(kPictureSlot) + 4) {
        const std::optional<quint32> word = ReadWordAt(file, kPictureSlot);
        if (!word)
            return std::nullopt;
        offset = *word;
    }
    if (size < quint64(kPictureSlot) + 8)
        return std::nullopt;
    const std::optional<quint32> word = ReadWordAt(file, kPictureSlot + 4);
    if (!word)
        return std::nullopt;
    // In a 1000-byte file a length of 300 allows offsets up to 700, and 701 is rejected. Testing
    // the length against the size first keeps size - length from wrapping below zero.
    const quint64 length = *word;
    // In 64 bits and without a sum, so that no offset and length can wrap past the size.
    if (length == 0 || length > size || offset > size - length)
        return std::nullopt;
    if (!file.seek(qint64(offset)))
        return std::nullopt;
    QByteArray data = file.read(qint64(length));
    // Fewer bytes than promised means a read error or a file that shrank meanwhile; a truncated
    // picture is not passed on.
    if (quint64(data.size()) != length)
        return std::nullopt;
    return data;
}

QImage QLDocumentPreviewProvider::thumbnailImageForFileAtURL(const QUrl& url, QSize size)
{
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    if (QFileInfo(path).suffix().isEmpty())
        return {};
    if (!IsPictureCarryingType(DocumentTypes::typeIdentifierForURL(url)))
        return {};
    if (!QFileInfo(path).isFile())
        return {};
    const std::optional<QByteArray> picture = pictureDataForFile(path);
    if (!picture)
        return {};
    // The renderer gets one number, the longer side: a request for 256 by 128 passes 256.
    return PdfPreviewRenderer::renderFirstPage(*picture, std::max(size.width(), size.height()));
}

QImage QLDocumentPreviewProvider::iconForFileWithExtension(const QString& extension)
{
    // Held until the return, so it also covers the resource lookup and the image decoding.
    std::lock_guard<std::mutex> lock(BundleMutex());
    const Bundle& bundle = Bundle::mainBundle();
    QString name;
    const QVariantList types
        = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes")).toList();
    // The first entry listing the extension wins, even if it names no icon. The comparison is
    // case-sensitive.
    for (const QVariant& item : types) {
        const QVariantMap type = item.toMap();
        if (!type.value(QStringLiteral("CFBundleTypeExtensions"))
                 .toStringList()
                 .contains(extension))
            continue;
        name = type.value(QStringLiteral("CFBundleTypeIconFile")).toString();
        break;
    }
    // Reached for an unknown extension and for a type without an icon name.
    if (name.isEmpty())
        name = QStringLiteral("QLDocument");
    const std::optional<QByteArray> data = bundle.imageDataForResource(name);
    return data ? QImage::fromData(*data) : QImage();
}

QString QLDocumentPreviewProvider::fileName(const QUrl& url)
{
    // Drops just the last suffix: "plan.v2.ext" becomes "plan.v2".
    return QFileInfo(url.fileName()).completeBaseName();
}
