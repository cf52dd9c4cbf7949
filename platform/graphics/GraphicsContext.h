#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GlyphRun.h"
#include "platform/graphics/ColorSpace.h"
#include "platform/graphics/GraphicsState.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/Pattern.h"
#include "platform/graphics/SegmentMapping.h"
#include "platform/graphics/Shading.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A drawing context with a current path and a stack of graphics states.
//
// The path belongs to the context and is kept in device space: each point is mapped by the
// transform current when it is added, so a shape may add a scaled path, restore the state and
// stroke it with an unscaled width. Filling, stroking, drawing and clipping consume the path;
// closing or clipping an empty path does nothing. Line widths and dash lengths are in user
// units and are taken through the transform current when the path is stroked. Arcs follow
// point = centre + r (cos θ, sin θ) in user space; clockwise means decreasing θ.
//
// The concrete contexts differ only in how they render what the base has resolved.
class GraphicsContext {
public:
    // The outlines of a run's glyphs, mapped by m (user to device space).
    static Path GlyphRunOutline(const GlyphRun& run, const AffineTransform& m);

    virtual ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // Graphics state. A restore without a saved state does nothing.
    virtual void SaveGState();
    virtual void RestoreGState();

    virtual AffineTransform GetCTM();
    // t is applied to points first, then the current transform.
    virtual void ConcatCTM(const AffineTransform& t);
    virtual void TranslateCTM(double tx, double ty);
    virtual void ScaleCTM(double sx, double sy);
    virtual void RotateCTM(double radians);

    virtual void SetLineWidth(double width);
    virtual void SetLineCap(LineCap cap);
    virtual void SetLineJoin(LineJoin join);
    virtual void SetMiterLimit(double limit);
    // Lengths in user units; count 0 draws solid. An odd count repeats the lengths.
    virtual void SetLineDash(double phase, const double* lengths, std::size_t count);
    virtual void SetAlpha(double alpha);
    virtual void SetBlendMode(BlendMode mode);
    virtual void SetShouldAntialias(bool antialias);
    virtual void SetAllowsAntialiasing(bool allows);
    virtual void SetInterpolationQuality(InterpolationQuality quality);
    virtual void SetPatternPhase(const GSize& phase);

    // Colours are red, green, blue and alpha, 0...1; they set the device RGB space.
    virtual void SetRGBFillColor(double red, double green, double blue, double alpha);
    virtual void SetRGBStrokeColor(double red, double green, double blue, double alpha);
    // The space's initial colour: opaque black, or no pattern for a pattern space.
    virtual void SetFillColorSpace(const ColorSpace& space);
    virtual void SetStrokeColorSpace(const ColorSpace& space);
    // components[0], when given, is the pattern's alpha.
    virtual void SetFillPattern(const Pattern& pattern, const double* components);
    virtual void SetStrokePattern(const Pattern& pattern, const double* components);

    // Path building.
    virtual void BeginPath();
    virtual void MoveToPoint(double x, double y);
    virtual void AddLineToPoint(double x, double y);
    virtual void AddCurveToPoint(
        double c1x, double c1y, double c2x, double c2y, double x, double y);
    virtual void ClosePath();
    virtual void AddRect(const GRect& rect);
    virtual void AddEllipseInRect(const GRect& rect);
    // Angles in radians; a line joins the current point to the arc's start.
    virtual void AddArc(
        double x, double y, double radius, double startAngle, double endAngle, int clockwise);
    virtual void AddArcToPoint(double x1, double y1, double x2, double y2, double radius);

    virtual bool IsPathEmpty();
    // In user space; (0, 0) without a current point.
    virtual GPoint GetPathCurrentPoint();
    // In user space, control points included; the zero rectangle for an empty path.
    virtual GRect GetPathBoundingBox();
    // The outline that stroking the path with the current pen would paint.
    virtual void ReplacePathWithStrokedPath();

    // Painting.
    virtual void FillPath();
    virtual void EOFillPath();
    virtual void StrokePath();
    virtual void DrawPath(PathDrawingMode mode);
    // Fills a rectangle in place of the current path, which it empties.
    virtual void FillRect(const GRect& rect);
    virtual void Clip();
    virtual void EOClip();
    // Leaves the current path as it is.
    virtual void ClipToRect(const GRect& rect);
    // Upright in a y-up user space: the image's top row at the rectangle's top (largest y).
    virtual void DrawImage(const GRect& rect, const Image& image);
    // Paints the shading over the current clip.
    virtual void DrawShading(const Shading& shading);
    // Fills the run's glyphs with the fill colour (see GlyphRun for the space); the current
    // path is left as it is. An empty run draws nothing.
    virtual void DrawGlyphRun(const GlyphRun& run);
    virtual void Flush();

