/*
 * Lays out one row as an icon and a text label and keeps the text colour in step with the
 * selection and the palette. The cell identifier given to the constructor decides once whether the
 * row is a heading or a group. Later changes come in through setSelected and changeEvent, which
 * both lead to updateTextColor.
 */
#include "ui/dialogs/QLTemplateCategoryTableRowView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace {

// The image's shape in the accent colour.
QPixmap Tinted(const QImage& image, const QColor& color, int side)
{
    // The picture is fitted into the square with its proportions kept: 32 by 16 with a side of 16
    // becomes 16 by 8.
    QImage tinted = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceIn keeps the alpha already in the image and takes only the colour from the fill, so
    // transparent parts stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    return QPixmap::fromImage(tinted);
}

} // namespace

QLTemplateCategoryTableRowView::QLTemplateCategoryTableRowView(
    const QString& cellIdentifier, const QString& text, const QImage& image, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(cellIdentifier);
    auto* row = new QHBoxLayout(this);
    const bool heading = cellIdentifier != QLatin1String(kCategoryCellIdentifier);
    row->setContentsMargins(heading ? 6 : 14, 2, 6, 2);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(16, 16);
    if (!image.isNull())
        m_imageView->setPixmap(Tinted(image, AppKitServices::appearance().accentColor(), 16));
    m_imageView->setVisible(!heading);
    row->addWidget(m_imageView);
    m_textField = new QLabel(text, this);
    m_textField->setObjectName(QStringLiteral("textField"));
    if (heading) {
        QFont bold = m_textField->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 0.9);
        m_textField->setFont(bold);
    }
    row->addWidget(m_textField, 1);
    // The list underneath takes the clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    updateTextColor();
}

void QLTemplateCategoryTableRowView::setSelected(bool selected)
{
    m_selected = selected;
    updateTextColor();
}

void QLTemplateCategoryTableRowView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateTextColor();
}

void QLTemplateCategoryTableRowView::updateTextColor()
{
    if (!m_textField)
        return;
    const QColor label = palette().color(QPalette::Active, QPalette::WindowText);
    const QColor secondary = palette().color(QPalette::Disabled, QPalette::WindowText);
    // The label gets a palette entry of its own and no longer inherits this colour from the row,
    // which is why a palette change has to be passed on by hand.
    QPalette p = m_textField->palette();
    p.setColor(QPalette::WindowText, m_selected ? label : secondary);
    m_textField->setPalette(p);
}
