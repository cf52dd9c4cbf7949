/*
 * Paints a button as a rounded swatch of its colour and opens a modal colour dialog when clicked.
 * An accepted colour goes through pick, which stores it and then runs the action, whereas setColor
 * only stores and repaints. The border colour is cached and refreshed on palette or style changes.
 */
#include "ui/controls/QLColorWell.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/ModalRunner.h"

#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

QLColorWell::QLColorWell(QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(44, 24);
    setFlat(true);
    updateBorderColor();
    setColor(m_color);
    QObject::connect(this, &QPushButton::clicked, this, [this] { choose(); });
}

void QLColorWell::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void QLColorWell::updateBorderColor()
{
    m_borderColor = Appearance::isDark(this) ? QColor(255, 255, 255, 51) : QColor(0, 0, 0, 51);
    update();
}

void QLColorWell::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateBorderColor();
}

void QLColorWell::paintEvent(QPaintEvent*)
{
    // The well's colour over the whole bounds, no bezel.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the one-pixel border on whole pixels, so it is neither blurred
    // nor cut off at the edges.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    painter.fillPath(shape, m_color);
    painter.setPen(QPen(m_borderColor, kBorderWidth));
    painter.drawPath(shape);
}

void QLColorWell::pick(const QColor& color)
{
    setColor(color);
    // The action runs even if the picked colour equals the old one.
    if (m_action)
        m_action(this);
}

void QLColorWell::choose()
{
    QColorDialog panel(m_color, window());
    // The dialog's end has to stop the modal run, since runModal returns that response. Cancelling
    // leaves the colour alone and calls no action.
    QObject::connect(&panel, &QDialog::finished, &panel, [](int result) {
        AppKitServices::modalRunner().stopModal(
            result == QDialog::Accepted ? ModalResponse::OK : ModalResponse::Cancel);
    });
    if (AppKitServices::modalRunner().runModal(&panel) == ModalResponse::OK)
        pick(panel.currentColor());
}
