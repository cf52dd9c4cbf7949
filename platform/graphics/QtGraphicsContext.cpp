#include "platform/graphics/QtGraphicsContext.h"

#include "platform/graphics/QtPaintConversions.h"

#include <QGlyphRun>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// The path as a rectangle along the axes of toPixels, in the pixels it maps to; false when it
// is none.
bool PixelAxisRect(const QPainterPath& path, const QTransform& toPixels, QRectF& out)
{
    const int n = path.elementCount();
    if ((n != 4 && n != 5) || toPixels.type() > QTransform::TxScale)
        return false;
    QPointF p[5];
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()))
            return false;
        p[i] = toPixels.map(QPointF(e.x, e.y));
        if (!std::isfinite(p[i].x()) || !std::isfinite(p[i].y()))
            return false;
    }
    if (n == 5 && p[4] != p[0])
        return false;
    // Each side runs along one axis, turning at every corner, and the rectangle has an area.
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = p[i];
        const QPointF& b = p[(i + 1) % 4];
        const bool alongX = a.y() == b.y() && a.x() != b.x();
        const bool alongY = a.x() == b.x() && a.y() != b.y();
        if (!(alongX || alongY) || (i > 0 && alongX == (p[i - 1].y() == a.y())))
            return false;
    }
    out = QRectF(p[0], p[2]).normalized();
    return true;
}

// The clip as a rectangle of whole pixels, when it is one on a raster device: the raster engine
// clips to a rectangle without the mask a path takes, and an antialiased path of whole pixels
// covers exactly those pixels. toPixels maps the path to the device's pixels.
bool IsPixelRect(const QPainterPath& path, const QTransform& toPixels)
{
    QRectF r;
    return PixelAxisRect(path, toPixels, r) && std::floor(r.left()) == r.left()
        && std::floor(r.top()) == r.top() && std::floor(r.right()) == r.right()
        && std::floor(r.bottom()) == r.bottom();
}

// Whether the path is a rectangle along the axes of toPixels that holds the whole of within
// (device pixels), with room to spare for rounding: intersecting a clip with it then changes
// no pixel.
bool RectHolds(const QPainterPath& path, const QTransform& toPixels, const QRectF& within)
{
    constexpr double kSpare = 1.0 / 1024;
    QRectF r;
    return within.isValid() && PixelAxisRect(path, toPixels, r)
        && r.left() <= within.left() - kSpare && r.top() <= within.top() - kSpare
        && r.right() >= within.right() + kSpare && r.bottom() >= within.bottom() + kSpare;
}

} // namespace

QtGraphicsContext::QtGraphicsContext() = default;

QtGraphicsContext::QtGraphicsContext(QPainter& painter, const GSize& size, bool flipped)
{
    const QTransform deviceToPainter
        = QTransform(1, 0, 0, -1, 0, size.height) * painter.transform();
    const AffineTransform initial
        = flipped ? AffineTransform {1, 0, 0, -1, 0, size.height} : AffineTransform {};
    Attach(&painter, deviceToPainter, {0, 0, size.width, size.height}, initial);
}

QtGraphicsContext::QtGraphicsContext(QPaintDevice& device, bool flipped)
{
    fOwnPainter = std::make_unique<QPainter>();
    if (!fOwnPainter->begin(&device))
        return;
    const double w = device.width(), h = device.height();
    const AffineTransform initial
        = flipped ? AffineTransform {1, 0, 0, -1, 0, h} : AffineTransform {};
    Attach(fOwnPainter.get(), QTransform(1, 0, 0, -1, 0, h), {0, 0, w, h}, initial);
}

QtGraphicsContext::~QtGraphicsContext()
{
    Detach();
    if (fOwnPainter && fOwnPainter->isActive())
        fOwnPainter->end();
}

void QtGraphicsContext::Attach(QPainter* painter, const QTransform& deviceToPainter,
    const GRect& deviceBounds, const AffineTransform& initialCTM)
{
    fPainter = painter;
    fPainter->save();
    const QPaintEngine* engine = fPainter->paintEngine();
    fEngineKeepsState = engine && !engine->isExtended();
    fRaster = engine && engine->type() == QPaintEngine::Raster;
    fBase = deviceToPainter;
    fBounds = deviceBounds;
    fAppliedClip.reset();
    fStrokeTransformsKnown = false;
    ForgetPainterState();
    ResetGState(initialCTM);
}

