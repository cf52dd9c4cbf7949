#pragma once

#include "ui/controls/QLAcceptingFirstMouseView.h"
#include "ui/panels/attributes/QLPGradient.h"

#include <QGradientStops>

#include <optional>

// Draws one gradient as a swatch: linear at drawingAngle (counter-clockwise, 0 left to right)
// or radial about the gradient's centre.
class QLPGradientPreviewView : public QLAcceptingFirstMouseView {
    Q_OBJECT

public:
    using QLAcceptingFirstMouseView::QLAcceptingFirstMouseView;

    const std::optional<QLPGradient>& gradient() const { return m_gradient; }
    std::optional<QLPGradient>& mutableGradient() { return m_gradient; }
    // Rebuilds the drawing gradient and redraws.
    void setGradient(const std::optional<QLPGradient>& gradient);

    virtual bool drawsLinear() const;
    virtual void setDrawsLinear(bool linear);
    virtual double drawingAngle() const;
    virtual void setDrawingAngle(double angle);
    virtual void updateDrawingGradient();

    const std::optional<QGradientStops>& drawingStops() const { return m_stops; }
    // The drawing gradient's colour at t, clamped to its ends; black without one.
    QColor interpolatedColorAtLocation(double t) const;

    // Fills the rectangle with the stops along angle (counter-clockwise, y up), or radially
    // about the relative centre ((0, 0) the middle, -1 and 1 the edges, y up).
    static void drawLinear(QPainter& painter, const QRectF& rect, const QGradientStops& stops,
        double angle);
    static void drawRadial(QPainter& painter, const QRectF& rect, const QGradientStops& stops,
        QPointF relativeCentre);

protected:
    void paintEvent(QPaintEvent* event) override;
    std::optional<QGradientStops> m_stops;

private:
    std::optional<QLPGradient> m_gradient;
};

// Always the stops left to right.
class QLPGradientLinearPreviewView : public QLPGradientPreviewView {
    Q_OBJECT

public:
    using QLPGradientPreviewView::QLPGradientPreviewView;
    bool drawsLinear() const override { return true; }
    double drawingAngle() const override { return 0; }
};

// The stops reversed at 450 - the gradient's angle, as the drawing shows them.
class QLPGradientReverseRotatedView : public QLPGradientPreviewView {
    Q_OBJECT

public:
    using QLPGradientPreviewView::QLPGradientPreviewView;
    double drawingAngle() const override;
    void updateDrawingGradient() override;
};

// Moves a radial gradient's centre where it is clicked or dragged.
class QLPGradientDraggablePreviewView : public QLPGradientReverseRotatedView {
    Q_OBJECT

public:
    using QLPGradientReverseRotatedView::QLPGradientReverseRotatedView;

signals:
    void radialCenterChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void moveCentre(QPointF at);
};
