/*
 * Shows a drawing's size as a block of black pages on a grid of the pages allowed, and turns a
 * pointer position into a new size. Drawing first fetches the counts and page size from the source
 * and computes the cells; tracking relies on those cells, so a layout must come before it. A new
 * size is only reported to the source and shows at the next layout.
 */
#include "ui/controls/QLCDrawingSizeView.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

int MaxPagesForSide(double side)
{
    const int whole = int(side);
    // A side below 1 is cut to 0 or less and must not reach the division.
    if (!(whole > 0))
        return kLargestDrawingSide;
    // Rounds up: with a limit of 1000 and a side of 300, 1299 / 300 gives 4 pages.
    return std::max(1, (kLargestDrawingSide + whole - 1) / whole);
}

namespace {

double EffectiveCount(int maxPages, double side)
{
    // The limit may fall inside the last page. In the same example the count is 3.33, so the
    // fourth cell gets only a third of its width.
    if (side > 0 && maxPages * side > kLargestDrawingSide)
        return kLargestDrawingSide / side;
    return maxPages;
}

} // namespace

void QLCDrawingSizeView::layout(QRect bounds)
{
    if (m_source) {
        m_pages = m_source->drawingSizeOfView();
        m_pageSize = m_source->pageSizeOfView();
    }
    m_maxPages = QSize(MaxPagesForSide(m_pageSize.width()), MaxPagesForSide(m_pageSize.height()));
    const double down = EffectiveCount(m_maxPages.height(), m_pageSize.height());
    const double across = EffectiveCount(m_maxPages.width(), m_pageSize.width());
    // At least 1, since the loops in draw step by the cell size and would never end with 0.
    m_cellHeight = std::max(1, int(bounds.height() / down));
    m_cellWidth = std::max(1, int(bounds.width() / across));
    m_gridRect = QRect(bounds.left(), bounds.top(),
        std::min(m_cellWidth * m_maxPages.width(), bounds.width()),
        std::min(m_cellHeight * m_maxPages.height(), bounds.height()));
}

QRect QLCDrawingSizeView::drawingArea() const
{
    const int bottom = std::min(
        m_gridRect.top() + m_cellHeight * m_pages.height(), m_gridRect.top() + m_gridRect.height());
    const int right = std::min(
        m_gridRect.left() + m_cellWidth * m_pages.width(), m_gridRect.left() + m_gridRect.width());
    // QRect's corner points are inclusive, hence the 1 taken off.
    return QRect(QPoint(m_gridRect.left(), m_gridRect.top()), QPoint(right - 1, bottom - 1));
}

void QLCDrawingSizeView::draw(QPainter& painter, QRect bounds)
{
    layout(bounds);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(bounds, QBrush(Qt::gray, Qt::Dense4Pattern));
    painter.fillRect(m_gridRect, Qt::white);
    const int top = m_gridRect.top(), left = m_gridRect.left();
    const int bottom = top + m_gridRect.height(), right = left + m_gridRect.width();
    QPainterPath grid;
    for (int x = left + m_cellWidth; x <= right; x += m_cellWidth) {
        grid.moveTo(x, top);
        grid.lineTo(x, bottom);
    }
    for (int y = top + m_cellHeight; y <= bottom; y += m_cellHeight) {
        grid.moveTo(left, y);
        grid.lineTo(right, y);
    }
    painter.strokePath(grid, QPen(Qt::black, 0.5));

    painter.setClipRect(bounds);
    const QRect area = drawingArea();
    painter.fillRect(area, Qt::black);
    const int areaRight = area.left() + area.width(), areaBottom = area.top() + area.height();
    QPainterPath lines;
    // Starts one cell in and stops before the edge, so only the borders between pages are drawn.
    for (int x = left + m_cellWidth; x < areaRight; x += m_cellWidth) {
        lines.moveTo(x, area.top());
        lines.lineTo(x, areaBottom);
    }
    for (int y = top + m_cellHeight; y < areaBottom; y += m_cellHeight) {
        lines.moveTo(area.left(), y);
        lines.lineTo(areaRight, y);
    }
    painter.strokePath(lines, QPen(Qt::white, 0.5));
    painter.restore();
}

void QLCDrawingSizeView::track(QPointF p)
{
    const auto count = [](double position, int cell, int most) {
        // With cells of 10, position 25 gives 3 pages. Positions count from 0, so p must be
        // relative to the grid's corner; zero or less gives 1.
        const double n = std::ceil(position / std::max(cell, 1));
        if (!(n >= 1))
            return 1;
        return n > most ? most : int(n);
    };
    const int down = count(p.y(), m_cellHeight, m_maxPages.height());
    const int across = count(p.x(), m_cellWidth, m_maxPages.width());
    // Compared with the owner's counts, which may have changed since the last drawing.
    const QSize shown = m_source ? m_source->drawingSizeOfView() : m_pages;
    if (QSize(across, down) != shown && m_source)
        m_source->drawingSizeViewDidChangeSize(QSize(across, down));
}