void QtGraphicsContext::Reattach(
    const QTransform& deviceToPainter, const GRect& deviceBounds, const AffineTransform& initialCTM)
{
    DrawHeldLines();
    fBase = deviceToPainter;
    fBounds = deviceBounds;
    fStrokeTransformsKnown = false;
    ResetGState(initialCTM);
    if (fPainter) {
        fPainter->restore();
        fPainter->save();
    }
    fAppliedClip.reset();
    ForgetPainterState();
}

void QtGraphicsContext::Detach()
{
    if (!fPainter)
        return;
    DrawHeldLines();
    fPainter->restore();
    fPainter = nullptr;
    fAppliedClip.reset();
}

void QtGraphicsContext::SetStateCaching(bool on)
{
    DrawHeldLines();
    fCaching = on;
    ForgetPainterState();
}

void QtGraphicsContext::ForgetPainterState()
{
    DrawHeldLines();
    Touch();
    fLoneDraw = 0;
    fAppliedOpacity = -1;
    fAppliedComposition = -1;
    fAppliedAntialias = -1;
    fAppliedSmooth = -1;
    fTransformKnown = false;
    // Our pen and brush start over too, so that nothing of them is carried across.
    fPen = QPen();
    fPenColor = {0, 0, 0, 1};
    fPenDash = DashPattern();
    fPenDashUnit = 0;
    fBrush = QBrush(Qt::black);
    fBrushColor = {0, 0, 0, 1};
}

void QtGraphicsContext::SetPainterTransform(const QTransform& t)
{
    // Compared entry by entry and exactly: a transform a hair apart is still given.
    if (fTransformKnown && t.m11() == fAppliedTransform.m11() && t.m12() == fAppliedTransform.m12()
        && t.m13() == fAppliedTransform.m13() && t.m21() == fAppliedTransform.m21()
        && t.m22() == fAppliedTransform.m22() && t.m23() == fAppliedTransform.m23()
        && t.m31() == fAppliedTransform.m31() && t.m32() == fAppliedTransform.m32()
        && t.m33() == fAppliedTransform.m33())
        return;
    fPainter->setTransform(t);
    fAppliedTransform = t;
    fTransformKnown = fCaching;
}

void QtGraphicsContext::UpdateStrokeTransforms(const AffineTransform& ctm)
{
    if (fCaching && fStrokeTransformsKnown && ctm == fStrokeCTM)
        return;
    fStrokeCTM = ctm;
    fStrokeInverse = ctm.Inverted();
    fStrokeTransform = ctm.ToQTransform() * fBase;
    fStrokeTransformsKnown = true;
}

void QtGraphicsContext::PaintFill(const QBrush& brush)
{
    if (fCaching && fEngineKeepsState) {
        fPainter->setPen(Qt::NoPen);
        fPainter->setBrush(brush);
        fPainter->drawPath(fScratch);
    } else {
        fPainter->fillPath(fScratch, brush);
    }
}

bool QtGraphicsContext::AxisCorners(const Path& path, const QTransform& base, QPointF& a, QPointF& b)
{
    const std::vector<PathElement>& e = path.Elements();
    if (e.size() != 5 || e[0].type != PathElementType::MoveToPoint
        || e[1].type != PathElementType::AddLineToPoint
        || e[2].type != PathElementType::AddLineToPoint
        || e[3].type != PathElementType::AddLineToPoint
        || e[4].type != PathElementType::CloseSubpath || base.type() > QTransform::TxScale)
        return false;
    const GPoint& p0 = e[0].points[0];
    const GPoint& p1 = e[1].points[0];
    const GPoint& p2 = e[2].points[0];
    const GPoint& p3 = e[3].points[0];
    const bool acrossFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    const bool downFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    if (!acrossFirst && !downFirst)
        return false;
    a = base.map(QPointF(p0.x, p0.y));
    b = base.map(QPointF(p2.x, p2.y));
    for (double c : {a.x(), a.y(), b.x(), b.y()}) {
        if (!(std::fabs(c) < 1e9))
            return false;
    }
    return true;
}

bool QtGraphicsContext::WholePixelRect(const Path& path, const QTransform& base, QRect& out)
{
    QPointF a, b;
    if (!AxisCorners(path, base, a, b))
        return false;
    for (double c : {a.x(), a.y(), b.x(), b.y()}) {
        if (std::floor(c) != c)
            return false;
    }
    const int left = int(std::min(a.x(), b.x()));
    const int top = int(std::min(a.y(), b.y()));
    out = QRect(left, top, int(std::max(a.x(), b.x())) - left, int(std::max(a.y(), b.y())) - top);
    return true;
}

