/*
 * Builds the opacity popover and paints its ruler, button and field holder. A slider move goes
 * through opacityChanged to the delegate; setOpacity goes the other way and moves the slider
 * silently. m_opacity holds the value last given to setOpacity, and the owner learns of a drag
 * from the delegate. The button and the holder hand their current colour and size to a corner
 * layer at each paint.
 */
#include "ui/panels/attributes/QLPOpacityViewController.h"

#include "ui/controls/AppearanceThemes.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QLPOpacityViewController::QLPOpacityViewController(QObject* parent)
    : ViewController(parent)
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("opacityView"));
    root->setFixedSize(184, 77);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* slider = new QSlider(Qt::Horizontal, root);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setRange(0, 100);
    slider->setValue(int(m_opacity));
    layout->addWidget(slider);
    auto* ruler = new QLPOpacityRulerView(root);
    ruler->setObjectName(QStringLiteral("ruler"));
    ruler->setFixedHeight(6);
    layout->addWidget(ruler);
    m_slider = slider;
    // Connected after the first setValue, so building the view reports nothing.
    connect(slider, &QSlider::valueChanged, this, [this] { opacityChanged(); });
    setView(root);
}

void QLPOpacityViewController::setOpacity(double percent)
{
    m_opacity = percent;
    if (m_slider) {
        // Without the block, setting the opacity from code would reach the delegate as if the user
        // had moved the slider.
        const QSignalBlocker block(m_slider);
        // The slider takes whole percents from 0 to 100, so 49.6 shows as 50 while m_opacity keeps
        // 49.6.
        m_slider->setValue(int(std::lround(percent)));
    }
}

void QLPOpacityViewController::opacityChanged()
{
    if (m_delegate && m_slider)
        m_delegate->opacityViewControllerDidChange(this, double(m_slider->value()));
}

QList<QRectF> QLPOpacityRulerView::tickRects(double width, double height)
{
    QList<QRectF> rects;
    // Spaces the ticks so that the first starts at 0 and the last ends at the width. For 160: (160
    // - 22) / 10 + 2 = 15.8, so the last tick runs from 158 to 160.
    const double step = (width - kNumberOfRulers * kRulerWidth) / (kNumberOfRulers - 1) + kRulerWidth;
    for (int i = 0; i < kNumberOfRulers; ++i)
        rects << QRectF(i * step, 0, kRulerWidth, height);
    return rects;
}

void QLPOpacityRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const QRectF& r : tickRects(width(), height()))
        painter.fillRect(r, QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1));
}

QLPOpacityButton::QLPOpacityButton(QWidget* parent)
    : QPushButton(parent)
{
    m_layer.setCornerType(CornerType::topLeft | CornerType::topRight | CornerType::bottomLeft
        | CornerType::bottomRight);
}

void QLPOpacityButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The palette is read at each paint, so a new accent colour shows at the next one.
    QColor fill = palette().color(QPalette::Highlight);
    if (!isEnabled())
        fill.setAlphaF(0.3f);
    m_layer.setFillColor(fill);
    m_layer.setBounds(QRectF(rect()));
    // Comes after the fill and bounds, so that the layer is laid out for the present size before
    // it paints.
    m_layer.layoutSublayers();
    m_layer.paint(painter);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

QColor QLPOpacityTextFieldHodler::fillColor() const
{
    return AppearanceThemes::isDarkMode(this) ? QColor(72, 70, 68) : QColor(Qt::white);
}

QLPOpacityTextFieldHodler::QLPOpacityTextFieldHodler(QWidget* parent)
    : QWidget(parent)
{
    m_layer.setCornerType(CornerType::topLeft | CornerType::topRight | CornerType::bottomLeft
        | CornerType::bottomRight);
    m_layer.set_cornerRadius(4);
}

void QLPOpacityTextFieldHodler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layer.setFillColor(fillColor());
    m_layer.setBounds(QRectF(rect()));
    m_layer.layoutSublayers();
    m_layer.paint(painter);
    // The border along the same path.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The layer's path has y upwards: this maps y = 0 to the bottom edge and y = height to the
    // top, so that the border follows the fill.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, height()));
    painter.strokePath(m_layer.path(), QPen(palette().color(QPalette::Mid), 1));
}
