#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// The position a cell of the sides chooser stands for; the number is what the alignment
// panel indexes its flags by.
enum class QLSidesCellType : int {
    topLeft = 0,
    top,
    topRight,
    left,
    center,
    right,
    bottomLeft,
    bottom,
    bottomRight,
};

class QLSidesCellViewDelegate {
public:
    virtual ~QLSidesCellViewDelegate() = default;
    virtual void sidesCellSelected(QLSidesCellType type) = 0;
};

// One cell of the sides chooser: a glyph of its position (a corner bracket, a bar along one
// edge or a cross), inverted while the mouse is held inside it; a release inside reports the
// position to the delegate.
class QLSidesCellView : public QWidget {
    Q_OBJECT

public:
    explicit QLSidesCellView(QWidget* parent = nullptr);

    QLSidesCellViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLSidesCellViewDelegate* delegate) { m_delegate = delegate; }
    QLSidesCellType cellType() const { return m_cellType; }
    void setCellType(QLSidesCellType type);
    bool isHighlighted() const { return m_highlighted; }
    // The first click in an inactive window acts at once.
    bool acceptsFirstMouse() const { return true; }

    // The glyph's segments in the cell's own y-up space (origin at the bottom left).
    struct Segment {
        QPointF from;
        QPointF to;
    };
    static std::vector<Segment> glyph(QLSidesCellType type, double w, double h);
    QColor fillColor() const;
    QColor strokeColor() const;

    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHighlighted(bool highlighted);
    QLSidesCellViewDelegate* m_delegate = nullptr;
    QLSidesCellType m_cellType = QLSidesCellType::center;
    bool m_highlighted = false;
    bool m_tracking = false;
};

class QLSidesViewDelegate {
public:
    virtual ~QLSidesViewDelegate() = default;
    virtual void sidesCellSelected(QLSidesCellType type) = 0;
};

// The 3 x 3 sides chooser of the alignment panel: nine cells whose choice it passes on to
// its own delegate.
class QLSidesView : public QWidget, public QLSidesCellViewDelegate {
    Q_OBJECT

public:
    explicit QLSidesView(QWidget* parent = nullptr);

    QLSidesViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLSidesViewDelegate* delegate) { m_delegate = delegate; }
    // The cell of a position (outlets topLeftCellView … bottomRightCellView).
    QLSidesCellView* cellView(QLSidesCellType type) const;

    void sidesCellSelected(QLSidesCellType type) override;

    // Where the four grid lines of one direction lie over a length: cells of (length - 4) / 3
    // between lines one point wide.
    static std::vector<double> gridLineOffsets(double length);

signals:
    void cellSelected(int cellType);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLSidesViewDelegate* m_delegate = nullptr;
    QLSidesCellView* m_cells[9] = {};
};
