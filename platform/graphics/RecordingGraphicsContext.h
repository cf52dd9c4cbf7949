#pragma once

#include "platform/graphics/GraphicsContext.h"

#include <string>
#include <string_view>
#include <vector>

// One call that reached a recording context.
struct RecordedCall {
    std::string name;
    // The arguments as passed (enumerations and flags as numbers, rectangles as x, y, width,
    // height, an image as its pixel width and height, a shading as its kind).
    std::vector<double> args;
    // Path building: the elements the call added, in device space. Painting, clipping and
    // path queries: the whole path the call saw, in device space.
    std::vector<PathElement> elements;
    // The state after the call, which for painting is the state it painted with.
    GraphicsState state;
    // DrawGlyphRun: the characters of the run, UTF-8.
    std::string text;

    // "Name(arg, arg)", or "Name(\"text\", arg, ...)" for a call with text.
    std::string ToString() const;
};

// A context that paints nothing and logs every call, after the context's own rules for the
// path, the transform and the state stack have been applied.
class RecordingGraphicsContext : public GraphicsContext {
public:
    explicit RecordingGraphicsContext(const AffineTransform& initialCTM = AffineTransform {});

    const std::vector<RecordedCall>& Calls() const { return fCalls; }
    std::vector<std::string> Names() const;
    std::size_t Count(std::string_view name) const;
    // The last call of that name, or null.
    const RecordedCall* Last(std::string_view name) const;
    // One call a line.
    std::string Transcript() const;
    void ClearLog() { fCalls.clear(); }

    void SaveGState() override;
    void RestoreGState() override;
    AffineTransform GetCTM() override;
    void ConcatCTM(const AffineTransform& t) override;
    void TranslateCTM(double tx, double ty) override;
    void ScaleCTM(double sx, double sy) override;
    void RotateCTM(double radians) override;
    void SetLineWidth(double width) override;
    void SetLineCap(LineCap cap) override;
    void SetLineJoin(LineJoin join) override;
    void SetMiterLimit(double limit) override;
    void SetLineDash(double phase, const double* lengths, std::size_t count) override;
    void SetAlpha(double alpha) override;
    void SetBlendMode(BlendMode mode) override;
    void SetShouldAntialias(bool antialias) override;
    void SetAllowsAntialiasing(bool allows) override;
    void SetInterpolationQuality(InterpolationQuality quality) override;
    void SetPatternPhase(const GSize& phase) override;
    void SetRGBFillColor(double red, double green, double blue, double alpha) override;
    void SetRGBStrokeColor(double red, double green, double blue, double alpha) override;
    void SetFillColorSpace(const ColorSpace& space) override;
    void SetStrokeColorSpace(const ColorSpace& space) override;
    void SetFillPattern(const Pattern& pattern, const double* components) override;
    void SetStrokePattern(const Pattern& pattern, const double* components) override;
    void BeginPath() override;
    void MoveToPoint(double x, double y) override;
    void AddLineToPoint(double x, double y) override;
    void AddCurveToPoint(
        double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    void ClosePath() override;
    void AddRect(const GRect& rect) override;
    void AddEllipseInRect(const GRect& rect) override;
    void AddArc(double x, double y, double radius, double startAngle, double endAngle,
        int clockwise) override;
    void AddArcToPoint(double x1, double y1, double x2, double y2, double radius) override;
    bool IsPathEmpty() override;
    GPoint GetPathCurrentPoint() override;
    GRect GetPathBoundingBox() override;
    void ReplacePathWithStrokedPath() override;
    void FillPath() override;
    void EOFillPath() override;
    void StrokePath() override;
    void DrawPath(PathDrawingMode mode) override;
    void FillRect(const GRect& rect) override;
    void Clip() override;
    void EOClip() override;
    void ClipToRect(const GRect& rect) override;
    void DrawImage(const GRect& rect, const Image& image) override;
    void DrawShading(const Shading& shading) override;
    // Logged with the glyph count, the font's pixel size and each glyph's position (user
    // space) as arguments, the glyph outlines (device space) as elements and the run's text.
    void DrawGlyphRun(const GlyphRun& run) override;
    void Flush() override;

protected:
    void RenderPath(const Path&, PathDrawingMode) override { }
    void RenderClip() override { }
    void RenderClipRestored() override { }
    void RenderImage(const GRect&, const Image&) override { }
    void RenderShading(const Shading&) override { }

private:
    void Log(const char* name, std::vector<double> args);
    // Logs a path-building call with the elements added since `before`.
    void LogAdded(const char* name, std::vector<double> args, std::size_t before);
    // Logs a call with the path as it was before the call.
    void LogWithPath(const char* name, std::vector<double> args, const Path& path);

    std::vector<RecordedCall> fCalls;
};