    // What has happened to the context: every change of state, restore, reset and drawing
    // adds to ChangeCount, every drawing to DrawCount.
    uint64_t ChangeCount() const { return fChanges; }
    uint64_t DrawCount() const { return fDraws; }
    // Whether the last drawing was a stroke that StrokeSegmentAgain can repeat.
    virtual bool CanStrokeSegmentAgain() const { return false; }
    // Strokes the segment a-b, mapped by the last stroke's transform as path points are, with
    // the state of the last stroke, when ChangeCount() is still since and the current path is
    // empty: the pixels of making that state current again and stroking a move and a line.
    // False when it cannot; nothing is drawn then.
    virtual bool StrokeSegmentAgain(uint64_t since, const GPoint& a, const GPoint& b);
    // StrokeSegmentAgain for the segments ends[2i]-ends[2i+1], i < count, in order, up to the
    // first it cannot stroke: the number stroked.
    virtual int StrokeSegmentsAgain(uint64_t since, const GPoint* ends, int count);
    // The mapping StrokeSegmentsAgain applies while ChangeCount() is still since, for the
    // segments to be mapped apart from the drawing (on another thread while this one draws).
    // False when it cannot stroke again, or maps in a way of its own.
    virtual bool SegmentsAgainMapping(uint64_t since, SegmentMapping& out) const;
    // Draws, in order, the segments that mapping gave whose keep is set, as StrokeSegmentsAgain
    // would; nothing else may have changed the context since the mapping was asked for.
    virtual void StrokeMappedSegments(const MappedSegment* segments, const bool* keep, int count);

    const GraphicsState& CurrentState() const { return fState; }
    // In device space.
    const Path& CurrentPath() const { return fPath; }
    void ReplacePath(const Path& devicePath) { fPath = devicePath; }
    std::size_t SavedStateCount() const { return fDepth + fUncopiedSaves; }

protected:
    GraphicsContext();

    // Starts over with a default state over the given transform and an empty path.
    void ResetGState(const AffineTransform& initialCTM);
    // Something outside the state changed how the context draws.
    void Touch() { ++fChanges; }

    // What a concrete context renders; the state is CurrentState().
    virtual void RenderPath(const Path& devicePath, PathDrawingMode mode) = 0;
    // The state's clip gained one node.
    virtual void RenderClip() = 0;
    // A restore replaced the state's clip.
    virtual void RenderClipRestored() = 0;
    virtual void RenderImage(const GRect& rect, const Image& image) = 0;
    virtual void RenderShading(const Shading& shading) = 0;
    // The run's glyphs with the state's fill. By default their outlines are filled as a
    // device-space path through RenderPath.
    virtual void RenderGlyphRun(const GlyphRun& run);
    virtual void RenderFlush() { }

private:
    void Consume(PathDrawingMode mode);
    void AddClip(bool evenOdd);
    void AddClip(const GRect& rect);

    struct SavedState {
        GraphicsState state;
        // Only the plain values of state are kept; its clip, paints and dash are the current
        // state's.
        bool plainOnly = false;
    };
    // Everything but the clip, the paints and the dash.
    static void CopyPlainValues(GraphicsState& to, const GraphicsState& from);
    SavedState& PushSave();
    // The state, to change its clip, paints or dash: the saves that lean on them are copied
    // in full first.
    GraphicsState& Edit();
    // The state, to change a plain value: saves not yet taken keep the plain values alone.
    GraphicsState& EditPlain();

    GraphicsState fState;
    // The saves in use are fSaved[0, fDepth); the slots above are reused.
    std::vector<SavedState> fSaved;
    std::size_t fDepth = 0;
    // fSaved[fPlainOnlyFrom, fDepth) keep the plain values alone.
    std::size_t fPlainOnlyFrom = 0;
    // Saves above fDepth not taken yet: nothing has changed since them.
    std::size_t fUncopiedSaves = 0;
    Path fPath;
    uint64_t fChanges = 0;
    uint64_t fDraws = 0;
};
