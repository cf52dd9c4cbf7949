/*
 * Draws a ruler along a scrolled document and turns clicks and drags in it into origin changes.
 * paintEvent calls drawRect, which looks the current unit up by name, draws the divisions and
 * hands back the labels; paintEvent then writes their text with the QPainter. The delegate
 * supplies the origin offset at each drawing and hears of a new one from mouseUp. mouseDragged and
 * mouseUp share one flag, so that a drag the delegate handled does not also count as a click.
 */
#include "app/view/QLRulerView.h"

#include "app/view/QLDocumentScrollView.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/KeyboardMap.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLabelMargin = 3;
constexpr int kLabelFontSize = 9;

QFont LabelFont()
{
    QFont font(QStringLiteral("Lucida Grande"));
    // Sized in pixels like the ruler, so that the labels clear the ticks at any screen dpi.
    font.setPixelSize(kLabelFontSize);
    return font;
}

QColor Named(const char* name)
{
    return AppKitServices::appearance().namedColor(QString::fromLatin1(name));
}

void SetStroke(GraphicsContext& context, const QColor& c)
{
    context.SetRGBStrokeColor(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

void SetFill(GraphicsContext& context, const QColor& c)
{
    context.SetRGBFillColor(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

void Line(GraphicsContext& context, double x1, double y1, double x2, double y2)
{
    context.BeginPath();
    context.MoveToPoint(x1, y1);
    context.AddLineToPoint(x2, y2);
    context.StrokePath();
}

} // namespace

QLRulerDelegate::~QLRulerDelegate() = default;

// --- Marker line

QLRulerLineView::QLRulerLineView(RulerOrientation orientation, const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setGeometry(frame);
    // The line lies on top of the ruler; without this it would take the clicks and drags meant for
    // the ruler under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QLRulerLineView::drawRect(GraphicsContext& context) const
{
    context.SetShouldAntialias(false);
    SetFill(context, Named("rulerBackground"));
    context.FillRect(GRect {0, 0, double(width()), double(height())});
    context.SetRGBStrokeColor(0.75, 0.75, 0.75, 1);
    context.SetLineWidth(1);
    const double dash[] = {1, 1};
    context.SetLineDash(0, dash, 2);
    if (m_orientation == RulerOrientation::Vertical)
        Line(context, 0, 0.5, width(), 0.5);
    else
        Line(context, 0.5, 0, 0.5, height());
}

void QLRulerLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    WindowGraphicsContext context(painter, GSize {double(width()), double(height())});
    drawRect(context);
}

// --- Ruler

QLRulerView::QLRulerView(
    QLDocumentScrollView* scrollView, RulerOrientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_scrollView(scrollView)
    , m_orientation(orientation)
{
    setObjectName(orientation == RulerOrientation::Horizontal ? QStringLiteral("horizontalRuler")
                                                              : QStringLiteral("verticalRuler"));
    // Qt does not erase the widget before a paint, so drawRect must fill the whole dirty rectangle
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QLRulerView::~QLRulerView()
{
    // A hidden marker line has no parent to delete it.
    if (m_rulerLineView && m_rulerLineView->parentWidget() != this)
        delete m_rulerLineView;
}

void QLRulerView::registerUnitWithName(const QString& name, const QString& abbreviation,
    double unitToPointsConversionFactor, bool isFractioanl, const QList<double>& stepUpCycle,
    const QList<double>& stepDownCycle)
{
    // Rulers look the unit up again when they draw, but registering does not itself repaint them.
    RulerUnitRegistry::registerUnit(std::make_shared<QLRulerUnit>(name, abbreviation,
        unitToPointsConversionFactor, isFractioanl, stepUpCycle, stepDownCycle));
}

void QLRulerView::registerSubunitOf(const QString& parentName, const QString& subUnitName,
    const QString& abbreviation, double subunitToUnitConversionFactor,
    const QList<double>& stepUpCycle, const QList<double>& stepDownCycle)
{
    RulerUnitRegistry::registerSubunit(parentName, subUnitName, abbreviation,
        subunitToUnitConversionFactor, stepUpCycle, stepDownCycle);
}

QLDocumentScrollView* QLRulerView::scrollView() const
{
    return m_scrollView.data();
}

void QLRulerView::setMeasurementUnits(const QString& name)
{
    m_measurementUnits = name;
    update();
}

std::shared_ptr<QLRulerUnit> QLRulerView::currentUnit() const
{
    std::shared_ptr<QLRulerUnit> unit = RulerUnitRegistry::unitNamed(m_measurementUnits);
    return unit ? unit : QLRulerUnit::placeholder();
}

double QLRulerView::thickness() const
{
    return m_orientation == RulerOrientation::Vertical ? width() : height();
}

double QLRulerView::length() const
{
    return m_orientation == RulerOrientation::Vertical ? height() : width();
}

// Gives the view coordinate under position 0 of the ruler. With the visible rectangle starting at
// 100 and the clip view 20 pixels into the ruler, the result is 80, and ruler position 20 shows
// 100.
double QLRulerView::visibleOrigin() const
{
    QLDocumentScrollView* scroll = m_scrollView.data();
    if (!scroll)
        return 0;
    const QRectF v = scroll->visibleDocumentRect();
    // Where the clip view starts in this ruler's coordinates.
    const QPoint clipStart = scroll->viewport()->mapTo(scroll, QPoint(0, 0)) - pos();
    return m_orientation == RulerOrientation::Vertical ? v.y() - clipStart.y()
                                                       : v.x() - clipStart.x();
}

double QLRulerView::labelWidth(const QString& text) const
{
    if (m_labelWidth)
        return m_labelWidth(text);
    return QFontMetricsF(LabelFont()).horizontalAdvance(text);
}

// from and to are distances back from the edge with the separator: with a thickness of 16, from 5
// and to 1 draw from 11 to 15.
void QLRulerView::tick(GraphicsContext& context, double p, double from, double to)
{
    const double t = thickness();
    if (m_orientation == RulerOrientation::Vertical)
        Line(context, t - from, p + 0.5, t - to, p + 0.5);
    else
        Line(context, p + 0.5, t - from, p + 0.5, t - to);
}

// Draws one step of the ruler, beginning at x: a set of ticks for each usable fraction of the
// step, then a full line at its far end, where the next step's label goes.
void QLRulerView::drawDivisions(GraphicsContext& context, const QLRulerUnit& unit, double x)
{
    const double t = thickness();
    const double start = m_orientation == RulerOrientation::Vertical ? 0 : t;
    const double sigma = unit.stepUpPoints();
    if (!(sigma > 0))
        return;
    QList<double> cycle = unit.stepDownCycle();
    const double units = unit.stepUpUnits();
    // A step whose whole part ends in 0 or 5, such as 10 or 25, is divided into halves, tenths,
    // fifths and twentieths; a step of 2 keeps the unit's own fractions.
    if (units > 1) {
        const long whole = long(units) % 10;
        if (whole == 0 || whole == 5)
            cycle = {0.5, 0.1, 0.2, 0.05};
    }
    const double e = x + sigma;
    for (int j = 0; j < cycle.size(); ++j) {
        const double d = sigma * double(float(cycle[j]));
        // The first fraction that is too narrow or off the pixel grid ends the list, and those
        // after it are not tried. A step of 50 points with the cycle above gives 25, 5 and 10,
        // then 2.5, which is below 4.
        if (d < 4 || std::fabs(d - std::round(d)) >= 0.1)
            break;
        const double length = t / (j + 3);
        for (double p = x; p < e; p += d)
            if (p >= start)
                tick(context, p, length + 1, 1);
    }
    if (e >= start) {
        if (m_orientation == RulerOrientation::Vertical)
            Line(context, -1, e + 0.5, t - 1, e + 0.5);
        else
            Line(context, e + 0.5, -1, e + 0.5, t - 1);
    }
}

QList<RulerLabel> QLRulerView::drawRect(const QRectF& dirty, GraphicsContext& context)
{
    const bool vertical = m_orientation == RulerOrientation::Vertical;
    const double t = thickness();
    context.SetShouldAntialias(false);
    SetFill(context, Named("rulerBackground"));
    context.FillRect(GRect {dirty.x(), dirty.y(), dirty.width(), dirty.height()});
    SetStroke(context, Named("rulerSeparator"));
    context.SetLineWidth(1);
    if (vertical)
        Line(context, t - 0.5, 0, t - 0.5, dirty.bottom());
    else
        Line(context, t, t - 0.5, dirty.right(), t - 0.5);

    QList<RulerLabel> labels;
    const std::shared_ptr<QLRulerUnit> unit = currentUnit();
    const double step = unit->stepUpPoints();
    // An unregistered unit measures nothing: background and separator only.
    if (!(step > 0))
        return labels;
    SetStroke(context, Named("rulerDivisions"));

    const double s = vertical ? dirty.top() : dirty.left();
    const double end = s + (vertical ? dirty.height() : dirty.width());
    const double origin = m_delegate ? m_delegate->originOffsetFor(this) : 0;
    // Ruler position p stands for p + base points from the ruler origin; the marks below use the
    // inverse, cf * value - base.
    const double base = visibleOrigin() - origin;
    const double cf = unit->conversionFactor();
    // Floor, not truncation, so that a start before the origin still begins at an earlier mark.
    // With a start of 0, a base of 130 and a step of 50, first is 2 and its mark falls at -30,
    // just outside the visible part.
    const long first = long(std::floor((s + base) / step));
    const QLRulerUnit* sub = unit->subunit();
    const double threshold = unit->isFractional() && !sub ? 8 : 5;
    bool fit = true;
    // Measures a label against the distance to the next one; a single bad fit affects the whole
    // set. With a spacing of 20 and a threshold of 5, a label 16 wide does not fit and one 14 wide
    // does.
    const auto add = [&](double x, double value, double sigma) {
        RulerLabel label {x, unit->labelText(value)};
        const double w = labelWidth(label.text);
        if (std::fabs(w - sigma) < threshold || w > sigma)
            fit = false;
        labels.append(label);
    };
    bool go = end > 0;
    for (long n = 0; go; ++n) {
        const long k = first + n;
        const double value = unit->stepUpUnits() * double(k);
        double x = cf * value - base;
        long c = 0;
        long r = 0;
        if (sub && sub->stepUpPoints() > 0 && sub->conversionFactor() != 0) {
            // c counts the subunit steps in one unit, r the subunits. With 144 points to the unit
            // and 12 to the subunit, a subunit step of 12 makes both 12 and subunit marks are
            // used; a step of 36 gives c = 4, below r, and the unit's own marks are used.
            c = std::lround(cf / sub->stepUpPoints());
            r = std::lround(cf / sub->conversionFactor());
        }
        if (sub && c > 1 && c >= r) {
            const double sigma = sub->stepUpPoints();
            drawDivisions(context, *sub, x);
            if (x >= end)
                break;
            add(x, value, sigma);
            for (long i = 1; i < c; ++i) {
                x += sigma;
                drawDivisions(context, *sub, x);
                if (x >= end) {
                    go = false;
                    break;
                }
                // Label values stay in the parent unit: the third of twelve subunit steps adds
                // 0.25.
                add(x, value + double(i) / double(c), sigma);
            }
        } else {
            drawDivisions(context, *unit, x);
            if (x < end)
                add(x, value, step);
            else
                go = false;
        }
        if (go)
            go = end > x;
    }
    // When one label did not fit, only those with an even index are kept, which doubles the room
    // for each.
    QList<RulerLabel> drawn;
    for (int j = 0; j < labels.size(); ++j)
        if (j % 2 == 0 || fit)
            drawn.append(labels[j]);
    return drawn;
}

void QLRulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty(event->rect());
    QList<RulerLabel> labels;
    {
        WindowGraphicsContext context(painter, GSize {double(width()), double(height())});
        labels = drawRect(dirty, context);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(LabelFont());
    painter.setPen(Named("rulerDivisions"));
    const QFontMetricsF metrics(painter.font());
    // The horizontal ruler's first square is the corner: no label runs into it.
    if (m_orientation == RulerOrientation::Horizontal) {
        const int t = int(thickness());
        painter.setClipRect(QRect(t, 0, std::max(width() - t, 0), height()));
    }
    for (const RulerLabel& label : labels) {
        if (m_orientation == RulerOrientation::Horizontal) {
            painter.drawText(QPointF(label.position + kLabelMargin, metrics.ascent()), label.text);
        } else {
            painter.save();
            // The text runs upwards after the rotation, so its start moves down by its width. A
            // label at 40 that is 18 wide starts at 61 and ends at 43, the margin below its mark.
            painter.translate(0, labelWidth(label.text) + label.position + kLabelMargin);
            painter.rotate(-90);
            painter.drawText(QPointF(0, metrics.ascent()), label.text);
            painter.restore();
        }
    }
}

void QLRulerView::mouseDragged(const ToolEvent& event)
{
    m_dragHandled = m_delegate ? m_delegate->rulerViewDidReceiveTrackingEvent(this, event) : false;
}

// Three cases in order: a release that ends a handled drag only clears the flag, one in the corner
// square sets the origin offset back to 0, and one elsewhere proposes the clicked position as the
// origin.
void QLRulerView::mouseUp(QPointF q)
{
    if (m_dragHandled) {
        m_dragHandled = false;
        return;
    }
    const double t = thickness();
    if (q.x() >= 0 && q.y() >= 0 && q.x() < t && q.y() < t) {
        // update only schedules a paint, so the delegate has been told of the new offset by the
        // time the ruler draws.
        update();
        if (m_delegate)
            m_delegate->rulerViewDidChangeOriginOffset(this, 0);
        // The vertical ruler goes back to 0 as well, through its own delegate; the check against
        // this avoids a second call when this ruler is the vertical one.
        QLRulerView* other = m_scrollView ? m_scrollView->verticalRulerView() : nullptr;
        if (other && other != this) {
            other->update();
            if (other->delegate())
                other->delegate()->rulerViewDidChangeOriginOffset(other, 0);
        }
        return;
    }
    const double proposed
        = visibleOrigin() + (m_orientation == RulerOrientation::Vertical ? q.y() : q.x());
    if (!m_delegate)
        return;
    const double allowed = m_delegate->rulerViewAllowedOffsetFor(this, proposed);
    if (allowed == proposed)
        return;
    update();
    m_delegate->rulerViewDidChangeOriginOffset(this, allowed);
}

void QLRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QWidget* top = window();
    ToolEvent e = ToolEvent::mouse(EventType::LeftMouseDragged, mapTo(top, event->position()),
        modifierFlagsFromQt(event->modifiers()), 1, top);
    e.setScreenLocation(event->globalPosition());
    mouseDragged(e);
}

void QLRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(event->position());
}

// Places the marker line at to, creating it on first use; the first argument is not used. A
// position of 0 or outside the ruler hides the line, and a horizontal ruler's corner square counts
// as outside.
void QLRulerView::moveRulerlineFromLocation(double, double to)
{
    const bool vertical = m_orientation == RulerOrientation::Vertical;
    const int t = int(thickness());
    if (!m_rulerLineView) {
        m_rulerLineView = new QLRulerLineView(
            m_orientation, vertical ? QRect(0, 0, t, 1) : QRect(0, 0, 1, t), nullptr);
    }
    const double lower = vertical ? 0 : t;
    const double upper = length();
    if (to == 0 || to < lower || to > upper) {
        m_rulerLineView->setParent(nullptr);
        m_rulerLineView->hide();
        return;
    }
    if (m_rulerLineView->parentWidget() != this) {
        // Changing a widget's parent hides it, so show is needed after each reattachment.
        m_rulerLineView->setParent(this);
        m_rulerLineView->show();
    }
    QPoint p = m_rulerLineView->pos();
    if (vertical)
        p.setY(int(std::lround(to)));
    else
        p.setX(int(std::lround(to)));
    m_rulerLineView->move(p);
}