bool QtGraphicsContext::AxisRect(const Path& path, const QTransform& base, QRectF& out)
{
    QPointF a, b;
    // Of no width and no height it is a point.
    const std::vector<PathElement>& e = path.Elements();
    if (!AxisCorners(path, base, a, b)
        || (e[0].points[0].x == e[2].points[0].x && e[0].points[0].y == e[2].points[0].y))
        return false;
    out = QRectF(a, b).normalized();
    return true;
}

inline QtGraphicsContext::Segment QtGraphicsContext::SegmentOf(
    const GPoint& deviceA, const GPoint& deviceB, const AffineTransform& m, QLineF& out)
{
    return SegmentOfEnds(
        MapEnds(LaneTransform(m),
            EndPair {Double2 {deviceA.x, deviceB.x}, Double2 {deviceA.y, deviceB.y}}),
        out);
}

inline QtGraphicsContext::Segment QtGraphicsContext::SegmentOfEnds(const EndPair& ends, QLineF& out)
{
    const Double2 x = ends.x;
    const Double2 y = ends.y;
    // x - x is 0 for a finite x alone.
    const auto finite = (x - x == 0) & (y - y == 0);
    // Whether a segment has a length is left out of the branches: along a run of lines it
    // changes from one to the next and could not be foretold.
    const bool empty = (x[0] == x[1]) & (y[0] == y[1]);
    out = QLineF(x[0], y[0], x[1], y[1]);
    return !(finite[0] & finite[1]) ? Segment::None : empty ? Segment::Empty : Segment::Line;
}

QtGraphicsContext::Segment QtGraphicsContext::LoneSegment(
    const Path& path, const AffineTransform& m, QLineF& out)
{
    const std::vector<PathElement>& e = path.Elements();
    if (e.size() != 2 || e[0].type != PathElementType::MoveToPoint
        || e[1].type != PathElementType::AddLineToPoint)
        return Segment::None;
    return SegmentOf(e[0].points[0], e[1].points[0], m, out);
}

void QtGraphicsContext::DrawHeldLinesNow() const
{
    if (fLonePatterned) {
        // The engine outlines a run of lines in a pen of no plain colour as one path, whose
        // crossings it covers once: each line on its own, as a path of its own would be.
        for (int i = 0; i < fHeldCount; ++i)
            fPainter->drawLine(fHeldLines[i]);
    } else {
        fPainter->drawLines(fHeldLines.data(), fHeldCount);
    }
    fHeldCount = 0;
}

bool QtGraphicsContext::CanStrokeSegmentAgain() const
{
    return LoneStrokeIsLast();
}

bool QtGraphicsContext::StrokeSegmentAgain(uint64_t since, const GPoint& a, const GPoint& b)
{
    const GPoint ends[2] = {a, b};
    return QtGraphicsContext::StrokeSegmentsAgain(since, ends, 1) == 1;
}

int QtGraphicsContext::StrokeSegmentsAgain(uint64_t since, const GPoint* ends, int count)
{
    SegmentMapping mapping;
    if (!QtGraphicsContext::SegmentsAgainMapping(since, mapping))
        return 0;
    constexpr int kChunk = 64;
    MappedSegment mapped[kChunk];
    bool keep[kChunk];
    int done = 0;
    while (done < count) {
        const int n = std::min(kChunk, count - done);
        const int m = mapping.Map(ends + 2 * done, n, mapped, keep);
        QtGraphicsContext::StrokeMappedSegments(mapped, keep, m);
        done += m;
        if (m < n)
            break;
    }
    return done;
}

bool QtGraphicsContext::SegmentsAgainMapping(uint64_t since, SegmentMapping& out) const
{
    if (since != ChangeCount() || !LoneStrokeIsLast() || !CurrentPath().IsEmpty())
        return false;
    QRectF reach;
    const bool culled = StrokeReach(reach);
    const GRect box {reach.x(), reach.y(), reach.width(), reach.height()};
    out = SegmentMapping(
        fStrokeCTM, fStrokeInverse, culled ? &box : nullptr, fLoneButt, fLonePenSet);
    return true;
}

