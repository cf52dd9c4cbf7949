/*
 * Keeps a log of drawing calls that can be read back as records, counted by name or printed as
 * text. An override hands its call to GraphicsContext first and then appends a record, so the
 * record's state is the one the call left behind. Path-building calls note the element count
 * beforehand and log what was added; painting and clipping calls log a whole path. The arguments
 * are those the caller gave, which can differ from what the state then holds. Queries are logged
 * as well, so reading through the context also lengthens the log.
 */
#include "platform/graphics/RecordingGraphicsContext.h"

#include <cmath>
#include <cstdio>

namespace {

std::vector<double> RectArgs(const GRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// Formats a number to seven significant digits, which hides rounding noise: 0.1 + 0.2 prints as
// 0.3 and 1234567.89 as 1234568.
std::string FormatNumber(double v)
{
    // Values this near zero print as plain 0, which also keeps "-0" out of the text. NaN fails the
    // comparison and goes on to snprintf.
    if (std::fabs(v) < 1e-9)
        v = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v);
    return text;
}

} // namespace

// Builds the text from name, text and args alone; elements and state don't appear. A run "Hi" of
// two glyphs at pixel size 12, placed at (0, 0) and (7, 0), gives DrawGlyphRun("Hi", 2, 12, 0, 0,
// 7, 0).
std::string RecordedCall::ToString() const
{
    std::string out = name;
    out += '(';
    if (!text.empty()) {
        out += '"';
        out += text;
        out += '"';
        if (!args.empty())
            out += ", ";
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            out += ", ";
        out += FormatNumber(args[i]);
    }
    out += ')';
    return out;
}

RecordingGraphicsContext::RecordingGraphicsContext(const AffineTransform& initialCTM)
{
    ResetGState(initialCTM);
}

std::vector<std::string> RecordingGraphicsContext::Names() const
{
    std::vector<std::string> names;
    names.reserve(fCalls.size());
    for (const RecordedCall& c : fCalls)
        names.push_back(c.name);
    return names;
}

// Counts exact, case-sensitive matches, each comparison adding 0 or 1.
std::size_t RecordingGraphicsContext::Count(std::string_view name) const
{
    std::size_t n = 0;
    for (const RecordedCall& c : fCalls)
        n += c.name == name;
    return n;
}

