/*
 * Paints a rounded, filled background while the item is selected; both setters store their value
 * and request a repaint, and paintEvent reads the two fields.
 */
#include "ui/dialogs/QLCollectionViewItemSelectionView.h"

#include "platform/appkit/Appearance.h"
#include "ui/controls/AppearanceThemes.h"

#include <QPainter>
#include <QPainterPath>

QLCollectionViewItemSelectionView::QLCollectionViewItemSelectionView(QWidget* parent)
    : QWidget(parent)
{
}

void QLCollectionViewItemSelectionView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void QLCollectionViewItemSelectionView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void QLCollectionViewItemSelectionView::paintEvent(QPaintEvent*)
{
    // An unselected view draws nothing of its own.
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The default radius of 0 gives square corners.
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path,
        Appearance::namedColor(QStringLiteral("templatePickerSelectionBackground"),
            AppearanceThemes::isDarkMode(this)));
}