void QtGraphicsContext::StrokeMappedSegments(
    const MappedSegment* segments, const bool* keep, int count)
{
    // The painter still holds the pen, transform and settings of that stroke. A segment that
    // draws nothing takes the next free place without keeping it.
    QLineF* held = fHeldLines.data();
    int heldCount = fHeldCount;
    for (int i = 0; i < count; ++i) {
        const MappedSegment& s = segments[i];
        held[heldCount] = QLineF(s.x1, s.y1, s.x2, s.y2);
        heldCount += int(keep[i]);
        if (heldCount == kHeldLines) {
            fHeldCount = heldCount;
            DrawHeldLinesNow();
            heldCount = 0;
        }
    }
    fHeldCount = heldCount;
}

bool QtGraphicsContext::StrokeReach(QRectF& out) const
{
    if (!fPainter->hasClipping())
        return false;
    const QTransform toPixels = fPainter->deviceTransform();
    const double sx = std::fabs(toPixels.m11()), sy = std::fabs(toPixels.m22());
    if (toPixels.type() > QTransform::TxScale || !(sx > 0) || !(sy > 0))
        return false;
    const QRectF clip = fPainter->clipBoundingRect();
    // The corners of square caps lie half the width times the square root of two from the
    // segment; a cosmetic pen is a pixel wide. A pixel more takes in antialiasing, which
    // reaches half a pixel past a thin line.
    const double width
        = fPen.isCosmetic() ? std::max(fPen.widthF(), 1.0) / std::min(sx, sy) : fPen.widthF();
    const double rx = width * 0.7072 + 1 / sx, ry = width * 0.7072 + 1 / sy;
    if (!std::isfinite(rx) || !std::isfinite(ry) || !clip.isValid())
        return false;
    out = clip.adjusted(-rx, -ry, rx, ry);
    return true;
}

void QtGraphicsContext::PaintStroke()
{
    if (fCaching && fEngineKeepsState) {
        // What strokePath does, without putting the old pen and brush back after.
        fPainter->setPen(fPen);
        fPainter->setBrush(Qt::NoBrush);
        fPainter->drawPath(fScratch);
    } else {
        fPainter->strokePath(fScratch, fPen);
    }
}

void QtGraphicsContext::Prepare(const GraphicsState& state, double extraAlpha, bool antialiasing)
{
    const double opacity = state.alpha * extraAlpha;
    if (opacity != fAppliedOpacity) {
        fPainter->setOpacity(opacity);
        fAppliedOpacity = opacity;
    }
    const int composition = static_cast<int>(ToQtCompositionMode(state.blendMode));
    if (composition != fAppliedComposition) {
        fPainter->setCompositionMode(static_cast<QPainter::CompositionMode>(composition));
        fAppliedComposition = composition;
    }
    const int antialias = state.Antialiased() ? 1 : 0;
    if (antialiasing && antialias != fAppliedAntialias) {
        fPainter->setRenderHint(QPainter::Antialiasing, antialias != 0);
        fAppliedAntialias = antialias;
    }
}

bool QtGraphicsContext::PatternBrush(
    const Paint& paint, const QTransform& deviceToLogical, QBrush& out) const
{
    if (paint.pattern.IsNull())
        return false;
    const QImage& tile = paint.pattern.GetTile();
    if (tile.isNull())
        return false;
    const GSize phase = CurrentState().patternPhase;
    const QTransform tileToDevice = paint.pattern.GetTileToPatternTransform().ToQTransform()
        * paint.pattern.GetMatrix().ToQTransform()
        * QTransform::fromTranslate(phase.width, phase.height);
    out = QBrush(tile);
    out.setTransform(tileToDevice * deviceToLogical);
    return true;
}

