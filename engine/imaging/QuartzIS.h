#pragma once

#include "engine/imaging/IS.h"
#include "engine/imaging/QuartzISContext.h"
#include "engine/stream/PenModel.h"

#include <cmath>
#include <cstdint>
#include <memory>

class SegmentMapping;

// The imaging system over a graphics context: operations map one to one onto the context,
// with whole-unit snapping of coordinates, a stroke-colour cache, and a half-unit offset in
// every shape's bracket so that snapped hairlines fall on pixel centres.
class QuartzIS : public IS {
public:
    explicit QuartzIS(GraphicsContext& context);
    ~QuartzIS() override;

    void BeginDrawing() override;
    void EndDrawing() override;
    void SaveState() override;
    void RestoreState() override;
    void SetShouldAntialias(bool antialias) override;
    void SetAllowsAntialiasing(bool allows) override;
    void SetBlendMode(int mode) override;
    void BeginPath() override;
    void ClosePath() override;
    void StrokePath() override;
    void StrokeHairline() override;
    void MoveTo(float x, float y) override;
    void MoveTo(const GPoint& p) override;
    void LineTo(float x, float y) override;
    void LineTo(const GPoint& p) override;
    void AddArc(int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArc(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddArcRadians(
        int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArcRadians(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddArcToPoint(float x1, float y1, float x2, float y2, float radius) override;
    void AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius) override;
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
    void CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end) override;
    void AddRect(const GRect& r) override;
    void SetLineWidth(float width) override;
    void SetLineDash(const double* lengths, int count, float phase) override;
    void Clip() override;
    void EOClip() override;
    void ClipToRect(const GRect& r) override;
    GRect GetPathBoundingBox() override;
    void Rotate(float degrees) override;
    void RotateRadians(float radians) override;
    void Translate(float dx, float dy) override;
    void Translate(const float* d) override;
    void Scale(float sx, float sy) override;
    void Scale(const float* s) override;
    void ConcatCTM(const AffineTransform& t) override;
    AffineTransform GetCTM() override;
    void Flush() override;
    void SetAlpha(float alpha) override;
    void SetFillColor(float red, float green, float blue, float alpha) override;
    void SetStrokeColor(float red, float green, float blue, float alpha) override;
    void FillRect(const CRect& r) override;
    void SetLineCap(int cap) override;
    void SetLineJoin(int join) override;
    void SetFillColorSpace(const ColorSpace& space) override;
    void SetFillPattern(const Pattern& pattern, const double* components) override;
    void EOFillPath() override;
    void FillPath() override;
    float SnapCoordinate(float x) override;
    void SetPixelSnapping(bool snap) override;
    bool GetPixelSnapping() override;
    void ReplacePathWithStrokedPath() override;
    void DrawShading(const Shading& shading) override;
    void SetPatternPhase(const GSize& phase) override;
    void SetStrokeColorSpace(const ColorSpace& space) override;
    void SetStrokePattern(const Pattern& pattern, const double* components) override;
    void DrawImage(const GRect& r, const Image& image) override;
    void DrawPath(int mode) override;
    bool IsScreen() override;

    virtual void FillPathBlack();
    virtual void StrokeHairlineWithAlpha(float alpha);
    virtual GraphicsContext& GetContext();
    virtual std::unique_ptr<QuartzISContext> GetContextHolder();

    int GetDrawingDepth() const { return fDrawingDepth; }

    LineStrokeMark BeginLineStroke() override;
    void EndLineStroke(const LineStroke& stroke, const LineStrokeMark& mark) override;
    bool StrokeLineAgain(const LineStroke& stroke, const GPoint& a, const GPoint& b) override;
    void StrokeLinesAgain(const LineStroke& stroke, LineSource& source) override;

    // Snap of four coordinates at once, with snapping on; the bits are the same.
    using Float4 = float __attribute__((vector_size(16)));
    static Float4 SnapFour(Float4 x)
    {
        using Int4 = int32_t __attribute__((vector_size(16)));
        const Int4 bits = reinterpret_cast<Int4>(x);
        const Int4 signBit = Int4 {} + INT32_MIN;
        const Int4 sign = bits & signBit;
        const Float4 size = reinterpret_cast<Float4>(bits & ~signBit);
        const Int4 small = size < Float4 {} + 8388608.0f;
        // What stays as it is becomes 0 here, so that every conversion is in range.
        const Float4 held = reinterpret_cast<Float4>(reinterpret_cast<Int4>(size) & small);
        const Float4 whole = __builtin_convertvector(__builtin_convertvector(held, Int4), Float4);
        const Int4 up = held - whole >= Float4 {} + 0.5f;
        const Float4 rounded
            = whole + reinterpret_cast<Float4>(up & reinterpret_cast<Int4>(Float4 {} + 1.0f));
        return reinterpret_cast<Float4>(
            ((reinterpret_cast<Int4>(rounded) | sign) & small) | (bits & ~small));
    }

protected:
    GraphicsContext& Context() { return fHolder.Context(); }
    // The point MoveTo(p) and LineTo(p) hand the context: p at the path scale, snapped.
    GPoint PathPoint(const GPoint& p) const { return SnapPoint(p, fPathScale); }
    // The two points of a segment as PathPoint hands them, in one call.
    void PathSegment(const GPoint& a, const GPoint& b, GPoint& pathA, GPoint& pathB) const
    {
        SnapSegment(a, b, fPathScale, pathA, pathB);
    }
    // What path coordinates are multiplied by before snapping; 1 unless a subclass sets it.
    void SetPathScale(float scale) { fPathScale = scale; }
    // std::round in line: halves away from zero; floats of 2^23 and more are whole already.
    float Snap(float x) const
    {
        const float size = std::fabs(x);
        if (!fPixelSnapping || !(size < 8388608.0f))
            return x;
        const float whole = float(int32_t(size));
        return std::copysign(whole + float(size - whole >= 0.5f), x);
    }
    // The point scaled by scale and then snapped.
    GPoint SnapPoint(const GPoint& p, double scale) const
    {
        return {Snap(float(p.x * scale)), Snap(float(p.y * scale))};
    }
    // The two points of a segment, scaled by scale and then snapped as Snap does.
    void SnapSegment(
        const GPoint& a, const GPoint& b, double scale, GPoint& outA, GPoint& outB) const
    {
        const Float4 v
            = {float(a.x * scale), float(a.y * scale), float(b.x * scale), float(b.y * scale)};
        const Float4 snapped = fPixelSnapping ? SnapFour(v) : v;
        outA = {snapped[0], snapped[1]};
        outB = {snapped[2], snapped[3]};
    }
    // A setting that changes how lines are drawn has changed: the last line is not repeated.
    void ForgetLastLine() { fLastLine.kept = false; }

private:
    bool fPixelSnapping = true;
    int32_t fDrawingDepth = 0;
    double fPathScale = 1;
    QuartzISContext fHolder;
    // The last line drawn in full, while it can be repeated.
    struct LastLine {
        bool kept = false;
        PenModel pen;
        int penStyle = 0;
        CGlobalsManager* globals = nullptr;
        bool outline = false;
        uint8_t penMode = 0;
        uint64_t since = 0;
    };
    LastLine fLastLine;
    // Whether the stroke is the last line's, as it was drawn.
    bool IsLastLineStroke(const LineStroke& stroke) const;
    // Up to a batch more lines of a run, their ends snapped as PathSegment hands them: how many.
    int NextPathLines(LineSource& source, GPoint* ends) const;
    // The rest of a run of lines, found and mapped on the helper thread while this one draws:
    // false, with nothing done, when the helper is not to be had.
    struct HelperRun;
    bool StrokeLinesWithHelper(const SegmentMapping& mapping, LineSource& source);
    std::unique_ptr<HelperRun> fHelperRun;
};
