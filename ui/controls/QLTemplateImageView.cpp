/*
 * Paints an image as a one-colour silhouette. The tint is stored, not worked out while painting,
 * so it changes through viewDidChangeEffectiveAppearance(), which awakeFromNib() and palette
 * changes call; until then it is the black of its initial value.
 */
#include "ui/controls/QLTemplateImageView.h"

#include "ui/controls/AppearanceThemes.h"

#include <QEvent>
#include <QPainter>

QLTemplateImageView::QLTemplateImageView(QWidget* parent)
    : QWidget(parent)
{
}

void QLTemplateImageView::setImage(const QImage& image)
{
    m_image = image;
    // The size hint comes from the image.
    updateGeometry();
    update();
}

void QLTemplateImageView::awakeFromNib()
{
    viewDidChangeEffectiveAppearance();
}

void QLTemplateImageView::viewDidChangeEffectiveAppearance()
{
    m_tint = AppearanceThemes::isDarkMode(this) ? QColor(Qt::white) : QColor(Qt::black);
    update();
}

QSize QLTemplateImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(16, 16) : m_image.deviceIndependentSize().toSize();
}

void QLTemplateImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    // The image's shape filled with the tint, scaled to fit and centred.
    QImage tinted = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // SourceIn keeps the image's alpha and replaces its colour; the block ends this painter
        // before the result is drawn.
        QPainter mask(&tinted);
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.fillRect(tinted.rect(), m_tint);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 40 x 20 image in a 20 x 20 view becomes 20 x 10.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    painter.drawImage(target, tinted);
}

void QLTemplateImageView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        viewDidChangeEffectiveAppearance();
}