void QtGraphicsContext::RenderPath(const Path& devicePath, PathDrawingMode mode)
{
    DrawHeldLines();
    if (!Active())
        return;
    if (!fCaching)
        ForgetPainterState();
    const GraphicsState& s = CurrentState();
    const bool fill = mode != PathDrawingMode::Stroke;
    const bool evenOdd = mode == PathDrawingMode::EOFill || mode == PathDrawingMode::EOFillStroke;
    const bool stroke = mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke
        || mode == PathDrawingMode::EOFillStroke;

    if (fill) {
        const auto outline = [&] {
            devicePath.ToQPainterPath(fScratch);
            fScratch.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        };
        if (s.fill.UsesPattern()) {
            outline();
            QBrush brush;
            if (PatternBrush(s.fill, QTransform(), brush)) {
                Prepare(s, s.fill.patternAlpha);
                SetPainterTransform(fBase);
                if (fAppliedSmooth != 0) {
                    fPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
                    fAppliedSmooth = 0;
                }
                PaintFill(brush);
            }
        } else {
            // A rectangle on whole pixels covers each of its pixels whole, antialiased or not:
            // the engine fills it without rasterizing a path, and in the antialiasing it has.
            QRect whole;
            const bool onPixels
                = fCaching && !fEngineKeepsState && WholePixelRect(devicePath, fBase, whole);
            Prepare(s, 1, !onPixels);
            if (s.fill.color != fBrushColor) {
                const QColor color = ToQColor(s.fill.color);
                if (fBrush.color() != color)
                    fBrush.setColor(color);
                fBrushColor = s.fill.color;
            }
            QRectF area;
            if (onPixels) {
                SetPainterTransform(QTransform());
                fPainter->fillRect(whole, fBrush);
            } else if (fCaching && !fEngineKeepsState && fRaster
                && AxisRect(devicePath, fBase, area)) {
                // Any other rectangle along the axes: the engine's rectangle fill, which
                // rasterizes it without building an outline.
                SetPainterTransform(QTransform());
                fPainter->fillRect(area, fBrush);
            } else {
                outline();
                SetPainterTransform(fBase);
                PaintFill(fBrush);
            }
        }
    }

    if (stroke && s.ctm.IsInvertible()) {
        UpdateStrokeTransforms(s.ctm);
        const AffineTransform& inverse = fStrokeInverse;
        // A lone segment in a solid pen goes to the engine as a line: the same pixels as its
        // path, without building one.
        QLineF segment;
        const Segment lone = fCaching && !fEngineKeepsState && s.dash.IsSolid()
                && s.lineCap != LineCap::Round
            ? LoneSegment(devicePath, inverse, segment)
            : Segment::None;
        // A segment of no length has nothing to show but its caps, and a butt cap is none.
        if (lone == Segment::Empty && s.lineCap == LineCap::Butt) {
            fLoneDraw = fill ? 0 : DrawCount();
            fLonePenSet = false;
            fLoneButt = true;
            return;
        }
        const bool asLine = lone == Segment::Line;
        // A rectangle along the pixel axes with mitred corners, in a plain colour and a pen
        // as wide across as down: its stroke is filled from the outline the general stroker
        // would make of it, or as the rectangle it covers, without running the stroker.
        QRectF frame;
        if (lone == Segment::None && fCaching && !fEngineKeepsState && fRaster
            && !s.stroke.UsesPattern() && s.dash.IsSolid() && s.lineJoin == LineJoin::Miter
            && s.miterLimit >= 1.5 && s.lineWidth > 0 && AxisRect(devicePath, fBase, frame)) {
            const QTransform toPixels = s.ctm.ToQTransform() * fBase;
            const double scale = std::fabs(toPixels.m11());
            // A pen of a pixel or less goes through the engine's thin-line stroker instead.
            const double pen = s.lineWidth * scale;
            if (toPixels.type() <= QTransform::TxScale && scale == std::fabs(toPixels.m22())
                && pen > 1 && pen < 1e6) {
                StrokeRectBand(s, frame, pen);
                return;
            }
        }
        if (!asLine) {
            devicePath.ToQPainterPath(fScratch, &inverse);
            fScratch.setFillRule(Qt::WindingFill);
        }

        // The paint engine keeps a copy of the last pen: change only what differs, so that an
        // unchanged pen is not copied again.
        const double width = s.lineWidth;
        if (fPen.widthF() != width)
            fPen.setWidthF(width);
        if (fPen.capStyle() != ToQtCap(s.lineCap))
            fPen.setCapStyle(ToQtCap(s.lineCap));
        if (fPen.joinStyle() != ToQtJoin(s.lineJoin))
            fPen.setJoinStyle(ToQtJoin(s.lineJoin));
        if (fPen.miterLimit() != s.miterLimit)
            fPen.setMiterLimit(s.miterLimit);
        // A width of 0 is one device pixel: Qt then counts dashes in pixels.
        const double unit = width > 0 ? width : 1 / std::max(1e-12, s.ctm.LengthScale());
        if (s.dash.IsSolid()) {
            if (fPen.style() != Qt::SolidLine)
                fPen.setStyle(Qt::SolidLine);
        } else if (!(s.dash == fPenDash) || unit != fPenDashUnit
            || fPen.style() != Qt::CustomDashLine) {
            const QList<qreal> pattern = ToQtDashPattern(s.dash, unit);
            if (pattern.isEmpty()) {
                fPen.setStyle(Qt::SolidLine);
            } else {
                fPen.setDashPattern(pattern);
                fPen.setDashOffset(s.dash.Phase() / unit);
            }
            fPenDash = s.dash;
            fPenDashUnit = unit;
        }

        bool paint = true;
        double extra = 1;
        if (s.stroke.UsesPattern()) {
            QBrush brush;
            paint = PatternBrush(s.stroke, inverse.ToQTransform(), brush);
            if (paint) {
                fPen.setBrush(brush);
                extra = s.stroke.patternAlpha;
                if (fAppliedSmooth != 0) {
                    fPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
                    fAppliedSmooth = 0;
                }
            }
        } else if (s.stroke.color != fPenColor) {
            const QColor color = ToQColor(s.stroke.color);
            if (fPen.color() != color)
                fPen.setColor(color);
            fPenColor = s.stroke.color;
        }
        if (paint) {
            Prepare(s, extra);
            SetPainterTransform(fStrokeTransform);
            if (asLine) {
                fPainter->setPen(fPen);
                fPainter->drawLine(segment);
                fLoneDraw = fill ? 0 : DrawCount();
                fLonePenSet = true;
                fLoneButt = s.lineCap == LineCap::Butt;
                fLonePatterned = s.stroke.UsesPattern();
            } else {
                PaintStroke();
            }
        }
        // Between strokes the pen is always a plain colour.
        if (s.stroke.UsesPattern()) {
            fPen.setBrush(QBrush(Qt::black));
            fPenColor = {0, 0, 0, 1};
        }
    }
}

