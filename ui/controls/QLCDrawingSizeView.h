#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

class QPainter;
class QWidget;

// What the page grid asks of its owner.
class QLDrawingSizeViewDataSource {
public:
    virtual ~QLDrawingSizeViewDataSource() = default;
    // The printable page in points (width, height).
    virtual QSizeF pageSizeOfView() = 0;
    // Pages across (width) and down (height).
    virtual QSize drawingSizeOfView() = 0;
    virtual void drawingSizeViewDidChangeSize(QSize size) = 0;
};

// The largest drawing is 1224 points each way.
constexpr int kLargestDrawingSide = 1224;
// The most pages of side that fit the largest drawing; a side of 0 or less counts as 1.
int MaxPagesForSide(double side);

// The page grid of the drawing size dialog: one cell a page, the cells that the drawing covers
// filled, dragged to choose the counts.
class QLCDrawingSizeView {
public:
    void setDataSource(QLDrawingSizeViewDataSource* source) { m_source = source; }
    void setOwnerView(QWidget* view) { m_ownerView = view; }
    QWidget* ownerView() const { return m_ownerView; }

    // Recomputes pages, maximum counts, cell sizes and the grid from the data source for a
    // view of bounds.
    void layout(QRect bounds);
    void draw(QPainter& painter, QRect bounds);

    // The drag: each event gives the counts under the point and tells the delegate when they
    // differ from the shown ones.
    void mousePressed(QPointF p) { track(p); }
    void mouseMoved(QPointF p) { track(p); }
    void mouseReleased(QPointF p) { track(p); }

    QSize pages() const { return m_pages; } // across, down
    QSize maxPages() const { return m_maxPages; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    QRect gridRect() const { return m_gridRect; }
    QRect drawingArea() const;

private:
    void track(QPointF p);

    QLDrawingSizeViewDataSource* m_source = nullptr;
    QWidget* m_ownerView = nullptr;
    QSize m_pages {1, 1};
    QSize m_maxPages {1, 1};
    QSizeF m_pageSize {552, 730};
    int m_cellWidth = 1;
    int m_cellHeight = 1;
    QRect m_gridRect;
};
