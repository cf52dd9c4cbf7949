#pragma once

#include "platform/graphics/GraphicsContext.h"

#include <QBrush>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <array>
#include <memory>

class QPaintDevice;

// A graphics context that paints through a QPainter on any paint device. Its device space has
// the origin at the bottom left of the area painted and y growing upwards; a flipped context
// starts with a transform that turns user space y-down from the top left, as a flipped view's
// does. The painter's state is saved while the context lives and restored after.
//
// The painter is given only what differs from what it was last given: the transform, the pen,
// the brush, the opacity and the render hints. On engines that keep their own state (PDF,
// pictures) strokes and fills set the painter's pen and brush instead of handing them over per
// call, so that an engine writing out its state does so once for a run of equal strokes.
// Nothing else may change the painter while the context lives.
class QtGraphicsContext : public GraphicsContext {
public:
    // size: the area painted, in the painter's current coordinates.
    QtGraphicsContext(QPainter& painter, const GSize& size, bool flipped);
    // Paints on device with a painter of its own.
    QtGraphicsContext(QPaintDevice& device, bool flipped);
    ~QtGraphicsContext() override;

    // The painter, with every line this context owes it drawn.
    QPainter* GetPainter()
    {
        DrawHeldLines();
        return fPainter;
    }
    // The area painted, in device space.
    GRect GetDeviceBounds() const { return fBounds; }

    // Off, the painter is given the whole state again for every call, as before any of it was
    // kept; the pixels are the same either way. On by default.
    void SetStateCaching(bool on);
    bool GetStateCaching() const { return fCaching; }

    bool CanStrokeSegmentAgain() const override;
    bool StrokeSegmentAgain(uint64_t since, const GPoint& a, const GPoint& b) override;
    int StrokeSegmentsAgain(uint64_t since, const GPoint* ends, int count) override;
    bool SegmentsAgainMapping(uint64_t since, SegmentMapping& out) const override;
    void StrokeMappedSegments(const MappedSegment* segments, const bool* keep, int count) override;

protected:
    // Lines stroked again are held and handed to the painter together, before the painter
    // is used for anything else.
    void DrawHeldLines() const
    {
        if (fHeldCount != 0)
            DrawHeldLinesNow();
    }
    void DrawHeldLinesNow() const;

    QtGraphicsContext();

    // Starts painting with painter; deviceToPainter maps device space into the painter's
    // coordinates.
    void Attach(QPainter* painter, const QTransform& deviceToPainter, const GRect& deviceBounds,
        const AffineTransform& initialCTM);
    // Starts over (a new page): default state, no clip.
    void Reattach(const QTransform& deviceToPainter, const GRect& deviceBounds,
        const AffineTransform& initialCTM);
    // Stops painting and gives the painter its state back.
    void Detach();
    // While suspended nothing is painted (between pages).
    void SetSuspended(bool suspended)
    {
        DrawHeldLines();
        fSuspended = suspended;
    }

