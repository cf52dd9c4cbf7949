/*
 * Keeps the drawing state, the stack of saved states and the path being built, and hands finished
 * drawing to the Render methods. Setters reach the state through EditPlain or Edit, which first
 * take down pending saves, so a write to fState that skips them would corrupt what RestoreGState
 * brings back. Path points are mapped by the transform as they are added, and painting or clipping
 * with the path empties it. State edits, restores, draws and flushes move fChanges on; fDraws
 * counts draws alone.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/QtPaintConversions.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

double Unit(double v)
{
    // NaN and both infinities become 0, so an infinite component does not end up as 1.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

void SetColorSpace(Paint& paint, const ColorSpace& space)
{
    if (space.IsNull())
        return;
    // Changing the space drops the old colour and pattern and starts again from opaque black.
    paint.colorSpace = space;
    paint.color = {0, 0, 0, 1};
    paint.pattern = Pattern();
    paint.patternAlpha = 1;
}

void SetRGB(Paint& paint, double r, double g, double b, double a)
{
    if (paint.colorSpace.GetModel() != ColorSpace::Model::RGB)
        paint.colorSpace = ColorSpace::CreateDeviceRGB();
    paint.color = {Unit(r), Unit(g), Unit(b), Unit(a)};
    paint.pattern = Pattern();
}

// Whether SetRGB would leave the paint as it is.
bool SameRGB(const Paint& paint, double r, double g, double b, double a)
{
    // Compares the clamped values, because those are what SetRGB stores: a red of 1.5 matches a
    // stored 1.
    return paint.colorSpace.GetModel() == ColorSpace::Model::RGB && paint.pattern.IsNull()
        && paint.color == std::array<double, 4> {Unit(r), Unit(g), Unit(b), Unit(a)};
}

void SetPattern(Paint& paint, const Pattern& pattern, const double* components)
{
    if (!paint.UsesPattern())
        paint.colorSpace = ColorSpace::CreatePattern();
    paint.pattern = pattern;
    // The first component is the pattern's alpha; without components the pattern is opaque.
    paint.patternAlpha = components ? Unit(components[0]) : 1.0;
}

} // namespace

GraphicsContext::GraphicsContext()
{
    fSaved.reserve(16);
}

GraphicsContext::~GraphicsContext() = default;

// Drops the saves and the unfinished path along with the state. fChanges goes up rather than back
// to zero, so a count taken earlier does not match the new state.
void GraphicsContext::ResetGState(const AffineTransform& initialCTM)
{
    fSaved.clear();
    fDepth = 0;
    fPlainOnlyFrom = 0;
    fUncopiedSaves = 0;
    ++fChanges;
    fState = GraphicsState();
    fState.ctm = initialCTM;
    fPath.Clear();
}

// Saves are kept as cheaply as what changed after them allows. A save is taken down only when
// the state first changes after it; while only plain values change (the transform, the line
// settings, alpha), a save keeps those alone, the clip, paints and dash being the current
// state's, and is copied in full at the first change of one of those. Around a shape that
// moves the origin, sets its width and sets what is already set, no clip, paint or dash is
// copied.
void GraphicsContext::CopyPlainValues(GraphicsState& to, const GraphicsState& from)
{
    to.ctm = from.ctm;
    to.lineWidth = from.lineWidth;
    to.lineCap = from.lineCap;
    to.lineJoin = from.lineJoin;
    to.miterLimit = from.miterLimit;
    to.alpha = from.alpha;
    to.blendMode = from.blendMode;
    to.shouldAntialias = from.shouldAntialias;
    to.allowsAntialiasing = from.allowsAntialiasing;
    to.interpolationQuality = from.interpolationQuality;
    to.patternPhase = from.patternPhase;
}

// Reuses slots left behind by earlier restores, so fSaved can be longer than fDepth and only the
// slots below fDepth are live. Growing the vector may move the slots, so the reference is good
// only until the next push.
GraphicsContext::SavedState& GraphicsContext::PushSave()
{
    if (fDepth == fSaved.size())
        fSaved.emplace_back();
    return fSaved[fDepth++];
}

// Call this before changing a value listed in CopyPlainValues, and Edit for the clip, paints or
// dash. Pending saves were all made from the present state, so each gets the same copy, which must
// be taken before the caller writes.
GraphicsState& GraphicsContext::EditPlain()
{
    ++fChanges;
    for (; fUncopiedSaves != 0; --fUncopiedSaves) {
        SavedState& save = PushSave();
        CopyPlainValues(save.state, fState);
        save.plainOnly = true;
    }
    return fState;
}

// Prepares for a change to any part of the state. Example: save, set the width, save, scale, then
// set a new fill. The first two changes left slots 0 and 1 with plain values only; this call gives
// both the old fill, clip, stroke and dash, and fPlainOnlyFrom becomes 2.
GraphicsState& GraphicsContext::Edit()
{
    ++fChanges;
    // Saves from fPlainOnlyFrom up to fDepth lack these four members, and those below it are
    // complete. The current values can stand in because none of the four has changed since those
    // saves.
    for (std::size_t i = fPlainOnlyFrom; i < fDepth; ++i) {
        SavedState& save = fSaved[i];
        save.state.clip = fState.clip;
        save.state.fill = fState.fill;
        save.state.stroke = fState.stroke;
        save.state.dash = fState.dash;
        save.plainOnly = false;
    }
    for (; fUncopiedSaves != 0; --fUncopiedSaves) {
        SavedState& save = PushSave();
        save.state = fState;
        save.plainOnly = false;
    }
    fPlainOnlyFrom = fDepth;
    return fState;
}

void GraphicsContext::SaveGState()
{
    // Costs one increment; the first edit that follows turns the count into real slots.
    ++fUncopiedSaves;
}

void GraphicsContext::RestoreGState()
{
    ++fChanges;
    if (fUncopiedSaves != 0) {
        --fUncopiedSaves; // nothing changed since that save
        return;
    }
    // A restore without a matching save leaves the state as it is.
    if (fDepth == 0)
        return;
    SavedState& save = fSaved[--fDepth];
    // A save that is still plain means the clip, paints and dash were not edited after it, so they
    // stay in place and the renderer's clip needs no update.
    if (save.plainOnly) {
        CopyPlainValues(fState, save.state);
        fPlainOnlyFrom = std::min(fPlainOnlyFrom, fDepth);
        return;
    }
    // Compared before the move below, which empties the saved clip.
    const bool clipChanged = save.state.clip != fState.clip;
    fState = std::move(save.state); // the slot keeps nothing alive
    fPlainOnlyFrom = fDepth;
    if (clipChanged)
        RenderClipRestored();
}

AffineTransform GraphicsContext::GetCTM()
{
    return fState.ctm;
}

void GraphicsContext::ConcatCTM(const AffineTransform& t)
{
    // The new transform goes first and the current one second, so t works in the present user
    // space.
    EditPlain().ctm = t.Concat(fState.ctm);
}

void GraphicsContext::TranslateCTM(double tx, double ty)
{
    EditPlain().ctm = fState.ctm.Translated(tx, ty);
}

void GraphicsContext::ScaleCTM(double sx, double sy)
{
    EditPlain().ctm = fState.ctm.Scaled(sx, sy);
}

void GraphicsContext::RotateCTM(double radians)
{
    EditPlain().ctm = fState.ctm.Rotated(radians);
}

void GraphicsContext::SetLineWidth(double width)
{
    // Negative, NaN and infinite widths become 0, which ReplacePathWithStrokedPath treats as a
    // line one unit wide after the transform.
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    // Setting the same value again takes down no save and leaves fChanges alone.
    if (w != fState.lineWidth)
        EditPlain().lineWidth = w;
}

void GraphicsContext::SetLineCap(LineCap cap)
{
    if (cap != fState.lineCap)
        EditPlain().lineCap = cap;
}

void GraphicsContext::SetLineJoin(LineJoin join)
{
    if (join != fState.lineJoin)
        EditPlain().lineJoin = join;
}

void GraphicsContext::SetMiterLimit(double limit)
{
    if (std::isfinite(limit))
        EditPlain().miterLimit = std::max(1.0, limit);
}

void GraphicsContext::SetLineDash(double phase, const double* lengths, std::size_t count)
{
    // Clearing a dash that is already clear is skipped, since Edit would make full copies of the
    // pending saves.
    if ((count == 0 || !lengths) && fState.dash.IsSolid() && fState.dash.Phase() == phase)
        return;
    Edit().dash.Set(phase, lengths, count);
}

void GraphicsContext::SetAlpha(double alpha)
{
    const double a = Unit(alpha);
    if (a != fState.alpha)
        EditPlain().alpha = a;
}

void GraphicsContext::SetBlendMode(BlendMode mode)
{
    // Checked as an integer, because a caller can cast any number to the enum; values out of range
    // fall back to Normal.
    const int n = static_cast<int>(mode);
    EditPlain().blendMode
        = (n >= 0 && n <= static_cast<int>(BlendMode::PlusLighter)) ? mode : BlendMode::Normal;
}

void GraphicsContext::SetShouldAntialias(bool antialias)
{
    if (antialias != fState.shouldAntialias)
        EditPlain().shouldAntialias = antialias;
}

void GraphicsContext::SetAllowsAntialiasing(bool allows)
{
    EditPlain().allowsAntialiasing = allows;
}

void GraphicsContext::SetInterpolationQuality(InterpolationQuality quality)
{
    EditPlain().interpolationQuality = quality;
}

void GraphicsContext::SetPatternPhase(const GSize& phase)
{
    EditPlain().patternPhase = phase;
}

void GraphicsContext::SetRGBFillColor(double red, double green, double blue, double alpha)
{
    if (!SameRGB(fState.fill, red, green, blue, alpha))
        SetRGB(Edit().fill, red, green, blue, alpha);
}

void GraphicsContext::SetRGBStrokeColor(double red, double green, double blue, double alpha)
{
    if (!SameRGB(fState.stroke, red, green, blue, alpha))
        SetRGB(Edit().stroke, red, green, blue, alpha);
}

void GraphicsContext::SetFillColorSpace(const ColorSpace& space)
{
    SetColorSpace(Edit().fill, space);
}

void GraphicsContext::SetStrokeColorSpace(const ColorSpace& space)
{
    SetColorSpace(Edit().stroke, space);
}

void GraphicsContext::SetFillPattern(const Pattern& pattern, const double* components)
{
    SetPattern(Edit().fill, pattern, components);
}

void GraphicsContext::SetStrokePattern(const Pattern& pattern, const double* components)
{
    SetPattern(Edit().stroke, pattern, components);
}

void GraphicsContext::BeginPath()
{
    fPath.Clear();
}

void GraphicsContext::MoveToPoint(double x, double y)
{
    // Mapping the point now fixes its place: a later change of transform moves only points added
    // after it. The path is not part of the saved state, so a restore does not bring it back.
    fPath.MoveToPoint(x, y, &fState.ctm);
}

void GraphicsContext::AddLineToPoint(double x, double y)
{
    fPath.AddLineToPoint(x, y, &fState.ctm);
}

void GraphicsContext::AddCurveToPoint(
    double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    fPath.AddCurveToPoint(c1x, c1y, c2x, c2y, x, y, &fState.ctm);
}

void GraphicsContext::ClosePath()
{
    if (!fPath.IsEmpty())
        fPath.CloseSubpath();
}

void GraphicsContext::AddRect(const GRect& rect)
{
    fPath.AddRect(rect, &fState.ctm);
}

void GraphicsContext::AddEllipseInRect(const GRect& rect)
{
    fPath.AddEllipseInRect(rect, &fState.ctm);
}

void GraphicsContext::AddArc(
    double x, double y, double radius, double startAngle, double endAngle, int clockwise)
{
    fPath.AddArc(x, y, radius, startAngle, endAngle, clockwise != 0, &fState.ctm);
}

void GraphicsContext::AddArcToPoint(double x1, double y1, double x2, double y2, double radius)
{
    fPath.AddArcToPoint(x1, y1, x2, y2, radius, &fState.ctm);
}

bool GraphicsContext::IsPathEmpty()
{
    return fPath.IsEmpty();
}

GPoint GraphicsContext::GetPathCurrentPoint()
{
    if (!fPath.HasCurrentPoint())
        return {};
    // The stored point is mapped back, so the answer is in the user space of now, which may differ
    // from the one it was added in.
    return fState.ctm.Inverted().Map(fPath.GetCurrentPoint());
}

GRect GraphicsContext::GetPathBoundingBox()
{
    if (fPath.IsEmpty())
        return {};
    // Without an inverse the box is given in the path's stored coordinates.
    if (!fState.ctm.IsInvertible())
        return fPath.GetBoundingBox();
    const AffineTransform inverse = fState.ctm.Inverted();
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Points are mapped back one by one, because mapping the stored box back would inflate it: a
    // unit square added under a 45 degree turn would come back 2 wide instead of 1. Curve control
    // points count too, so the box may be larger than the curve.
    for (const PathElement& e : fPath.Elements()) {
        for (int i = 0; i < e.PointCount(); ++i) {
            const GPoint p = inverse.Map(e.points[i]);
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void GraphicsContext::ReplacePathWithStrokedPath()
{
    if (fPath.IsEmpty())
        return;
    if (!fState.ctm.IsInvertible()) {
        fPath.Clear();
        return;
    }
    // Stroking happens in user space and the outline is mapped forward afterwards, so an uneven
    // scale stretches the pen as well as the path.
    const AffineTransform inverse = fState.ctm.Inverted();
    QPainterPath user;
    fPath.ToQPainterPath(user, &inverse);
    QPainterPathStroker stroker;
    // Under a scale of 4 a zero width becomes 0.25, which maps to 1. The lower bound keeps the
    // division finite.
    const double width
        = fState.lineWidth > 0 ? fState.lineWidth : 1 / std::max(1e-12, fState.ctm.LengthScale());
    stroker.setWidth(width);
    stroker.setCapStyle(ToQtCap(fState.lineCap));
    stroker.setJoinStyle(ToQtJoin(fState.lineJoin));
    stroker.setMiterLimit(fState.miterLimit);
    const QList<qreal> dashes = ToQtDashPattern(fState.dash, width);
    if (!dashes.isEmpty()) {
        stroker.setDashPattern(dashes);
        // Qt measures dashes in pen widths, so a phase of 6 with width 2 is an offset of 3.
        stroker.setDashOffset(fState.dash.Phase() / width);
    }
    const QPainterPath outline = stroker.createStroke(user);
    fPath.Clear();
    fPath.AddQPainterPath(outline, &fState.ctm);
}

// The common end of the painting calls. An unknown mode draws nothing and moves no counter, but
// still empties the path.
void GraphicsContext::Consume(PathDrawingMode mode)
{
    if (fPath.IsEmpty())
        return;
    const int m = static_cast<int>(mode);
    if (m >= 0 && m <= static_cast<int>(PathDrawingMode::EOFillStroke)) {
        ++fChanges;
        ++fDraws;
        RenderPath(fPath, mode);
    }
    fPath.Clear();
}

void GraphicsContext::FillPath()
{
    Consume(PathDrawingMode::Fill);
}

void GraphicsContext::EOFillPath()
{
    Consume(PathDrawingMode::EOFill);
}

void GraphicsContext::StrokePath()
{
    Consume(PathDrawingMode::Stroke);
}

void GraphicsContext::DrawPath(PathDrawingMode mode)
{
    Consume(mode);
}

void GraphicsContext::FillRect(const GRect& rect)
{
    // Any path under construction is lost, and the path is empty afterwards.
    fPath.Clear();
    fPath.AddRect(rect, &fState.ctm);
    Consume(PathDrawingMode::Fill);
}

void GraphicsContext::AddClip(bool evenOdd)
{
    auto node = std::make_shared<ClipNode>();
    // The new node links to the clip in force instead of altering it, so saves that hold the old
    // node keep their clip.
    node->parent = fState.clip;
    fPath.ToQPainterPath(node->path);
    node->path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    // Edit hands the old clip to the plain-only saves before the new one replaces it.
    Edit().clip = std::move(node);
    RenderClip();
}

void GraphicsContext::AddClip(const GRect& rect)
{
    const GRect r = rect.Standardized();
    const AffineTransform& m = fState.ctm;
    // The corners run round the rectangle, since joining them in row order would cross the outline
    // over itself. Mapping each one keeps the clip right under rotation, and fPath is not used, so
    // a path under construction survives.
    const GPoint p[4] = {m.Map(r.x, r.y), m.Map(r.x + r.width, r.y),
        m.Map(r.x + r.width, r.y + r.height), m.Map(r.x, r.y + r.height)};
    auto node = std::make_shared<ClipNode>();
    node->parent = fState.clip;
    node->path.moveTo(p[0].x, p[0].y);
    for (int i = 1; i < 4; ++i)
        node->path.lineTo(p[i].x, p[i].y);
    node->path.closeSubpath();
    Edit().clip = std::move(node);
    RenderClip();
}

void GraphicsContext::Clip()
{
    // An empty path leaves the clip as it was rather than shutting out all drawing.
    if (fPath.IsEmpty())
        return;
    AddClip(false);
    fPath.Clear();
}

void GraphicsContext::EOClip()
{
    if (fPath.IsEmpty())
        return;
    AddClip(true);
    fPath.Clear();
}

void GraphicsContext::ClipToRect(const GRect& rect)
{
    AddClip(rect);
}

void GraphicsContext::DrawImage(const GRect& rect, const Image& image)
{
    if (image.IsNull() || rect.IsEmpty())
        return;
    ++fChanges;
    ++fDraws;
    RenderImage(rect, image);
}

void GraphicsContext::DrawShading(const Shading& shading)
{
    if (shading.IsNull())
        return;
    ++fChanges;
    ++fDraws;
    RenderShading(shading);
}

void GraphicsContext::DrawGlyphRun(const GlyphRun& run)
{
    if (run.IsEmpty())
        return;
    ++fChanges;
    ++fDraws;
    RenderGlyphRun(run);
}

void GraphicsContext::RenderGlyphRun(const GlyphRun& run)
{
    // Goes straight to RenderPath and not through Consume: DrawGlyphRun has already moved the
    // counters, and the caller's path must stay intact.
    const Path outline = GlyphRunOutline(run, fState.ctm);
    if (!outline.IsEmpty())
        RenderPath(outline, PathDrawingMode::Fill);
}

Path GraphicsContext::GlyphRunOutline(const GlyphRun& run, const AffineTransform& m)
{
    Path out;
    if (run.IsEmpty())
        return out;
    // Glyphs without a position, or positions without a glyph, are left out.
    const std::size_t n = std::min(run.glyphs.size(), run.positions.size());
    for (std::size_t i = 0; i < n; ++i) {
        const QPainterPath glyph = run.font.pathForGlyph(run.glyphs[i]);
        // Blank glyphs such as a space have no outline.
        if (glyph.isEmpty())
            continue;
        // The glyph moves to its origin first and m applies to the result: position (10, 20) under
        // a scale of 2 puts the origin at (20, 40).
        const AffineTransform place
            = AffineTransform::Translation(run.positions[i].x, run.positions[i].y).Concat(m);
        out.AddQPainterPath(glyph, &place);
    }
    return out;
}

// False means the segment was not drawn; this version accepts none, so StrokeSegmentsAgain returns
// 0 with it.
bool GraphicsContext::StrokeSegmentAgain(uint64_t, const GPoint&, const GPoint&)
{
    return false;
}

// Segment i runs from ends[2 * i] to ends[2 * i + 1]. Stops at the first refusal and returns how
// many were drawn, which is also the index of the first one left.
int GraphicsContext::StrokeSegmentsAgain(uint64_t since, const GPoint* ends, int count)
{
    int i = 0;
    while (i < count && StrokeSegmentAgain(since, ends[2 * i], ends[2 * i + 1]))
        ++i;
    return i;
}

// False offers no mapping and leaves the output argument untouched, which is why
// StrokeMappedSegments below has nothing to do.
bool GraphicsContext::SegmentsAgainMapping(uint64_t, SegmentMapping&) const
{
    return false;
}

void GraphicsContext::StrokeMappedSegments(const MappedSegment*, const bool*, int) { }

void GraphicsContext::Flush()
{
    // A flush moves fChanges but is not counted as a draw.
    ++fChanges;
    RenderFlush();
}
