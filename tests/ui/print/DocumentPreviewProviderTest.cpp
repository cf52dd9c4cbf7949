#include "platform/services/PdfPreviewRenderer.h"
#include "ui/print/QLDocumentPreviewProvider.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// One page of 200 by 100 points with a black bar, as the writer's picture block holds it.
QByteArray SmallPdfPage()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRect(20, 20, 160, 60), Qt::black);
    painter.end();
    return bytes;
}

void PutWord(QByteArray& file, int at, quint32 value)
{
    qToBigEndian(value, reinterpret_cast<uchar*>(file.data()) + at);
}

// A file of 1072 bytes starting with the signature, whose picture slot points at the page
// appended after it.
QByteArray DrawingFile(const QByteArray& signature = "QL70")
{
    const QByteArray page = SmallPdfPage();
    QByteArray file(1072, '\0');
    file.replace(0, 4, signature);
    PutWord(file, 1064, 1072);
    PutWord(file, 1068, quint32(page.size()));
    return file + page;
}

class DocumentPreviewProviderTest : public ::testing::Test {
protected:
    QUrl Write(const QByteArray& bytes, const QString& name = QStringLiteral("plan.ql70"))
    {
        const QString path = fDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir fDir;
};

TEST_F(DocumentPreviewProviderTest, ThumbnailFitsTheLongerSideOfTheBound)
{
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "built without QtPdf";
    const QImage thumbnail = QLDocumentPreviewProvider::thumbnailImageForFileAtURL(
        Write(DrawingFile()), QSize(36, 20));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 36);
    EXPECT_EQ(thumbnail.width(), 36); // the page is twice as wide as high
    EXPECT_EQ(thumbnail.height(), 18);
    // The bar is drawn: the middle is dark and opaque, the corner holds nothing.
    const QRgb middle = thumbnail.pixel(18, 9), corner = thumbnail.pixel(1, 1);
    EXPECT_LT(qGray(middle), 80);
    EXPECT_EQ(qAlpha(middle), 255);
    EXPECT_TRUE(qAlpha(corner) == 0 || qGray(corner) > 200);
}

TEST_F(DocumentPreviewProviderTest, EveryKnownSignatureAndABlockEndingAtTheEndGiveAPicture)
{
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "built without QtPdf";
    for (const char* signature : {"QL70", "QP70", "QL60", "QPD6"}) {
        const QUrl url = Write(DrawingFile(signature), QStringLiteral("t.qp70"));
        EXPECT_FALSE(
            QLDocumentPreviewProvider::thumbnailImageForFileAtURL(url, QSize(432, 432)).isNull())
            << signature;
    }
}

TEST_F(DocumentPreviewProviderTest, DamagedOrForeignFilesGiveNoPicture)
{
    const QByteArray good = DrawingFile();
    const quint32 pageLength = quint32(good.size() - 1072);
    // The good file with its slot set to (offset, length).
    auto slot = [&](quint32 offset, quint32 length) {
        QByteArray bytes = good;
        PutWord(bytes, 1064, offset);
        PutWord(bytes, 1068, length);
        return bytes;
    };
    QByteArray wrongSignature = good;
    wrongSignature.replace(0, 4, "QL71");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case damaged[] = {
        {"no length field", good.left(1070)},
        {"unknown signature", wrongSignature},
        {"no picture written", slot(1072, 0)},
        {"block one byte past the end", slot(1072, pageLength + 1)},
        // 0xFFFFFF00 + 0x200 wraps to 0x100 in 32 bits.
        {"offset and length wrapping", slot(0xFFFFFF00u, 0x200)},
        {"length larger than the file", slot(0, 0xFFFFFFFFu)},
        {"three bytes", QByteArray("QL7")},
        {"empty", QByteArray()},
    };
    for (const Case& c : damaged) {
        const QUrl url = Write(c.bytes);
        EXPECT_FALSE(QLDocumentPreviewProvider::pictureDataForFile(url.toLocalFile())) << c.what;
        EXPECT_TRUE(
            QLDocumentPreviewProvider::thumbnailImageForFileAtURL(url, QSize(36, 36)).isNull())
            << c.what;
    }
    // A good file under a name of no picture-carrying kind, or none, and a missing file.
    for (const char* name : {"plan.txt", "plan", "plan.QL70x", "gone.ql70"}) {
        const QUrl url = QString::fromLatin1(name) == QLatin1String("gone.ql70")
            ? QUrl::fromLocalFile(fDir.filePath(QStringLiteral("gone.ql70")))
            : Write(good, QString::fromLatin1(name));
        EXPECT_TRUE(
            QLDocumentPreviewProvider::thumbnailImageForFileAtURL(url, QSize(36, 36)).isNull())
            << name;
    }
}

TEST_F(DocumentPreviewProviderTest, OnlyTheBlockIsRead)
{
    // A block of five bytes in the middle of a larger file comes back as those bytes.
    QByteArray file(4096, 'x');
    file.replace(0, 4, "QL70");
    file.replace(2000, 5, "%PDF!");
    PutWord(file, 1064, 2000);
    PutWord(file, 1068, 5);
    const std::optional<QByteArray> block
        = QLDocumentPreviewProvider::pictureDataForFile(Write(file).toLocalFile());
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, QByteArray("%PDF!"));
}

TEST_F(DocumentPreviewProviderTest, ThumbnailsAreMadeOnSeveralThreadsAtOnce)
{
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "built without QtPdf";
    const QUrl url = Write(DrawingFile());
    std::atomic<int> made {0};
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    for (int i = 0; i < 16; ++i) {
        pool.start([&] {
            if (!QLDocumentPreviewProvider::thumbnailImageForFileAtURL(url, QSize(64, 64)).isNull())
                ++made;
        });
    }
    pool.waitForDone();
    EXPECT_EQ(made.load(), 16);
}

TEST_F(DocumentPreviewProviderTest, IconsAndFileNames)
{
    // No document kind names an icon of its own, so every extension gets the generic one.
    const QImage generic
        = QLDocumentPreviewProvider::iconForFileWithExtension(QStringLiteral("ql70"));
    ASSERT_FALSE(generic.isNull());
    EXPECT_EQ(QLDocumentPreviewProvider::iconForFileWithExtension(QStringLiteral("xyz")), generic);
    EXPECT_EQ(QLDocumentPreviewProvider::fileName(
                  QUrl::fromLocalFile(QStringLiteral("/a/Plan 2.v1.ql70"))),
        QStringLiteral("Plan 2.v1"));
}

} // namespace