void QtGraphicsContext::StrokeRectBand(const GraphicsState& s, const QRectF& frame, double pen)
{
    const double h = pen / 2;
    const double l = frame.left(), t = frame.top(), r = frame.right(), b = frame.bottom();
    if (s.stroke.color != fBandColor) {
        fBandBrush.setColor(ToQColor(s.stroke.color));
        fBandColor = s.stroke.color;
    }
    Prepare(s, 1);
    SetPainterTransform(QTransform());
    if (l == r || t == b) {
        // A line there and back: the stroker outlines it once each way, as wide as the pen
        // and no longer than the line, and the engine fills both.
        const QRectF line = l == r ? QRectF(l - h, t, pen, b - t) : QRectF(l, t - h, r - l, pen);
        fScratch.clear();
        fScratch.setFillRule(Qt::WindingFill);
        fScratch.addRect(line);
        fScratch.addRect(line);
        fPainter->fillPath(fScratch, fBandBrush);
        return;
    }
    if (r - l <= pen || b - t <= pen) {
        // The pen covers the inside: the rectangle grown by half of it, which the engine
        // fills without an outline.
        fPainter->fillRect(QRectF(l - h, t - h, r - l + pen, b - t + pen), fBandBrush);
        return;
    }
    // The outline the engine's stroker makes of it: the rectangle grown by half the pen with
    // mitred corners, and the other way round, the rectangle shrunk by it, whose sides run on
    // to the corners they turn at; there each turns back through the corner itself.
    fScratch.clear();
    fScratch.setFillRule(Qt::WindingFill);
    fScratch.moveTo(l - h, t - h);
    fScratch.lineTo(l - h, b + h);
    fScratch.lineTo(r + h, b + h);
    fScratch.lineTo(r + h, t - h);
    fScratch.closeSubpath();
    fScratch.moveTo(l + h, t);
    fScratch.lineTo(l, t);
    fScratch.lineTo(l, t + h);
    fScratch.lineTo(r, t + h);
    fScratch.lineTo(r, t);
    fScratch.lineTo(r - h, t);
    fScratch.lineTo(r - h, b);
    fScratch.lineTo(r, b);
    fScratch.lineTo(r, b - h);
    fScratch.lineTo(l, b - h);
    fScratch.lineTo(l, b);
    fScratch.lineTo(l + h, b);
    fScratch.closeSubpath();
    fPainter->fillPath(fScratch, fBandBrush);
}

