/*
 * Draws one row with an image, a title and a checkmark, lights it under the pointer and reports a
 * press to its delegate. The hover state comes from Qt's enter, leave and move events or from
 * direct calls by the list that holds the row; both set the same flag, which decides the accent
 * fill and, in light mode, the content colour.
 */
#include "ui/controls/QLPDropDownItemView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/controls/QLLineStyleImage.h"
#include "ui/controls/QLPLayerButton.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kImageSize = 24;
constexpr int kImageLeft = 8;
constexpr int kLabelLeft = 40;
constexpr int kCheckmarkSize = 16;
constexpr int kCheckmarkRight = 12;

QPixmap tintedPixmap(const QPixmap& source, const QColor& color)
{
    if (source.isNull())
        return source;
    return QPixmap::fromImage(QLLineStyleImage::tinted(source.toImage(), color));
}

} // namespace

QPixmap dropDownImageNamed(const QString& name)
{
    const QImage image = QLPLayerButton::imageNamed(name);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QLPDropDownItemView::QLPDropDownItemView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_imageView(new QLabel(this))
    , m_textLabel(new QLabel(this))
    , m_checkmarkView(new QLabel(this))
{
    setGeometry(frame);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_checkmarkView->setObjectName(QStringLiteral("checkmarkView"));
    // The labels lie over the row; letting the mouse through makes presses and moves reach the row
    // itself.
    for (QLabel* label : {m_imageView, m_textLabel, m_checkmarkView})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_checkmarkView->setAlignment(Qt::AlignCenter);
    QFont font = m_textLabel->font();
    font.setPointSizeF(13);
    m_textLabel->setFont(font);
    viewDidChangeEffectiveAppearance();
}

void QLPDropDownItemView::setImage(const QPixmap& image)
{
    m_image = image;
    m_imageView->setPixmap(tintedPixmap(m_image, m_contentColor));
}

void QLPDropDownItemView::setContentColor(const QColor& color)
{
    m_contentColor = color;
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_textLabel->setPalette(palette);
    // Tints from the stored image, not from the shown pixmap, so repeated colour changes do not
    // build up.
    m_imageView->setPixmap(tintedPixmap(m_image, color));
}

void QLPDropDownItemView::viewDidChangeEffectiveAppearance()
{
    setContentColor(AppearanceThemes::isDarkMode(this) ? Qt::white : Qt::black);
}

void QLPDropDownItemView::applyHoverLook()
{
    // In dark mode the content is white already, hovered or not, so just the light mode switches.
    if (!AppearanceThemes::isDarkMode(this))
        setContentColor(m_isMouseOver ? Qt::white : Qt::black);
    update();
}

void QLPDropDownItemView::mouseEntered()
{
    m_isMouseOver = true;
    applyHoverLook();
}

void QLPDropDownItemView::mouseMoved()
{
    // A row that lost its light while the pointer stayed on it, as after a tracked release, gets
    // no new enter event; the next move lights it again.
    if (m_isMouseOver)
        return;
    m_isMouseOver = true;
    applyHoverLook();
}

void QLPDropDownItemView::mouseExited()
{
    m_isMouseOver = false;
    applyHoverLook();
}

void QLPDropDownItemView::mouseDown()
{
    // The light goes off before the delegate hears of the press, so the row is not still lit if
    // the delegate closes the list.
    m_isMouseOver = false;
    applyHoverLook();
    if (m_delegate)
        m_delegate->dropDownItemClicked(this);
}

void QLPDropDownItemView::paintEvent(QPaintEvent*)
{
    if (!m_isMouseOver)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), AppKitServices::appearance().accentColor());
}

void QLPDropDownItemView::resizeEvent(QResizeEvent*)
{
    const int h = height();
    m_imageView->setGeometry(kImageLeft, (h - kImageSize) / 2, kImageSize, kImageSize);
    // At width 138 the checkmark starts at 138 - 12 - 16 = 110 and the label gets 110 - 40 = 70;
    // below a width of 68 the label gets 0, not a negative width.
    const int checkLeft = width() - kCheckmarkRight - kCheckmarkSize;
    m_checkmarkView->setGeometry(
        checkLeft, (h - kCheckmarkSize) / 2, kCheckmarkSize, kCheckmarkSize);
    m_textLabel->setGeometry(kLabelLeft, 0, qMax(0, checkLeft - kLabelLeft), h);
}

void QLPDropDownItemView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The new colour goes into the label's palette, not the row's, so this does not trigger
    // itself.
    if (event->type() == QEvent::PaletteChange)
        viewDidChangeEffectiveAppearance();
}

void QLPDropDownItemView::enterEvent(QEnterEvent*)
{
    mouseEntered();
}

void QLPDropDownItemView::leaveEvent(QEvent*)
{
    mouseExited();
}

void QLPDropDownItemView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with a button down do not light the row, since a drag is followed by the list's
    // tracking.
    if (event->buttons() == Qt::NoButton)
        mouseMoved();
    event->ignore();
}

void QLPDropDownItemView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mouseDown();
}
