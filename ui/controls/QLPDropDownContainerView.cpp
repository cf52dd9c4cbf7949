/*
 * Keeps the rows of a popup list, follows the pointer over them while a press is held, and reports
 * the picked row to the delegate. Between beginTracking and the release, moves arrive in screen
 * coordinates and the container lights one row at a time; outside that span the rows report their
 * own clicks through dropDownItemClicked. Both routes end in the same delegate call.
 */
#include "ui/controls/QLPDropDownContainerView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCornerRadius = 4;
const QColor kBorderColor(24, 24, 24);

} // namespace

QLPDropDownContainerView::QLPDropDownContainerView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setMouseTracking(true);
}

QList<QLPDropDownItemView*> QLPDropDownContainerView::items() const
{
    return m_items;
}

void QLPDropDownContainerView::addItem(QLPDropDownItemView* item)
{
    item->setParent(this);
    item->setDelegate(this);
    m_items.append(item);
    // setParent hides a widget, so the row has to be shown again.
    item->show();
}

void QLPDropDownContainerView::selectItem(int tag)
{
    QLPDropDownItemView* found = nullptr;
    // With duplicate tags the first row wins.
    for (QLPDropDownItemView* item : m_items)
        if (item->tag() == tag) {
            found = item;
            break;
        }
    if (!found || found == m_selectedItem)
        return;
    if (m_selectedItem) {
        m_selectedItem->setCheckmarked(false);
        m_selectedItem->checkmarkView()->setPixmap({});
    }
    found->setCheckmarked(true);
    found->checkmarkView()->setPixmap(dropDownImageNamed(QStringLiteral("checkmark")));
    m_selectedItem = found;
}

void QLPDropDownContainerView::beginTracking()
{
    m_tracking = true;
    m_currentItem = nullptr;
}

bool QLPDropDownContainerView::containsGlobal(const QPointF& globalPos) const
{
    if (!window() || !window()->isVisible())
        return false;
    return rect().contains(mapFromGlobal(globalPos).toPoint());
}

QLPDropDownItemView* QLPDropDownContainerView::itemAt(const QPointF& globalPos) const
{
    const QPoint local = mapFromGlobal(globalPos).toPoint();
    for (QLPDropDownItemView* item : m_items)
        if (item->geometry().contains(local))
            return item;
    return nullptr;
}

void QLPDropDownContainerView::trackMouseMoved(const QPointF& globalPos)
{
    if (!m_tracking)
        return;
    if (containsGlobal(globalPos)) {
        QLPDropDownItemView* found = itemAt(globalPos);
        // Over a spot in the list without a row, the last one stays lit.
        if (!found || found == m_currentItem)
            return;
        if (m_currentItem)
            m_currentItem->mouseExited();
        m_currentItem = found;
        found->mouseEntered();
    } else if (m_currentItem) {
        m_currentItem->mouseExited();
        m_currentItem = nullptr;
    }
}

void QLPDropDownContainerView::trackMouseReleased(const QPointF& globalPos)
{
    if (!m_tracking)
        return;
    // The state is cleared before the delegate is told: a choice closes the list, and the button
    // would otherwise find tracking still on and send a second release.
    m_tracking = false;
    QPointer<QLPDropDownItemView> chosen = m_currentItem;
    m_currentItem = nullptr;
    // The row is the one last lit by a move, not looked up again, so a release without a move
    // picks nothing.
    if (containsGlobal(globalPos) && chosen) {
        chosen->mouseExited();
        if (m_delegate)
            m_delegate->didSelectDropDownItem(chosen);
    } else if (chosen) {
        chosen->mouseExited();
    }
}

void QLPDropDownContainerView::dropDownItemClicked(QLPDropDownItemView* item)
{
    if (m_delegate)
        m_delegate->didSelectDropDownItem(item);
}

void QLPDropDownContainerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the border, 1 wide, on whole pixels: at a width of 138 its sides
    // run along 0.5 and 137.5.
    shape.addRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    const QColor background
        = AppKitServices::appearance().namedColor(QStringLiteral("toolsDropDownBackground"), this);
    if (background.isValid())
        painter.fillPath(shape, background);
    painter.setPen(QPen(kBorderColor, 1));
    painter.drawPath(shape);
}