void QtGraphicsContext::RenderClip()
{
    DrawHeldLines();
    if (!fPainter)
        return;
    const std::shared_ptr<const ClipNode>& clip = CurrentState().clip;
    if (!clip)
        return;
    if (clip->parent != fAppliedClip) {
        ReapplyClip();
        return;
    }
    SetPainterTransform(fBase);
    ApplyClipPath(clip->path);
    fAppliedClip = clip;
}

void QtGraphicsContext::RenderClipRestored()
{
    DrawHeldLines();
    if (!fPainter || CurrentState().clip == fAppliedClip)
        return;
    ReapplyClip();
}

void QtGraphicsContext::ReapplyClip()
{
    DrawHeldLines();
    // Back to the painter's own clip, then every step of ours from the outermost.
    fPainter->restore();
    fPainter->save();
    ForgetPainterState();
    const std::shared_ptr<const ClipNode>& clip = CurrentState().clip;
    std::vector<const ClipNode*> chain;
    for (const ClipNode* n = clip.get(); n; n = n->parent.get())
        chain.push_back(n);
    SetPainterTransform(fBase);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ApplyClipPath((*it)->path);
    fAppliedClip = clip;
}

void QtGraphicsContext::ApplyClipPath(const QPainterPath& path)
{
    const QPaintEngine* engine = fPainter->paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster) {
        const QTransform toPixels = fPainter->deviceTransform();
        if (IsPixelRect(path, toPixels)) {
            fPainter->setClipRect(path.boundingRect(), Qt::IntersectClip);
            return;
        }
        // A rectangle around all of the clip so far (a page around a dirty rectangle) leaves
        // it as it is; as a path it would cost a mask of its own.
        if (fPainter->hasClipping()
            && RectHolds(path, toPixels, toPixels.mapRect(fPainter->clipBoundingRect())))
            return;
    }
    fPainter->setClipPath(path, Qt::IntersectClip);
}

void QtGraphicsContext::RenderImage(const GRect& rect, const Image& image)
{
    DrawHeldLines();
    if (!Active())
        return;
    if (!fCaching)
        ForgetPainterState();
    const GraphicsState& s = CurrentState();
    const GRect r = rect.Standardized();
    Prepare(s, 1);
    const int smooth
        = (image.GetShouldInterpolate() && s.interpolationQuality != InterpolationQuality::None)
        ? 1
        : 0;
    if (smooth != fAppliedSmooth) {
        fPainter->setRenderHint(QPainter::SmoothPixmapTransform, smooth != 0);
        fAppliedSmooth = smooth;
    }
    // Upright in y-up user space: the image's first row lands at the rectangle's top.
    const QTransform flip(1, 0, 0, -1, 0, 2 * r.y + r.height);
    SetPainterTransform(flip * s.ctm.ToQTransform() * fBase);
    fPainter->drawImage(QRectF(r.x, r.y, r.width, r.height), image.ToQImage());
}

void QtGraphicsContext::RenderGlyphRun(const GlyphRun& run)
{
    DrawHeldLines();
    if (!Active())
        return;
    if (!fCaching)
        ForgetPainterState();
    const GraphicsState& s = CurrentState();
    if (s.fill.UsesPattern()) {
        // Patterned text: fill the outlines as a path.
        GraphicsContext::RenderGlyphRun(run);
        return;
    }
    const std::size_t n = std::min(run.glyphs.size(), run.positions.size());
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(qsizetype(n));
    positions.reserve(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i) {
        glyphs.push_back(run.glyphs[i]);
        positions.push_back(QPointF(run.positions[i].x, run.positions[i].y));
    }
    QGlyphRun qrun;
    qrun.setRawFont(run.font);
    qrun.setGlyphIndexes(glyphs);
    qrun.setPositions(positions);
    Prepare(s, 1);
    SetPainterTransform(s.ctm.ToQTransform() * fBase);
    fPainter->setPen(QPen(ToQColor(s.fill.color)));
    fPainter->drawGlyphRun(QPointF(0, 0), qrun);
}

