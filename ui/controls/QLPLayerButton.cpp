/*
 * Loads named images and paints a button from stored values such as image, tint, background and
 * border. The setters store a value and schedule a repaint, and paintEvent reads the values
 * afresh, so setters can be called in any order. Subclasses join in through paintedImage,
 * appearanceChanged, pressBegan and pressEnded.
 */
#include "ui/controls/QLPLayerButton.h"

#include "platform/foundation/Bundle.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/controls/QLLineStyleImage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

QLPLayerButton::QLPLayerButton(QWidget* parent)
    : QAbstractButton(parent)
{
}

QImage QLPLayerButton::imageNamed(const QString& name)
{
    return imageNamed(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QImage QLPLayerButton::imageNamed(const QString& name, double scale)
{
    if (name.isEmpty())
        return {};
    const Bundle& bundle = Bundle::mainBundle();
    // A name that already ends in "@2x" goes straight to the plain lookup, so the suffix is not
    // added twice.
    if (scale > 1 && !name.endsWith(QLatin1String("@2x"))) {
        const QString large = bundle.pathForImageResource(name + QStringLiteral("@2x"));
        QImage image = large.isEmpty() ? QImage() : QImage(large);
        if (!image.isNull()) {
            // With a ratio of 2, a 48-pixel image measures 24 points, so sizeHint and paintEvent
            // lay it out like a 24-pixel plain one.
            image.setDevicePixelRatio(2);
            return image;
        }
    }
    const QString path = bundle.pathForImageResource(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

void QLPLayerButton::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void QLPLayerButton::setContentTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

void QLPLayerButton::setLayerBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void QLPLayerButton::setLayerBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void QLPLayerButton::setLayerBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void QLPLayerButton::setLayerCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void QLPLayerButton::setAlphaValue(double alpha)
{
    m_alpha = alpha;
    update();
}

bool QLPLayerButton::isDarkMode() const
{
    return AppearanceThemes::isDarkMode(this);
}

QSize QLPLayerButton::sizeHint() const
{
    // Leaves 3 points on each side: an 18 by 18 point image asks for 24 by 24, the same as a
    // button without an image.
    if (!m_image.isNull())
        return m_image.deviceIndependentSize().toSize() + QSize(6, 6);
    return QSize(24, 24);
}

QImage QLPLayerButton::paintedImage() const
{
    // An invalid tint, which is the initial value, leaves the image in its own colours.
    if (m_image.isNull() || !m_tint.isValid())
        return m_image;
    return QLLineStyleImage::tinted(m_image, m_tint);
}

void QLPLayerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    if (m_background.isValid() && m_background.alpha() != 0)
        painter.fillPath(shape, m_background);
    const QImage shown = paintedImage();
    if (!shown.isNull()) {
        QSizeF size = shown.deviceIndependentSize();
        // Bounding the box by the image's own size means it can shrink but not grow: a 40 by 20
        // image in a 24 by 24 button gets a 24 by 20 box and is drawn at 24 by 12.
        size.scale(bounds.size().boundedTo(size), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(bounds.center());
        painter.drawImage(target, shown);
    } else if (!text().isEmpty()) {
        painter.setPen(m_tint.isValid() ? m_tint : palette().color(QPalette::ButtonText));
        painter.drawText(bounds, Qt::AlignCenter, text());
    }
    if (m_borderWidth > 0 && m_borderColor.isValid() && m_borderColor.alpha() != 0) {
        // A pen is centred on its path, so the path moves in by half the width; a border 2 wide is
        // inset by 1 and stays inside the widget.
        const double half = m_borderWidth / 2;
        QPainterPath border;
        border.addRoundedRect(
            bounds.adjusted(half, half, -half, -half), m_cornerRadius, m_cornerRadius);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(border);
    }
}

void QLPLayerButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        appearanceChanged();
        update();
    }
}

void QLPLayerButton::mousePressEvent(QMouseEvent* event)
{
    // The flag pairs the two hooks: pressEnded runs only after a left press that ran pressBegan.
    if (event->button() == Qt::LeftButton && !m_pressing) {
        m_pressing = true;
        pressBegan();
    }
    QAbstractButton::mousePressEvent(event);
}

void QLPLayerButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool ending = m_pressing && event->button() == Qt::LeftButton;
    if (ending)
        m_pressing = false;
    QAbstractButton::mouseReleaseEvent(event);
    // Runs after the base class has handled the release, so a click has already changed the
    // checked state and run its handlers when subclasses restore their look.
    if (ending)
        pressEnded();
}
