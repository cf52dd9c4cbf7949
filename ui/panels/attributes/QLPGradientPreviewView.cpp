/*
 * Paints a gradient as a swatch and, in the draggable variant, lets the mouse move a radial
 * centre. setGradient stores a copy and calls the virtual updateDrawingGradient, which turns the
 * elements into Qt stops in m_stops; paintEvent combines those stops with the kind, angle and
 * centre. The stops are a cache: a new kind, angle or centre needs only a repaint, while elements
 * changed through mutableGradient show once updateDrawingGradient has run again. The
 * reverse-rotated view supplies other stops and another angle, and the base class paints them as
 * usual.
 */
#include "ui/panels/attributes/QLPGradientPreviewView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// The element's separate alpha replaces whatever alpha its colour carries, clamped to the 0 to 1
// that setAlphaF accepts.
QColor StopColour(const QLPGradientElement& element)
{
    QColor colour = element.color().toRgb();
    colour.setAlphaF(float(std::clamp(element.alpha(), 0.0, 1.0)));
    return colour;
}

} // namespace

void QLPGradientPreviewView::setGradient(const std::optional<QLPGradient>& gradient)
{
    m_gradient = gradient;
    updateDrawingGradient();
    update();
}

bool QLPGradientPreviewView::drawsLinear() const
{
    return m_gradient ? m_gradient->linear() : true;
}

void QLPGradientPreviewView::setDrawsLinear(bool linear)
{
    if (!m_gradient)
        return;
    m_gradient->setLinear(linear);
    update();
    // A change of kind puts the centre back in the middle. update() only queues a paint, so a
    // centre set after it is still drawn.
    m_gradient->setRadialCenter(QPointF(0, 0));
}

double QLPGradientPreviewView::drawingAngle() const
{
    return m_gradient ? m_gradient->linearAngle() : 0;
}

void QLPGradientPreviewView::setDrawingAngle(double angle)
{
    if (!m_gradient)
        return;
    m_gradient->setLinearAngle(angle);
    update();
}

void QLPGradientPreviewView::updateDrawingGradient()
{
    if (!m_gradient) {
        m_stops.reset();
        return;
    }
    QGradientStops stops;
    for (const QLPGradientElement& element : m_gradient->elements())
        stops.append({std::clamp(element.position(), 0.0, 1.0), StopColour(element)});
    // The stops stay in element order; interpolatedColorAtLocation sorts a copy for itself.
    m_stops = stops;
}

QColor QLPGradientPreviewView::interpolatedColorAtLocation(double t) const
{
    if (!m_stops || m_stops->isEmpty())
        return Qt::black;
    QGradientStops sorted = *m_stops;
    // Stable, so two stops at one position keep their order and a hard edge keeps its sides.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    if (t <= sorted.front().first)
        return sorted.front().second;
    if (t >= sorted.back().first)
        return sorted.back().second;
    for (int i = 1; i < sorted.size(); ++i) {
        if (t <= sorted[i].first) {
            const QGradientStop& a = sorted[i - 1];
            const QGradientStop& b = sorted[i];
            const double span = b.first - a.first;
            // With red at 0.2 and blue at 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25: three quarters
            // red, one quarter blue.
            const double f = span > 0 ? (t - a.first) / span : 0;
            const QColor ca = a.second.toRgb();
            const QColor cb = b.second.toRgb();
            return QColor::fromRgbF(float(ca.redF() + (cb.redF() - ca.redF()) * f),
                float(ca.greenF() + (cb.greenF() - ca.greenF()) * f),
                float(ca.blueF() + (cb.blueF() - ca.blueF()) * f),
                float(ca.alphaF() + (cb.alphaF() - ca.alphaF()) * f));
        }
    }
    return sorted.back().second;
}

void QLPGradientPreviewView::drawLinear(
    QPainter& painter, const QRectF& rect, const QGradientStops& stops, double angle)
{
    const double radians = angle * M_PI / 180.0;
    // Widget y grows downwards, so the sine is negated to make the angle counter-clockwise.
    const QPointF d(std::cos(radians), -std::sin(radians));
    // Half the rectangle's extent along d, so the end stops land on its edges or corners. For 100
    // x 50, angle 0 gives 50, angle 90 gives 25 and angle 45 about 53.
    const double half = rect.width() / 2 * std::fabs(d.x()) + rect.height() / 2 * std::fabs(d.y());
    const QPointF c = rect.center();
    QLinearGradient gradient(c - d * half, c + d * half);
    gradient.setStops(stops);
    painter.fillRect(rect, gradient);
}

void QLPGradientPreviewView::drawRadial(
    QPainter& painter, const QRectF& rect, const QGradientStops& stops, QPointF relativeCentre)
{
    // In a 72 x 72 rectangle at the origin, (0.5, 0.5) becomes (54, 18), right of and above the
    // middle.
    const QPointF centre(rect.center().x() + relativeCentre.x() * rect.width() / 2,
        rect.center().y() - relativeCentre.y() * rect.height() / 2);
    // The distance to the farthest corner, so the last stop is reached just there. Starting at 1
    // keeps the radius positive for an empty rectangle.
    double radius = 1;
    for (const QPointF& corner :
        {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
        radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    QRadialGradient gradient(centre, radius);
    gradient.setStops(stops);
    painter.fillRect(rect, gradient);
}

void QLPGradientPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White shows through translucent stops, and is all there is without a gradient.
    painter.fillRect(rect(), Qt::white);
    if (!m_gradient || !m_stops || m_stops->isEmpty())
        return;
    if (drawsLinear())
        drawLinear(painter, rect(), *m_stops, drawingAngle());
    else
        drawRadial(painter, rect(), *m_stops, m_gradient->radialCenter());
}

// Goes with the reversed stops: a gradient angle of 0 is drawn at 450, that is bottom to top, with
// the first element at the top.
double QLPGradientReverseRotatedView::drawingAngle() const
{
    return gradient() ? 450.0 - gradient()->linearAngle() : 0;
}

void QLPGradientReverseRotatedView::updateDrawingGradient()
{
    if (!gradient()) {
        m_stops.reset();
        return;
    }
    QGradientStops stops;
    const auto& elements = gradient()->elements();
    // Walking backwards while mirroring keeps ascending positions ascending: 0, 0.3, 1 become 0,
    // 0.7, 1.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        stops.append({std::clamp(1.0 - it->position(), 0.0, 1.0), StopColour(*it)});
    m_stops = stops;
}

// The inverse of drawRadial's mapping: in a 72 x 72 view, a click at (54, 18) gives (0.5, 0.5).
// Linear gradients are left alone, and the size check prevents a division by zero.
void QLPGradientDraggablePreviewView::moveCentre(QPointF at)
{
    std::optional<QLPGradient>& g = mutableGradient();
    if (!g || g->linear() || width() <= 0 || height() <= 0)
        return;
    // y up, as the relative centre is.
    g->setRadialCenter(
        QPointF(2 * at.x() / width() - 1, 2 * (height() - at.y()) / height() - 1));
    update();
    // Sent after the centre is stored, because listeners read it back from gradient().
    emit radialCenterChanged();
}

void QLPGradientDraggablePreviewView::mousePressEvent(QMouseEvent* event)
{
    QLPGradientReverseRotatedView::mousePressEvent(event);
    moveCentre(event->position());
}

void QLPGradientDraggablePreviewView::mouseMoveEvent(QMouseEvent* event)
{
    QLPGradientReverseRotatedView::mouseMoveEvent(event);
    // Unlike a press, which counts with any button, a move needs the left one held.
    if (event->buttons() & Qt::LeftButton)
        moveCentre(event->position());
}