bool QtGraphicsContext::ShadingExtent(const Shading& shading, QPainterPath& out) const
{
    // In user space: the part of the plane the shading paints when an end is not extended.
    const GraphicsState& s = CurrentState();
    const GRect user = s.ctm.Inverted().MapRect(fBounds);
    const GPoint a = shading.GetStartPoint(), b = shading.GetEndPoint();
    const double far = std::hypot(user.width, user.height) + std::hypot(user.x - a.x, user.y - a.y)
        + std::hypot(user.x - b.x, user.y - b.y) + 1;
    if (shading.GetKind() == Shading::Kind::Axial) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            return false;
        const double big = far / len + 1;
        const double t0 = shading.GetExtendStart() ? -big : 0;
        const double t1 = shading.GetExtendEnd() ? 1 + big : 1;
        auto at = [&](double t, double u) {
            return QPointF(a.x + t * dx - u * dy, a.y + t * dy + u * dx);
        };
        out.moveTo(at(t0, -big));
        out.lineTo(at(t1, -big));
        out.lineTo(at(t1, big));
        out.lineTo(at(t0, big));
        out.closeSubpath();
        return true;
    }
    // Radial: only nested circles have a simple extent; others paint as if extended.
    const double r0 = shading.GetStartRadius(), r1 = shading.GetEndRadius();
    const double gap = std::hypot(b.x - a.x, b.y - a.y);
    if (gap > std::fabs(r1 - r0))
        return false;
    const bool startIsBig = r0 >= r1;
    const GPoint bigC = startIsBig ? a : b, smallC = startIsBig ? b : a;
    const double bigR = std::max(r0, r1), smallR = std::min(r0, r1);
    const bool bigExtended = startIsBig ? shading.GetExtendStart() : shading.GetExtendEnd();
    const bool smallExtended = startIsBig ? shading.GetExtendEnd() : shading.GetExtendStart();
    out.setFillRule(Qt::OddEvenFill);
    if (bigExtended)
        out.addRect(QRectF(bigC.x - far, bigC.y - far, 2 * far, 2 * far));
    else
        out.addEllipse(QPointF(bigC.x, bigC.y), bigR, bigR);
    if (!smallExtended && smallR > 0)
        out.addEllipse(QPointF(smallC.x, smallC.y), smallR, smallR);
    return true;
}

void QtGraphicsContext::RenderShading(const Shading& shading)
{
    DrawHeldLines();
    if (!Active())
        return;
    if (!fCaching)
        ForgetPainterState();
    const GraphicsState& s = CurrentState();
    if (!s.ctm.IsInvertible() || shading.GetStops().isEmpty())
        return;
    const GPoint a = shading.GetStartPoint(), b = shading.GetEndPoint();
    QBrush brush;
    if (shading.GetKind() == Shading::Kind::Axial) {
        if (a == b)
            return;
        QLinearGradient gradient(a.x, a.y, b.x, b.y);
        gradient.setStops(shading.GetStops());
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    } else {
        const double r0 = shading.GetStartRadius(), r1 = shading.GetEndRadius();
        if (r0 == 0 && r1 == 0)
            return;
        // Qt paints from the focal circle (0) to the centre circle (1) and needs the centre
        // circle to be the larger: swap the circles and reverse the stops when it is not.
        if (r1 >= r0) {
            QRadialGradient gradient(QPointF(b.x, b.y), r1, QPointF(a.x, a.y), r0);
            gradient.setStops(shading.GetStops());
            gradient.setSpread(QGradient::PadSpread);
            brush = QBrush(gradient);
        } else {
            QRadialGradient gradient(QPointF(a.x, a.y), r0, QPointF(b.x, b.y), r1);
            QGradientStops reversed;
            const QGradientStops& stops = shading.GetStops();
            reversed.reserve(stops.size());
            for (auto it = stops.crbegin(); it != stops.crend(); ++it)
                reversed.push_back({1 - it->first, it->second});
            gradient.setStops(reversed);
            gradient.setSpread(QGradient::PadSpread);
            brush = QBrush(gradient);
        }
    }
    brush.setTransform(s.ctm.ToQTransform());
    Prepare(s, 1);
    QPainterPath extent;
    const bool clipped
        = !(shading.GetExtendStart() && shading.GetExtendEnd()) && ShadingExtent(shading, extent);
    if (clipped) {
        fPainter->save();
        fPainter->setTransform(s.ctm.ToQTransform() * fBase);
        fPainter->setClipPath(extent, Qt::IntersectClip);
        fTransformKnown = false;
    }
    SetPainterTransform(fBase);
    fPainter->fillRect(QRectF(fBounds.x, fBounds.y, fBounds.width, fBounds.height), brush);
    if (clipped) {
        fPainter->restore();
        ForgetPainterState();
    }
}