// Searches from the newest record back. The pointer goes into fCalls, so it holds only until the
// next logged call, which may reallocate the vector, or until ClearLog. Even GetCTM or IsPathEmpty
// logs a call.
const RecordedCall* RecordingGraphicsContext::Last(std::string_view name) const
{
    for (auto it = fCalls.rbegin(); it != fCalls.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

// The last line ends in a newline too, and an empty log gives an empty string.
std::string RecordingGraphicsContext::Transcript() const
{
    std::string out;
    for (const RecordedCall& c : fCalls) {
        out += c.ToString();
        out += '\n';
    }
    return out;
}

// Copies the current state into the record, so it has to run after the base class has handled the
// call. Run earlier, it would pair SetLineWidth with the old width.
void RecordingGraphicsContext::Log(const char* name, std::vector<double> args)
{
    RecordedCall call;
    call.name = name;
    call.args = std::move(args);
    call.state = CurrentState();
    fCalls.push_back(std::move(call));
}

// Stores only the tail of the current path: with 5 elements before the call and 9 after, the
// record gets elements 5 to 8. The count must therefore be read before the base call.
void RecordingGraphicsContext::LogAdded(
    const char* name, std::vector<double> args, std::size_t before)
{
    Log(name, std::move(args));
    const auto& elements = CurrentPath().Elements();
    // If the base class added nothing, elements stays empty but the call is still in the log.
    if (before < elements.size())
        fCalls.back().elements.assign(elements.begin() + std::ptrdiff_t(before), elements.end());
}

// The caller picks the path: a copy taken before painting, the current path for a query, or one
// built from a rectangle. back() is the record that Log has just appended.
void RecordingGraphicsContext::LogWithPath(
    const char* name, std::vector<double> args, const Path& path)
{
    Log(name, std::move(args));
    fCalls.back().elements = path.Elements();
}

void RecordingGraphicsContext::SaveGState()
{
    GraphicsContext::SaveGState();
    Log("SaveGState", {});
}

// The record holds the state that came back, not the one that was dropped.
void RecordingGraphicsContext::RestoreGState()
{
    GraphicsContext::RestoreGState();
    Log("RestoreGState", {});
}

// The matrix returned isn't among the arguments, but it can be read from the record's state.
AffineTransform RecordingGraphicsContext::GetCTM()
{
    const AffineTransform t = GraphicsContext::GetCTM();
    Log("GetCTM", {});
    return t;
}

void RecordingGraphicsContext::ConcatCTM(const AffineTransform& t)
{
    GraphicsContext::ConcatCTM(t);
    Log("ConcatCTM", {t.a, t.b, t.c, t.d, t.tx, t.ty});
}

void RecordingGraphicsContext::TranslateCTM(double tx, double ty)
{
    GraphicsContext::TranslateCTM(tx, ty);
    Log("TranslateCTM", {tx, ty});
}

void RecordingGraphicsContext::ScaleCTM(double sx, double sy)
{
    GraphicsContext::ScaleCTM(sx, sy);
    Log("ScaleCTM", {sx, sy});
}

void RecordingGraphicsContext::RotateCTM(double radians)
{
    GraphicsContext::RotateCTM(radians);
    Log("RotateCTM", {radians});
}

void RecordingGraphicsContext::SetLineWidth(double width)
{
    GraphicsContext::SetLineWidth(width);
    Log("SetLineWidth", {width});
}

void RecordingGraphicsContext::SetLineCap(LineCap cap)
{
    GraphicsContext::SetLineCap(cap);
    Log("SetLineCap", {double(static_cast<int>(cap))});
}

void RecordingGraphicsContext::SetLineJoin(LineJoin join)
{
    GraphicsContext::SetLineJoin(join);
    Log("SetLineJoin", {double(static_cast<int>(join))});
}

void RecordingGraphicsContext::SetMiterLimit(double limit)
{
    GraphicsContext::SetMiterLimit(limit);
    Log("SetMiterLimit", {limit});
}

// Logs the phase first and the lengths after it: phase 2 with {4, 1} gives the arguments 2, 4, 1.
void RecordingGraphicsContext::SetLineDash(double phase, const double* lengths, std::size_t count)
{
    GraphicsContext::SetLineDash(phase, lengths, count);
    std::vector<double> args {phase};
    // With null lengths only the phase is logged, whatever count says, since there is nothing to
    // read.
    if (lengths)
        args.insert(args.end(), lengths, lengths + count);
    Log("SetLineDash", std::move(args));
}

void RecordingGraphicsContext::SetAlpha(double alpha)
{
    GraphicsContext::SetAlpha(alpha);
    Log("SetAlpha", {alpha});
}

void RecordingGraphicsContext::SetBlendMode(BlendMode mode)
{
    GraphicsContext::SetBlendMode(mode);
    Log("SetBlendMode", {double(static_cast<int>(mode))});
}

void RecordingGraphicsContext::SetShouldAntialias(bool antialias)
{
    GraphicsContext::SetShouldAntialias(antialias);
    Log("SetShouldAntialias", {antialias ? 1.0 : 0.0});
}

void RecordingGraphicsContext::SetAllowsAntialiasing(bool allows)
{
    GraphicsContext::SetAllowsAntialiasing(allows);
    Log("SetAllowsAntialiasing", {allows ? 1.0 : 0.0});
}

void RecordingGraphicsContext::SetInterpolationQuality(InterpolationQuality quality)
{
    GraphicsContext::SetInterpolationQuality(quality);
    Log("SetInterpolationQuality", {double(static_cast<int>(quality))});
}

void RecordingGraphicsContext::SetPatternPhase(const GSize& phase)
{
    GraphicsContext::SetPatternPhase(phase);
    Log("SetPatternPhase", {phase.width, phase.height});
}

void RecordingGraphicsContext::SetRGBFillColor(double red, double green, double blue, double alpha)
{
    GraphicsContext::SetRGBFillColor(red, green, blue, alpha);
    Log("SetRGBFillColor", {red, green, blue, alpha});
}

void RecordingGraphicsContext::SetRGBStrokeColor(
    double red, double green, double blue, double alpha)
{
    GraphicsContext::SetRGBStrokeColor(red, green, blue, alpha);
    Log("SetRGBStrokeColor", {red, green, blue, alpha});
}

// Only the model's number is logged, so two spaces of the same model leave the same arguments.
void RecordingGraphicsContext::SetFillColorSpace(const ColorSpace& space)
{
    GraphicsContext::SetFillColorSpace(space);
    Log("SetFillColorSpace", {double(static_cast<int>(space.GetModel()))});
}

void RecordingGraphicsContext::SetStrokeColorSpace(const ColorSpace& space)
{
    GraphicsContext::SetStrokeColorSpace(space);
    Log("SetStrokeColorSpace", {double(static_cast<int>(space.GetModel()))});
}

void RecordingGraphicsContext::SetFillPattern(const Pattern& pattern, const double* components)
{
    GraphicsContext::SetFillPattern(pattern, components);
    // Only the first component is logged, or 1 when components is null. A non-null pointer must
    // therefore lead to at least one value; any others don't show in the arguments.
    Log("SetFillPattern", {components ? components[0] : 1.0});
}

void RecordingGraphicsContext::SetStrokePattern(const Pattern& pattern, const double* components)
{
    GraphicsContext::SetStrokePattern(pattern, components);
    Log("SetStrokePattern", {components ? components[0] : 1.0});
}

void RecordingGraphicsContext::BeginPath()
{
    GraphicsContext::BeginPath();
    Log("BeginPath", {});
}

void RecordingGraphicsContext::MoveToPoint(double x, double y)
{
    // Read before the base call, as LogAdded takes everything from this index on to be new. The
    // other path-building methods follow the same order.
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::MoveToPoint(x, y);
    LogAdded("MoveToPoint", {x, y}, before);
}

void RecordingGraphicsContext::AddLineToPoint(double x, double y)
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::AddLineToPoint(x, y);
    LogAdded("AddLineToPoint", {x, y}, before);
}

void RecordingGraphicsContext::AddCurveToPoint(
    double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::AddCurveToPoint(c1x, c1y, c2x, c2y, x, y);
    LogAdded("AddCurveToPoint", {c1x, c1y, c2x, c2y, x, y}, before);
}

void RecordingGraphicsContext::ClosePath()
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::ClosePath();
    LogAdded("ClosePath", {}, before);
}

