/*
 * Supplies the do-nothing base behind the drawing interface, so that an implementation overrides
 * just the operations its target has. Most bodies are empty or give a fixed answer. The few with
 * logic lead through other virtual methods: DrawsLikeScreen asks IsScreen, and the three output
 * scalings ask GetOutputFactor, so overriding one of those two changes its dependants as well. The
 * line-repeat methods refuse, which sends callers back to drawing each line in full.
 */
#include "engine/imaging/IS.h"

IS::IS() = default;
IS::~IS() = default;

bool IS::DrawsEndMarks()
{
    return true;
}

void IS::BeginDrawing() { }
void IS::EndDrawing() { }
void IS::SaveState() { }
void IS::RestoreState() { }
void IS::SetShouldAntialias(bool) { }
void IS::SetAllowsAntialiasing(bool) { }
void IS::SetBlendMode(int) { }
void IS::BeginPath() { }
void IS::ClosePath() { }
void IS::StrokePath() { }
void IS::StrokeHairline() { }
void IS::MoveTo(float, float) { }
void IS::MoveTo(const GPoint&) { }
void IS::LineTo(float, float) { }
void IS::LineTo(const GPoint&) { }
void IS::AddArc(int, float, float, float, float, float) { }
void IS::AddEllipticalArc(int, float, float, float, float, float, float) { }
void IS::AddArc(const GPoint&, int, float, float, float) { }
void IS::AddArcRadians(int, float, float, float, float, float) { }
void IS::AddArcRadians(const GPoint&, int, float, float, float) { }
void IS::AddArcToPoint(float, float, float, float, float) { }
void IS::AddArcToPoint(const GPoint&, const GPoint&, float) { }
void IS::CurveTo(float, float, float, float, float, float) { }
void IS::CurveTo(const GPoint&, const GPoint&, const GPoint&) { }
void IS::AddRect(const GRect&) { }
void IS::AddEllipseInRect(const GRect&) { }
void IS::SetLineWidth(float) { }
void IS::SetLineDash(const double*, int, float) { }
void IS::Clip() { }
void IS::EOClip() { }
void IS::ClipToRect(const GRect&) { }

GRect IS::GetPathBoundingBox()
{
    return GRect {};
}

void IS::Rotate(float) { }
void IS::RotateRadians(float) { }
void IS::Translate(float, float) { }
void IS::Translate(const float*) { }
void IS::Scale(float, float) { }
void IS::Scale(const float*) { }
void IS::ConcatCTM(const AffineTransform&) { }

AffineTransform IS::GetCTM()
{
    return AffineTransform {};
}

void IS::Flush() { }

int IS::ReservedQuery1()
{
    return 0;
}

int IS::ReservedQuery2()
{
    return 0;
}

int IS::ReservedQuery3()
{
    return 0;
}

int IS::ReservedQuery4()
{
    return 1;
}

int IS::ReservedQuery5()
{
    return 1;
}

std::pair<int, int> IS::ReservedQuery6()
{
    return {1, 1};
}

int IS::ReservedQuery7()
{
    return 0;
}

int IS::ReservedQuery8()
{
    return 0;
}

void IS::ReservedOperation9() { }
void IS::ReservedOperation10() { }

int IS::ReservedQuery11()
{
    return 9;
}

void IS::ReservedOperation12() { }

void IS::SetAlpha(float) { }
void IS::SetFillColor(float, float, float, float) { }
void IS::SetStrokeColor(float, float, float, float) { }
void IS::FillRect(const CRect&) { }
void IS::SetLineCap(int) { }
void IS::SetLineJoin(int) { }
void IS::SetFillColorSpace(const ColorSpace&) { }
void IS::SetFillPattern(const Pattern&, const double*) { }
void IS::EOFillPath() { }
void IS::FillPath() { }

// Hands the coordinate back untouched, in keeping with GetPixelSnapping answering false below.
float IS::SnapCoordinate(float x)
{
    return x;
}

void IS::SetPixelSnapping(bool) { }

bool IS::GetPixelSnapping()
{
    return false;
}

void IS::SetTransform(const AffineTransform&, float) { }
void IS::ClearTransform() { }
void IS::ReplacePathWithStrokedPath() { }
void IS::DrawShading(const Shading&) { }
void IS::SetPatternPhase(const GSize&) { }
void IS::SetStrokeColorSpace(const ColorSpace&) { }
void IS::SetStrokePattern(const Pattern&, const double*) { }
void IS::DrawImage(const GRect&, const Image&) { }
void IS::DrawPath(int) { }

bool IS::IsScreen()
{
    return false;
}

// Follows IsScreen through the virtual call. An override can part the two, so that a target which
// is no screen still gets the pen widths ApplyPenModel works out for one.
bool IS::DrawsLikeScreen()
{
    return IsScreen();
}

bool IS::IsPrintOutput()
{
    return false;
}

// Multiplies in double and narrows once at the end. With an overridden factor of 1.5, a length of
// 3 becomes 4.5; with the default of 1 it is unchanged.
float IS::ScaleLengthForOutput(float length)
{
    return static_cast<float>(static_cast<double>(length) * GetOutputFactor());
}

CoordPoint IS::ScalePointForOutput(const CoordPoint& p)
{
    return ScalePoint(p, GetOutputFactor());
}

CoordRect IS::ScaleRectForOutput(const CoordRect& r)
{
    return ScaleRect(r, GetOutputFactor());
}

double IS::GetOutputFactor()
{
    return 1.0;
}

float IS::GetTransformFactor()
{
    return 1.0f;
}

// The empty mark has valid false, which tells an EndLineStroke that checks it to remember nothing.
LineStrokeMark IS::BeginLineStroke()
{
    return {};
}

void IS::EndLineStroke(const LineStroke&, const LineStrokeMark&) { }

// False promises that nothing was drawn, so the caller must still draw this line itself.
bool IS::StrokeLineAgain(const LineStroke&, const GPoint&, const GPoint&)
{
    return false;
}

// Takes no lines from the source, so there is nothing to put back and they all remain for the
// caller to draw.
void IS::StrokeLinesAgain(const LineStroke&, LineSource&) { }
