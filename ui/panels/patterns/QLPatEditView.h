#pragma once

#include <QPointF>
#include <QWidget>

#include <cstdint>

class QLPPixelPattern;
class QLPatEditView;

// What the editing grid asks of its owner. Cells are whole-numbered points inside the pattern;
// phases are 1 mouse down, 0 drag, 2 mouse up.
class QLPatEditViewDelegate {
public:
    virtual ~QLPatEditViewDelegate() = default;
    virtual QLPPixelPattern* patForEdit() = 0;
    virtual void updatePat(QLPatEditView* view, QPointF cell, int phase, bool clear) = 0;
    virtual void updateColorButton(QLPatEditView* view, QPointF cell) = 0;
};

// The zoomed grid of a pattern: every pixel a square cell of modifyStep points less a
// one-point gap in the grid colour. It turns mouse input into cells for its delegate and
// knows nothing of what the tools do.
class QLPatEditView : public QWidget {
public:
    explicit QLPatEditView(QWidget* parent = nullptr);

    void setDelegate(QLPatEditViewDelegate* delegate) { m_delegate = delegate; }
    QLPatEditViewDelegate* delegate() const { return m_delegate; }

    void setDrawTool(short tool) { drawTool = tool; }
    void setModifyStatus(short status) { modifyStatus = status; }
    void setModifyStep(int step) { modifyStep = step; }
    short getDrawTool() const { return drawTool; }
    short getModifyStatus() const { return modifyStatus; }
    int getModifyStep() const { return modifyStep; }
    long axis() const { return fAxis; }

    // The cell under a point in view coordinates, always inside the pattern.
    QPointF calculateForPoint(QPointF point) const;
    // The view rectangle a cell's square covers, gap included.
    QRect cellRect(QPointF cell) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void mouseDragged(QPointF location, quint64 flags);
    void updateCursor(quint64 flags);

    QLPatEditViewDelegate* m_delegate = nullptr;
    short drawTool = 1;
    short modifyStatus = 0;
    int modifyStep = 8;
    QPointF fMouseStartPoint;
    QPointF fMouseCurPoint;
    long fAxis = 0;
    bool fClear = false;
    bool m_tracking = false;
};