    void RenderPath(const Path& devicePath, PathDrawingMode mode) override;
    void RenderClip() override;
    void RenderClipRestored() override;
    void RenderImage(const GRect& rect, const Image& image) override;
    void RenderFlush() override { DrawHeldLines(); }
    void RenderShading(const Shading& shading) override;
    void RenderGlyphRun(const GlyphRun& run) override;

private:
    bool Active() const { return fPainter && !fSuspended; }
    // antialiasing false: what is drawn next comes out the same with it on or off, and the
    // painter keeps the hint it has.
    void Prepare(const GraphicsState& state, double extraAlpha, bool antialiasing = true);
    void ForgetPainterState();
    void SetPainterTransform(const QTransform& t);
    // The current transform's inverse and user-to-painter transform, kept while it holds.
    void UpdateStrokeTransforms(const AffineTransform& ctm);
    void PaintFill(const QBrush& brush);
    void PaintStroke();
    // Whether path is a move and a line alone, and then that segment mapped by m; a segment
    // of no length is Empty.
    enum class Segment { None, Empty, Line };
    static Segment LoneSegment(const Path& path, const AffineTransform& m, QLineF& out);
    // Whether path is a closed rectangle along the axes, and then two opposite corners as base
    // maps them.
    static bool AxisCorners(const Path& path, const QTransform& base, QPointF& a, QPointF& b);
    // Whether path is a rectangle along the axes whose corners base maps to whole pixels, and
    // then those pixels.
    static bool WholePixelRect(const Path& path, const QTransform& base, QRect& out);
    // Whether path is a closed rectangle along the axes that is not a point (it may have no
    // width or no height), and then its corners as base maps them.
    static bool AxisRect(const Path& path, const QTransform& base, QRectF& out);
    // Strokes the rectangle frame (pixels) with a plain pen of mitred corners, pen pixels
    // wide.
    void StrokeRectBand(const GraphicsState& s, const QRectF& frame, double pen);
    // The segment a-b (device space) mapped by m; out is written whatever the answer.
    static Segment SegmentOf(const GPoint& a, const GPoint& b, const AffineTransform& m, QLineF& out);
    using Double2 = SegmentMapping::Double2;
    using EndPair = SegmentMapping::EndPair;
    using LaneTransform = SegmentMapping::LaneTransform;
    static EndPair MapEnds(const LaneTransform& m, const EndPair& p)
    {
        return SegmentMapping::MapEnds(m, p);
    }
    // The segment between ends already mapped; out is written whatever the answer.
    static Segment SegmentOfEnds(const EndPair& ends, QLineF& out);
    bool LoneStrokeIsLast() const
    {
        return fLoneDraw != 0 && fLoneDraw == DrawCount() && fCaching && Active();
    }
    void ReapplyClip();
    // The painter's clip in its current space, grown by how far the held pen's pixels reach
    // past a segment: a segment that misses it changes no pixel. False when the painter has
    // no clip or its space is turned.
    bool StrokeReach(QRectF& out) const;
    // Intersects the painter's clip with path, in the painter's current transform.
    void ApplyClipPath(const QPainterPath& path);
    // The brush of a pattern paint; tileToLogical maps device space to the painter's
    // current logical space. False when there is nothing to paint.
    bool PatternBrush(const Paint& paint, const QTransform& deviceToLogical, QBrush& out) const;
    bool ShadingExtent(const Shading& shading, QPainterPath& out) const;

    QPainter* fPainter = nullptr;
    // The last lone segment stroked: the drawing it was (0 for none), whether the painter
    // holds its pen (a segment of no length sets none) and whether its cap is butt.
    uint64_t fLoneDraw = 0;
    bool fLonePenSet = false;
    bool fLoneButt = false;
    // Whether its pen paints a pattern.
    bool fLonePatterned = false;
    // The engine keeps pen and brush as its own state (it is not a QPaintEngineEx).
    bool fEngineKeepsState = false;
    bool fRaster = false;
    bool fCaching = true;
    std::unique_ptr<QPainter> fOwnPainter;
    QTransform fBase;
    GRect fBounds;
    bool fSuspended = false;
    // How many lines stroked again are held at most before they are drawn.
    static constexpr int kHeldLines = 64;
    mutable std::array<QLineF, kHeldLines> fHeldLines;
    mutable int fHeldCount = 0;
    std::shared_ptr<const ClipNode> fAppliedClip;
    QPainterPath fScratch;
    QBrush fBrush {Qt::black};
    QPen fPen;
    // The colours fBrush and fPen were given last.
    std::array<double, 4> fBrushColor {0, 0, 0, 1};
    std::array<double, 4> fPenColor {0, 0, 0, 1};
    // The brush a rectangle's stroke is filled with, and its colour.
    QBrush fBandBrush {Qt::black};
    std::array<double, 4> fBandColor {0, 0, 0, 1};
    DashPattern fPenDash;
    double fPenDashUnit = 0;
    // What the painter was last given; -1 for unknown.
    double fAppliedOpacity = -1;
    int fAppliedComposition = -1;
    int fAppliedAntialias = -1;
    int fAppliedSmooth = -1;
    bool fTransformKnown = false;
    QTransform fAppliedTransform;
    bool fStrokeTransformsKnown = false;
    AffineTransform fStrokeCTM;
    AffineTransform fStrokeInverse;
    QTransform fStrokeTransform;
};
