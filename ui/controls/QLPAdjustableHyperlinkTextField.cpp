/*
 * Shows a text with one clickable part by laying it out in its own QTextDocument and noting where
 * the link's characters fall. setText builds the document and the link rectangles; paintEvent
 * draws the document, and the mouse handlers test points against those rectangles. While no
 * document is held the class paints as a plain QLabel, and the two value setters return it to that
 * state through clearLink.
 */
#include "ui/controls/QLPAdjustableHyperlinkTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

QLPAdjustableHyperlinkTextField::QLPAdjustableHyperlinkTextField(QWidget* parent)
    : QLabel(parent)
{
    // Needed for the hand cursor, since moves must arrive with no button held.
    setMouseTracking(true);
    setWordWrap(true);
}

// Defined here, where QTextDocument is complete, because the header only declares it and
// unique_ptr must be able to delete it.
QLPAdjustableHyperlinkTextField::~QLPAdjustableHyperlinkTextField() = default;

void QLPAdjustableHyperlinkTextField::clearLink()
{
    m_document.reset();
    m_linkURL = QUrl();
    m_linkRange.reset();
    m_linkRects.clear();
    m_handler = nullptr;
    unsetCursor();
    update();
}

void QLPAdjustableHyperlinkTextField::setText(
    const QString& text, const QUrl& linkURL, const QString& onText, Handler handler)
{
    const qsizetype found = onText.isEmpty() ? -1 : text.indexOf(onText);
    if (found < 0)
        return;
    // From here until the rectangles are known only local objects are changed, so an early return
    // leaves the old text and link in place.
    auto document = std::make_unique<QTextDocument>();
    // With no margin, positions in the document equal positions in the field, so mouse points can
    // be compared directly.
    document->setDocumentMargin(0);
    document->setDefaultFont(font());
    document->setPlainText(text);
    // Lines break at the field's present width, and the rectangles hold for that width.
    document->setTextWidth(width());
    QTextCursor all(document.get());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::WindowText));
    all.mergeCharFormat(plain);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(alignment() & Qt::AlignHorizontal_Mask);
    all.mergeBlockFormat(paragraph);
    // Coloured after the whole text, or the plain colour would cover the link's.
    QTextCursor link(document.get());
    link.setPosition(int(found));
    link.setPosition(int(found + onText.size()), QTextCursor::KeepAnchor);
    QTextCharFormat linkFormat;
    linkFormat.setForeground(palette().color(QPalette::Link));
    link.mergeCharFormat(linkFormat);

    // One rectangle per line the link's characters take.
    QList<QRectF> rects;
    const int start = int(found);
    const int end = int(found + onText.size());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length();
        if (blockEnd <= start || blockStart >= end)
            continue;
        QTextLayout* layout = block.layout();
        const QPointF origin = document->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = blockStart + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            // In "See the terms of use" the link "terms of use" covers 8 to 20; broken before
            // "use" it gives 8 to 17 and 17 to 20, so two rectangles.
            const int from = std::max(start, lineStart);
            const int to = std::min(end, lineEnd);
            if (from >= to)
                continue;
            const double x1 = line.cursorToX(from - blockStart);
            const double x2 = line.cursorToX(to - blockStart);
            // In right-to-left text x2 can lie left of x1, hence the min and abs.
            const QRectF rect(origin.x() + std::min(x1, x2), origin.y() + line.y(),
                std::abs(x2 - x1), line.height());
            if (rect.width() > 0 && rect.height() > 0)
                rects.append(rect);
        }
    }
    if (rects.isEmpty())
        return;
    QLabel::setText(text);
    // Must come before the new members are set, or it would wipe them.
    clearLink();
    m_document = std::move(document);
    m_linkURL = linkURL;
    m_linkRange = Range {start, int(onText.size())};
    m_linkRects = rects;
    m_handler = std::move(handler);
    update();
}

QString QLPAdjustableHyperlinkTextField::stringValue() const
{
    return m_document ? m_document->toPlainText() : QLabel::text();
}

void QLPAdjustableHyperlinkTextField::setStringValue(const QString& value)
{
    // Markup characters are shown as typed, even after an HTML text was set.
    setTextFormat(Qt::PlainText);
    QLabel::setText(value);
    clearLink();
}

QString QLPAdjustableHyperlinkTextField::attributedStringValue() const
{
    return m_document ? m_document->toHtml() : QLabel::text();
}

void QLPAdjustableHyperlinkTextField::setAttributedStringValue(const QString& html)
{
    setTextFormat(Qt::RichText);
    QLabel::setText(html);
    clearLink();
}

Qt::CursorShape QLPAdjustableHyperlinkTextField::cursorShapeAt(const QPointF& point) const
{
    for (const QRectF& rect : m_linkRects) {
        if (rect.contains(point))
            return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

void QLPAdjustableHyperlinkTextField::paintEvent(QPaintEvent* event)
{
    if (!m_document) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    m_document->drawContents(&painter, rect());
}

void QLPAdjustableHyperlinkTextField::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    const QPointF point = event->position();
    for (const QRectF& rect : m_linkRects) {
        if (rect.contains(point)) {
            if (m_handler) {
                // The handler may set a new text, which drops it.
                Handler handler = m_handler;
                handler(m_linkURL);
            }
            // Leaving at once matters: the handler may have replaced the rectangles this loop runs
            // over.
            return;
        }
    }
}

void QLPAdjustableHyperlinkTextField::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (cursorShapeAt(event->position()) == Qt::PointingHandCursor)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