void RecordingGraphicsContext::AddRect(const GRect& rect)
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::AddRect(rect);
    LogAdded("AddRect", RectArgs(rect), before);
}

void RecordingGraphicsContext::AddEllipseInRect(const GRect& rect)
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::AddEllipseInRect(rect);
    LogAdded("AddEllipseInRect", RectArgs(rect), before);
}

void RecordingGraphicsContext::AddArc(
    double x, double y, double radius, double startAngle, double endAngle, int clockwise)
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::AddArc(x, y, radius, startAngle, endAngle, clockwise);
    LogAdded("AddArc", {x, y, radius, startAngle, endAngle, double(clockwise)}, before);
}

void RecordingGraphicsContext::AddArcToPoint(
    double x1, double y1, double x2, double y2, double radius)
{
    const std::size_t before = CurrentPath().ElementCount();
    GraphicsContext::AddArcToPoint(x1, y1, x2, y2, radius);
    LogAdded("AddArcToPoint", {x1, y1, x2, y2, radius}, before);
}

// The answer itself isn't logged, only the path it was drawn from. The other two path queries do
// the same.
bool RecordingGraphicsContext::IsPathEmpty()
{
    const bool empty = GraphicsContext::IsPathEmpty();
    LogWithPath("IsPathEmpty", {}, CurrentPath());
    return empty;
}

GPoint RecordingGraphicsContext::GetPathCurrentPoint()
{
    const GPoint p = GraphicsContext::GetPathCurrentPoint();
    LogWithPath("GetPathCurrentPoint", {}, CurrentPath());
    return p;
}

GRect RecordingGraphicsContext::GetPathBoundingBox()
{
    const GRect r = GraphicsContext::GetPathBoundingBox();
    LogWithPath("GetPathBoundingBox", {}, CurrentPath());
    return r;
}

void RecordingGraphicsContext::ReplacePathWithStrokedPath()
{
    GraphicsContext::ReplacePathWithStrokedPath();
    // The path is read after the base call here, so elements shows the path that the replacement
    // left, not the one that was stroked.
    LogWithPath("ReplacePathWithStrokedPath", {}, CurrentPath());
}

