#pragma once

#include <QLabel>
#include <QList>
#include <QRectF>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

// A label of which one part is a link: drawn in the link colour, with the pointing hand over
// it, calling a handler when clicked. Any new text drops the link.
class QLPAdjustableHyperlinkTextField : public QLabel {
    Q_OBJECT

public:
    using Handler = std::function<void(const QUrl& url)>;
    struct Range {
        int location = 0;
        int length = 0;
    };

    explicit QLPAdjustableHyperlinkTextField(QWidget* parent = nullptr);
    ~QLPAdjustableHyperlinkTextField() override;

    // Makes the first occurrence of `linkText` in `text` the link; nothing changes when it does
    // not occur or takes no room in the field.
    void setText(const QString& text, const QUrl& linkURL, const QString& onText, Handler handler);

    QString stringValue() const;
    void setStringValue(const QString& value);
    // The styled text as HTML.
    QString attributedStringValue() const;
    void setAttributedStringValue(const QString& html);

    QUrl linkURL() const { return m_linkURL; }
    std::optional<Range> linkRange() const { return m_linkRange; }
    const QList<QRectF>& linkRects() const { return m_linkRects; }
    bool hasHandler() const { return bool(m_handler); }
    // The cursor the field shows at a point of its own.
    Qt::CursorShape cursorShapeAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void clearLink();

    std::unique_ptr<QTextDocument> m_document;
    QUrl m_linkURL;
    std::optional<Range> m_linkRange;
    QList<QRectF> m_linkRects;
    Handler m_handler;
};
