#pragma once

#include "engine/dimensions/DimUnitDS.h"
#include "platform/appkit/ViewController.h"

#include <QLabel>
#include <QPointF>
#include <QPointer>

#include <functional>

// The small panel in the lower left corner of the drawing area that shows the mouse position
// as X and Y in the document's distance units.
class QLCursorPositionViewController : public ViewController {
    Q_OBJECT

public:
    // Turns a coordinate into text in the units; the controls layer puts the distance
    // formatter behind it.
    using DistanceFormat = std::function<QString(const DimUnitDS& units, float value)>;
    static void setDistanceFormat(DistanceFormat format);

    explicit QLCursorPositionViewController(const DimUnitDS& units, QObject* parent = nullptr);

    const DimUnitDS& dimUnitDS() const { return m_dimUnitDS; }
    // Reformats the last position shown.
    void setDimUnitDS(const DimUnitDS& units);
    void updateWithPosition(QPointF point);
    QPointF mouseLocation() const { return m_mouseLocation; }
    float xValue() const { return m_x; }
    float yValue() const { return m_y; }
    QLabel* xLabel() const { return m_xLabel.data(); }
    QLabel* yLabel() const { return m_yLabel.data(); }

private:
    QString format(float value) const;
    void fitView();
    void applyAppearance();

    DimUnitDS m_dimUnitDS;
    QPointer<QLabel> m_xLabel;
    QPointer<QLabel> m_yLabel;
    QPointF m_mouseLocation;
    float m_x = 0;
    float m_y = 0;
};