void RecordingGraphicsContext::FillPath()
{
    // A copy, taken first, so the record keeps the path as it was painted whatever the base call
    // does to the current one. The other path painting and clipping methods that use the current
    // path do likewise.
    const Path path = CurrentPath();
    GraphicsContext::FillPath();
    LogWithPath("FillPath", {}, path);
}

void RecordingGraphicsContext::EOFillPath()
{
    const Path path = CurrentPath();
    GraphicsContext::EOFillPath();
    LogWithPath("EOFillPath", {}, path);
}

void RecordingGraphicsContext::StrokePath()
{
    const Path path = CurrentPath();
    GraphicsContext::StrokePath();
    LogWithPath("StrokePath", {}, path);
}

void RecordingGraphicsContext::DrawPath(PathDrawingMode mode)
{
    const Path path = CurrentPath();
    GraphicsContext::DrawPath(mode);
    LogWithPath("DrawPath", {double(static_cast<int>(mode))}, path);
}

void RecordingGraphicsContext::FillRect(const GRect& rect)
{
    GraphicsContext::FillRect(rect);
    Path path;
    // Builds the rectangle in a path of its own, passing the CTM so that the elements come out in
    // device space like those of the other calls. The current path plays no part in the record.
    path.AddRect(rect, &CurrentState().ctm);
    LogWithPath("FillRect", RectArgs(rect), path);
}

void RecordingGraphicsContext::Clip()
{
    const Path path = CurrentPath();
    GraphicsContext::Clip();
    LogWithPath("Clip", {}, path);
}

void RecordingGraphicsContext::EOClip()
{
    const Path path = CurrentPath();
    GraphicsContext::EOClip();
    LogWithPath("EOClip", {}, path);
}

void RecordingGraphicsContext::ClipToRect(const GRect& rect)
{
    GraphicsContext::ClipToRect(rect);
    Path path;
    // As in FillRect, the elements are those of the rectangle given, not of the clip that results
    // from it.
    path.AddRect(rect, &CurrentState().ctm);
    LogWithPath("ClipToRect", RectArgs(rect), path);
}

void RecordingGraphicsContext::DrawImage(const GRect& rect, const Image& image)
{
    GraphicsContext::DrawImage(rect, image);
    // Six arguments in all: a 20 by 10 rectangle at (5, 5) with a 40 by 20 pixel image gives 5, 5,
    // 20, 10, 40, 20. The pixels themselves aren't logged, nor is a path.
    std::vector<double> args = RectArgs(rect);
    args.push_back(double(image.GetWidth()));
    args.push_back(double(image.GetHeight()));
    Log("DrawImage", std::move(args));
}

void RecordingGraphicsContext::DrawShading(const Shading& shading)
{
    GraphicsContext::DrawShading(shading);
    Log("DrawShading", {double(static_cast<int>(shading.GetKind()))});
}

void RecordingGraphicsContext::DrawGlyphRun(const GlyphRun& run)
{
    GraphicsContext::DrawGlyphRun(run);
    // An empty run still reaches the base class but leaves no record, so Count doesn't include it.
    if (run.IsEmpty())
        return;
    // Glyphs and positions are paired up to the shorter list, which keeps the loop within both.
    // The logged count is the number of pairs, and args ends up with 2 + 2n values.
    const std::size_t n = std::min(run.glyphs.size(), run.positions.size());
    std::vector<double> args {double(n), run.font.pixelSize()};
    for (std::size_t i = 0; i < n; ++i) {
        args.push_back(run.positions[i].x);
        args.push_back(run.positions[i].y);
    }
    // Filled in here instead of through Log, as this record also carries text and outlines. The
    // state is again taken after the base call.
    RecordedCall call;
    call.name = "DrawGlyphRun";
    call.args = std::move(args);
    call.elements = GlyphRunOutline(run, CurrentState().ctm).Elements();
    call.state = CurrentState();
    call.text = run.text.toStdString();
    fCalls.push_back(std::move(call));
}

void RecordingGraphicsContext::Flush()
{
    GraphicsContext::Flush();
    Log("Flush", {});
}
