#pragma once

#include "platform/appkit/Cursor.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "app/view/QLDocumentScrollView.h"

// One line of the crosshair: a solid strip, or the big cross's dashed line with a solid
// segment at the cross.
class QLCrossHairLine : public QWidget {
    Q_OBJECT

public:
    enum class Orientation { horizontalLine = 0, verticalLine = 1 };

    QLCrossHairLine(Orientation orientation, bool dashed, QWidget* parent = nullptr);

    Orientation orientation() const { return m_orientation; }
    double crossPositionValue() const { return m_crossPosition; }
    void setCrossPositionValue(double value);
    bool isDashedValue() const { return m_dashed; }
    void setIsDashedValue(bool dashed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Orientation m_orientation;
    bool m_dashed;
    double m_crossPosition = 0;
};

// The shared crosshair that follows the mouse over the drawing: a small solid cross of 9
// points, or a big dashed cross over the whole visible drawing.
class QLCrossHair {
public:
    static QLCrossHair& sharedCrossHair();

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    void activate() { m_active = true; }
    void deactivate();
    bool visible() const { return m_visible; }

    bool crossCursor() const { return m_bigCross; }
    void setCrossCursor(bool big);
    QLDocumentScrollView* scrollView() const { return m_scrollView.data(); }
    void setScrollView(QLDocumentScrollView* scrollView);
    // A point in the document view's coordinates.
    void updateWithPoint(QPointF point);

    QLCrossHairLine* horizontalLine() const { return m_horizontal.data(); }
    QLCrossHairLine* verticalLine() const { return m_vertical.data(); }

    // The document cursor while the lines show.
    static Cursor pointingCursor();

private:
    QLCrossHair() = default;
    void makeCrossHairLines();
    void showCrossHairLines();
    void hideCrossHairLines();
    void removeLines();

    bool m_active = false;
    bool m_visible = false;
    bool m_bigCross = false;
    QPointer<QLCrossHairLine> m_horizontal;
    QPointer<QLCrossHairLine> m_vertical;
    QPointer<QLDocumentScrollView> m_scrollView;
};
