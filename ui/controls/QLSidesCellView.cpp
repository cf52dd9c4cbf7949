/*
 * Draws a 3 x 3 chooser of positions and reports which one was clicked. A left press in a cell
 * starts tracking, moves switch its inversion as the pointer leaves and re-enters, and a release
 * inside calls the cell's delegate. That delegate is the surrounding QLSidesView, which emits its
 * signal and then calls a delegate of its own. Cell colours are worked out at paint time from the
 * appearance and the held state, so a change of either needs no more than a repaint.
 */
#include "ui/controls/QLSidesCellView.h"

#include "ui/controls/AppearanceThemes.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

QLSidesCellView::QLSidesCellView(QWidget* parent)
    : QWidget(parent)
{
}

void QLSidesCellView::setCellType(QLSidesCellType type)
{
    m_cellType = type;
    update();
}

// The segments are centre lines for a pen 3 wide, so 2.5 from an edge covers 1 to 4. For topLeft
// at 20 x 20 the upright runs at x 2.5 from y 1 to 19, and the bar at y 17.5 from x 4, where the
// upright's stroke ends, to 19; paintEvent flips that y to 20 - 17.5 = 2.5 from the top.
std::vector<QLSidesCellView::Segment> QLSidesCellView::glyph(
    QLSidesCellType type, double w, double h)
{
    using P = QPointF;
    switch (type) {
    case QLSidesCellType::topLeft:
        return {{P(2.5, 1), P(2.5, h - 1)}, {P(4, h - 2.5), P(w - 1, h - 2.5)}};
    case QLSidesCellType::top:
        return {{P(1, h - 2.5), P(w - 1, h - 2.5)}};
    case QLSidesCellType::topRight:
        return {{P(1, h - 2.5), P(w - 1, h - 2.5)}, {P(w - 2.5, h - 4), P(w - 2.5, 1)}};
    case QLSidesCellType::left:
        return {{P(2.5, 1), P(2.5, h - 1)}};
    case QLSidesCellType::center:
        return {{P(1, h / 2), P(w - 1, h / 2)}, {P(w / 2, 1), P(w / 2, h - 1)}};
    case QLSidesCellType::right:
        return {{P(w - 2.5, 1), P(w - 2.5, h - 1)}};
    case QLSidesCellType::bottomLeft:
        return {{P(2.5, 1), P(2.5, h - 1)}, {P(4, 2.5), P(w - 1, 2.5)}};
    case QLSidesCellType::bottom:
        return {{P(1, 2.5), P(w - 1, 2.5)}};
    case QLSidesCellType::bottomRight:
        return {{P(w - 2.5, h - 1), P(w - 2.5, 1)}, {P(w - 4, 2.5), P(1, 2.5)}};
    }
    return {};
}

// Equality does the inverting: light and not held is false == false, a white fill, and holding the
// mouse makes it false == true, a black one.
QColor QLSidesCellView::fillColor() const
{
    // Black on white in the light appearance, white on black in the dark; inverted while held.
    const bool whiteFill = AppearanceThemes::isDarkMode(this) == m_highlighted;
    return whiteFill ? QColor(Qt::white) : QColor(Qt::black);
}

QColor QLSidesCellView::strokeColor() const
{
    return fillColor() == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

void QLSidesCellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), fillColor());
    const double w = width();
    const double h = height();
    // The glyph's y-up space in the widget's y-down one.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, h));
    QPainterPath path;
    for (const Segment& segment : glyph(m_cellType, w, h)) {
        path.moveTo(segment.from);
        path.lineTo(segment.to);
    }
    QPen pen(strokeColor(), 3);
    // The default square cap would lengthen both ends by 1.5, half the pen, and run past the
    // glyph's margins.
    pen.setCapStyle(Qt::FlatCap);
    painter.strokePath(path, pen);
}

void QLSidesCellView::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void QLSidesCellView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_tracking = true;
    setHighlighted(true);
}

void QLSidesCellView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    setHighlighted(rect().contains(event->position().toPoint()));
}

void QLSidesCellView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    // Tracking and inversion end before the delegate is called, so it sees the cell at rest.
    m_tracking = false;
    setHighlighted(false);
    if (rect().contains(event->position().toPoint()) && m_delegate)
        m_delegate->sidesCellSelected(m_cellType);
}

void QLSidesCellView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

namespace {
// In the order of QLSidesCellType, as one index picks both name and type.
const char* const kOutlets[9]
    = {"topLeftCellView", "topCellView", "topRightCellView", "leftCellView", "centerCellView",
        "rightCellView", "bottomLeftCellView", "bottomCellView", "bottomRightCellView"};
}

QLSidesView::QLSidesView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    // The cells sit between the grid lines.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    for (int i = 0; i < 9; ++i) {
        auto* cell = new QLSidesCellView(this);
        cell->setObjectName(QString::fromLatin1(kOutlets[i]));
        cell->setCellType(QLSidesCellType(i));
        cell->setDelegate(this);
        cell->setFixedSize(20, 20);
        // Index 5, right, goes to row 5 / 3 = 1 and column 5 % 3 = 2.
        layout->addWidget(cell, i / 3, i % 3);
        m_cells[i] = cell;
    }
}

// Three cells of 20 with four lines make a length of 64: (64 - 4) / 3 = 20 gives lines at 0, 21,
// 42 and 63.
std::vector<double> QLSidesView::gridLineOffsets(double length)
{
    const double cell = (length - 4) / 3;
    return {0, cell + 1, 2 * (cell + 1), 3 * (cell + 1)};
}

void QLSidesView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(Qt::lightGray), 1));
    for (const double y : gridLineOffsets(height()))
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    for (const double x : gridLineOffsets(width()))
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
}

QLSidesCellView* QLSidesView::cellView(QLSidesCellType type) const
{
    const int index = int(type);
    return index >= 0 && index < 9 ? m_cells[index] : nullptr;
}

void QLSidesView::sidesCellSelected(QLSidesCellType type)
{
    emit cellSelected(int(type));
    if (m_delegate)
        m_delegate->sidesCellSelected(type);
}
