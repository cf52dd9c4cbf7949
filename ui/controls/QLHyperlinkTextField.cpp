/*
 * Keeps an address as text and hands it to UrlOpener on a mouse press; the label itself only shows
 * the link colour and the pointing hand.
 */
#include "ui/controls/QLHyperlinkTextField.h"

#include "ui/controls/UrlOpener.h"

#include <QMouseEvent>
#include <QUrl>

QLHyperlinkTextField::QLHyperlinkTextField(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void QLHyperlinkTextField::awakeFromNib()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    setPalette(palette);
}

void QLHyperlinkTextField::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_linkedRefPath.isEmpty())
        return;
    const QUrl url(m_linkedRefPath, QUrl::StrictMode);
    // A text such as "docs/page" is a valid relative URL, so the scheme is checked too.
    if (url.isValid() && !url.scheme().isEmpty())
        UrlOpener::open(url);
}
