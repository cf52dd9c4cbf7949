// PDF documents, read back by parsing their page tree.
#include <gtest/gtest.h>

#include "platform/graphics/PdfGraphicsContext.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct PageTree {
    int pages = 0; // page objects
    int count = -1; // the root's /Count
    std::vector<std::vector<double>> mediaBoxes;
};

// Searches the raw text rather than parsing objects, so it finds just what stands uncompressed in
// the file. Latin-1 turns each byte into one character, whatever binary data lies between.
PageTree ReadPageTree(const QByteArray& pdf)
{
    PageTree tree;
    const QString text = QString::fromLatin1(pdf);
    // The lookahead keeps /Pages from counting as a page: the letter s after /Page makes the match
    // fail.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    auto it = page.globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++tree.pages;
    }
    // Dictionary keys may come in either order, hence two alternatives, of which one fills its
    // group. [^>] stops a match from running past the end of a dictionary. Without a match the
    // count stays -1, which differs from the 0 of an empty document.
    static const QRegularExpression count(QStringLiteral(
        "/Type\\s*/Pages[^>]*?/Count\\s+(\\d+)|/Count\\s+(\\d+)[^>]*?/Type\\s*/Pages"));
    const QRegularExpressionMatch c = count.match(text);
    if (c.hasMatch())
        tree.count = (c.captured(1).isEmpty() ? c.captured(2) : c.captured(1)).toInt();
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    auto boxes = box.globalMatch(text);
    while (boxes.hasNext()) {
        const QStringList parts = boxes.next().captured(1).split(
            QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        std::vector<double> values;
        for (const QString& p : parts)
            values.push_back(p.toDouble());
        tree.mediaBoxes.push_back(values);
    }
    return tree;
}

} // namespace

TEST(PdfGraphicsContext, TwoPagesFromTwoMediaBoxes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.pdf"));
    {
        auto pdf = PdfGraphicsContext::Create(path, {0, 0, 612, 792});
        ASSERT_TRUE(pdf);
        pdf->BeginPage();
        pdf->SetRGBFillColor(1, 0, 0, 1);
        pdf->FillRect({10, 10, 100, 100});
        pdf->EndPage();
        // A box of 212 by 112 with its corner at (14, -4): the context reports it unchanged, while
        // the file gets it moved to the origin, as 0 0 212 112.
        const GRect landscape {14, -4, 212, 112};
        pdf->BeginPage(&landscape);
        EXPECT_EQ(pdf->GetDeviceBounds(), landscape);
        pdf->AddArc(100, 50, 20, 0, 6.3, 0);
        pdf->StrokePath();
        pdf->EndPage();
        EXPECT_EQ(pdf->GetPageCount(), 2);
    }
    // Close is not called in this test, so the file is read after the block above has destroyed
    // the context.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    const PageTree tree = ReadPageTree(bytes);
    EXPECT_EQ(tree.pages, 2);
    EXPECT_EQ(tree.count, 2);
    ASSERT_EQ(tree.mediaBoxes.size(), 2u);
    EXPECT_EQ(tree.mediaBoxes[0], (std::vector<double> {0, 0, 612, 792}));
    EXPECT_EQ(tree.mediaBoxes[1], (std::vector<double> {0, 0, 212, 112}));
}

TEST(PdfGraphicsContext, EachPageStartsWithAFreshState)
{
    QBuffer buffer;
    auto pdf = PdfGraphicsContext::Create(&buffer, {0, 0, 100, 100});
    ASSERT_TRUE(pdf);
    pdf->BeginPage();
    pdf->ScaleCTM(2, 2);
    pdf->SaveGState();
    pdf->ClipToRect({0, 0, 1, 1});
    // The first page is left with a doubled scale, a saved state and a clip, so anything carried
    // over shows in the next three checks.
    pdf->BeginPage(); // ends the first
    EXPECT_TRUE(pdf->GetCTM().IsIdentity());
    EXPECT_EQ(pdf->SavedStateCount(), 0u);
    EXPECT_EQ(pdf->CurrentState().clip, nullptr);
    pdf->Close();
    EXPECT_EQ(ReadPageTree(buffer.data()).pages, 2);
    // Nothing more after closing.
    pdf->BeginPage();
    EXPECT_EQ(pdf->GetPageCount(), 2);
}

TEST(PdfGraphicsContext, DocumentWithoutPagesIsStillAPdf)
{
    QBuffer buffer;
    {
        auto pdf = PdfGraphicsContext::Create(&buffer, {0, 0, 100, 100});
        ASSERT_TRUE(pdf);
        pdf->FillRect({0, 0, 10, 10}); // outside a page: nothing
    }
    const QByteArray bytes = buffer.data();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.4"));
    const PageTree tree = ReadPageTree(bytes);
    EXPECT_EQ(tree.pages, 0);
    EXPECT_EQ(tree.count, 0);
    // The cross-reference offsets point at their objects.
    const qsizetype xref = bytes.indexOf("xref");
    // "startxref" contains "xref" too, but the table comes first, so the search above finds the
    // table. The 10 below skips these nine letters and the line end.
    const qsizetype startxref = bytes.indexOf("startxref");
    EXPECT_EQ(bytes.mid(startxref + 10).trimmed().split('\n').first().toLongLong(), xref);
    // The entry of object 0 is 20 bytes long, so the ten digits after it are the offset of object
    // 1.
    EXPECT_EQ(bytes.mid(bytes.indexOf("0000000000 65535 f \n") + 20, 10).toLongLong(),
        bytes.indexOf("1 0 obj"));
}

TEST(PdfGraphicsContext, UnwritablePathGivesNoContext)
{
    EXPECT_FALSE(
        PdfGraphicsContext::Create(QStringLiteral("/nonexistent-folder/x.pdf"), {0, 0, 10, 10}));
    QByteArray bytes("x");
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(PdfGraphicsContext::Create(&readOnly, {0, 0, 10, 10}));
}
