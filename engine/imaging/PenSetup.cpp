/*
 * Turns pen and fill models into settings and paint calls on an imaging system, working on the
 * path already current there. The entry points share helpers for width, cap, join and dashes, and
 * resolve patterns through the list of a globals manager. ApplyPenModel leaves its settings in
 * force, so its caller must save and restore around it; the two functions that fill bracket the
 * state themselves. The installed shape lookup is the one piece of shared state, and it must be in
 * place before shapes can supply globals.
 */
#include "engine/imaging/PenSetup.h"

#include <utility>

#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kMaxDashLengths = 11;

ShapeSurfaceManagerLookup gShapeSurfaceManager = nullptr;

CGlobalsManager* ShapeGlobals(const CQLShape* shape)
{
    // Null is an ordinary answer here: the helpers then use no pattern list, leave the width
    // unzoomed and take a unit conversion of 1.
    if (!shape || !gShapeSurfaceManager)
        return nullptr;
    CSurfaceManager* surface = gShapeSurfaceManager(shape);
    return surface ? surface->AsGlobalsManager() : nullptr;
}

TDynamicArray<CGenericPattern*>* PatternList(CGlobalsManager* globals)
{
    return globals ? globals->GetPatternList() : nullptr;
}

// Converts without the undefined behaviour of casting a value out of range: 40000 gives 32767,
// -40000 gives -32768, and NaN, the one value unequal to itself, gives 0.
short SaturatedShort(double x)
{
    if (!(x == x))
        return 0;
    if (x >= double(std::numeric_limits<short>::max()))
        return std::numeric_limits<short>::max();
    if (x <= double(std::numeric_limits<short>::min()))
        return std::numeric_limits<short>::min();
    return short(x);
}

// Keeps a SaveState / RestoreState pair balanced when a pattern lookup throws.
class StateBracket {
public:
    explicit StateBracket(IS* is)
        : fIS(is)
    {
        fIS->SaveState();
    }
    ~StateBracket() { fIS->RestoreState(); }
    StateBracket(const StateBracket&) = delete;
    StateBracket& operator=(const StateBracket&) = delete;

private:
    IS* fIS;
};

void SetCap(IS* is, const PenModel* pen, int penStyle, bool squareCaps)
{
    int cap = 0;
    if (penStyle == 1)
        cap = 0;
    else if (pen->IsDashed())
        cap = 0;
    else if (penStyle == 2)
        cap = 1;
    else if (penStyle == 3)
        cap = 2;
    // Comes last so that it overrides both the pen style and the dash rule: a dashed pen with
    // squareCaps gets cap 2.
    if (squareCaps)
        cap = 2;
    is->SetLineCap(cap);
}

// Style 1 is tested before the dashes, so a dashed pen of style 1 keeps join 2, while a dashed pen
// of style 2 gets 0 rather than 1.
void SetJoin(IS* is, const PenModel* pen, int penStyle)
{
    int join = 0;
    if (penStyle == 1)
        join = 2;
    else if (pen->IsDashed())
        join = 0;
    else if (penStyle == 2)
        join = 1;
    is->SetLineJoin(join);
}

void SetDashes(IS* is, const PenModel* pen, CGlobalsManager* globals)
{
    // Leaves the dash already set on the imaging system as it is; it isn't cleared here.
    if (globals && globals->GetHideLineStyles())
        return;
    // The first entry is the count and the lengths follow from seg[1]. Fewer than two lengths give
    // a solid line, and the count is capped to fit the local array.
    int n = pen->fDash.seg[0];
    if (n < 2) {
        is->SetLineDash(nullptr, 0, 0);
        return;
    }
    if (n > kMaxDashLengths)
        n = kMaxDashLengths;
    double lengths[kMaxDashLengths];
    // Dashes follow the zoom on a screen and the output factor elsewhere: a length of 4 becomes 8
    // at zoom 2, or 6 at an output factor of 1.5.
    const bool screen = is->IsScreen();
    const float zoom = screen ? is->GetZoom() : 1.0f;
    for (int i = 0; i < n; ++i) {
        const float length = pen->fDash.seg[i + 1];
        lengths[i] = screen ? double(length * zoom) : double(is->ScaleLengthForOutput(length));
    }
    is->SetLineDash(lengths, n, 0);
}

// The pen width before the kind of output is taken into account.
float ZoomedWidth(IS* is, const PenModel* pen, CGlobalsManager* globals)
{
    float w = pen->GetWidth();
    if (globals && globals->GetZoomLineWeights())
        w *= is->GetZoom();
    return w;
}

float UnitConversion(CGlobalsManager* globals)
{
    return globals ? float(globals->GetUnitConversion(0)) : 1.0f;
}

void StrokeInGreyMode(IS* is, const PenModel* pen)
{
    // Half of the pen's own width, with no zoom or unit conversion. This width and the disabled
    // antialiasing stay set after the stroke.
    is->SetLineWidth(pen->GetWidth() * 0.5f);
    is->SetShouldAntialias(false);
    if (CGenericPattern* grey = GetGreyModePattern())
        grey->DrawFillPattern(is, CQVector {}, true, false, nullptr, nullptr);
    is->StrokePath();
}

// The pattern a pen strokes with, or null.
CGenericPattern* PenPattern(const PenModel* pen, CGlobalsManager* globals)
{
    // Wraps the pen's index in a fill model of the pattern kind, so that pens and fills share one
    // resolver.
    const FillModel fill(2, pen->fFillIndex, 1.0f, 1.0f);
    CGenericPattern* pattern = nullptr;
    ResolveFillModel(PatternList(globals), &fill, nullptr, &pattern);
    return pattern;
}

} // namespace

ShapeSurfaceManagerLookup SetShapeSurfaceManagerLookup(ShapeSurfaceManagerLookup lookup)
{
    return std::exchange(gShapeSurfaceManager, lookup);
}

short GetDevicePenWidth(const PenModel* pen, CGlobalsManager* globals, CSurfaceManager* surface)
{
    const float w = pen->GetWidth();
    short width;
    // Rounds to nearest when zoomed but truncates otherwise: width 1.5 at zoom 3 gives 4.5 + 0.5 =
    // 5, while an unzoomed 2.7 gives 2.
    if (globals && globals->GetZoomLineWeights() && surface)
        width = SaturatedShort(std::trunc(w * surface->GetZoom() + 0.5f));
    else
        width = SaturatedShort(std::trunc(w));
    // Catches zero and negative widths too, so a thin pen never vanishes.
    return width < 2 ? 1 : width;
}

short ScaleLengthForSurface(short length, CGlobalsManager* globals, CSurfaceManager* surface)
{
    if (globals && globals->GetZoomLineWeights() && surface)
        return SaturatedShort(std::trunc(length * surface->GetScale() + 0.5f));
    return length;
}

void ApplyPenModel(IS* is, const PenModel* pen, int penStyle, CGlobalsManager* globals,
    bool outlineMode, bool squareCaps)
{
    if (!is || !pen)
        return;
    // A pen without a fill type draws nothing, except in outline mode, where its path still shows
    // as a grey stroke.
    if (pen->fFillType == 0) {
        if (outlineMode)
            StrokeInGreyMode(is, pen);
        return;
    }
    float w = ZoomedWidth(is, pen, globals);
    // Only screen-like drawing gets this extra factor: the transform's when a pen mode is set,
    // else the unit conversion.
    if (is->DrawsLikeScreen())
        w *= is->GetPenMode() ? is->GetTransformFactor() : UnitConversion(globals);

    is->SetAlpha(pen->fOpacity);
    SetCap(is, pen, penStyle, squareCaps);
    is->SetLineWidth(w);
    SetJoin(is, pen, penStyle);
    SetDashes(is, pen, globals);

    // Outline mode overrides the pen's own kind. StrokeInGreyMode then replaces the width set
    // above, while the cap, join and dashes stay in force.
    const int kind = outlineMode ? 2 : pen->fFillType;
    if (kind == 1) {
        is->SetStrokeColor(pen->fRed, pen->fGreen, pen->fBlue, 1.0f);
        is->StrokePath();
    } else if (kind != 2) {
        is->StrokePath();
    } else if (outlineMode) {
        StrokeInGreyMode(is, pen);
    } else {
        CGenericPattern* pattern = PenPattern(pen, globals);
        // With no pattern found, nothing is stroked, rather than stroking in whatever colour was
        // left set.
        if (!pattern)
            return;
        pattern->DrawFillPattern(is, CQVector {}, true, false, nullptr, nullptr);
        is->StrokePath();
    }
}

void ApplyFillModel(IS* is, const FillModel* fill, CQLShape* shape, CGlobalsManager* globals,
    const CQTransform* extra, bool evenOdd)
{
    if (!is || !fill)
        return;
    StateBracket bracket(is);
    is->SetAlpha(fill->fOpacity);
    const FillModel copy(*fill);
    RGBAColor colour {};
    CGenericPattern* pattern = nullptr;
    TDynamicArray<CGenericPattern*>* patterns = PatternList(shape ? ShapeGlobals(shape) : globals);
    switch (ResolveFillModel(patterns, &copy, &colour, &pattern)) {
    case 1:
        // The colour goes in opaque because SetAlpha already carries the opacity; putting it in
        // both places would apply it twice.
        is->SetFillColor(colour.red, colour.green, colour.blue, 1.0f);
        if (evenOdd)
            is->EOFillPath();
        else
            is->FillPath();
        break;
    case 2:
        if (pattern)
            pattern->DrawFillPattern(is, CQVector {}, false, evenOdd, shape, extra);
        break;
    default:
        break;
    }
}

// Prepares the stroke first but holds it back, since painting a path uses it up: fill and stroke
// have to go out together in one DrawPath. The flag stroke records whether the pen turned out to
// have something to draw with, and the fill's kind then picks the paint call.
void ApplyPenModelToPath(
    IS* is, const FillModel* fill, const PenModel* pen, int penStyle, CQLShape* shape)
{
    if (!is || !pen)
        return;
    CGlobalsManager* globals = ShapeGlobals(shape);
    StateBracket bracket(is);
    is->SetAlpha(pen->fOpacity);

    bool stroke = false;
    if (pen->fFillType != 0) {
        float w = ZoomedWidth(is, pen, globals);
        // Pen mode is tested first here, so the transform factor applies even where the drawing
        // isn't screen-like, unlike in ApplyPenModel.
        if (is->GetPenMode())
            w *= is->GetTransformFactor();
        else if (is->DrawsLikeScreen())
            w *= UnitConversion(globals);
        SetCap(is, pen, penStyle, false);
        is->SetLineWidth(w);
        SetJoin(is, pen, penStyle);
        SetDashes(is, pen, globals);
        if (pen->fFillType == 1) {
            is->SetStrokeColor(pen->fRed, pen->fGreen, pen->fBlue, 1.0f);
            stroke = true;
        } else if (CGenericPattern* pattern = PenPattern(pen, globals)) {
            pattern->DrawFillPattern(is, CQVector {}, true, false, shape, nullptr);
            stroke = true;
        }
    }

    RGBAColor colour {};
    CGenericPattern* pattern = nullptr;
    switch (ResolveFillModel(PatternList(globals), fill, &colour, &pattern)) {
    case 1:
        is->SetFillColor(colour.red, colour.green, colour.blue, 1.0f);
        if (stroke)
            is->DrawPath(4);
        else
            is->EOFillPath();
        break;
    case 2:
        if (pattern) {
            const uint32_t id = pattern->GetID();
            // Just these two kinds of pattern are told the shape; the others get null.
            const bool placed = id == kPixelPatternID || id == kGradientPatternID;
            pattern->DrawFillPattern(
                is, CQVector {}, false, true, placed ? shape : nullptr, nullptr);
        }
        if (stroke)
            is->DrawPath(4);
        break;
    default:
        // No fill was resolved, so the path is stroked alone, or left unpainted when the pen has
        // nothing either.
        if (stroke)
            is->StrokePath();
        break;
    }
}

void DrawImagePatternCallback(void* info, GraphicsContext& context)
{
    const auto* record = static_cast<const ImagePatternInfo*>(info);
    if (!record)
        return;
    const Image& image = record->image;
    context.DrawImage(GRect {0, 0, double(image.GetWidth()), double(image.GetHeight())}, image);
}

void ReleaseImagePatternCallback(void* info)
{
    // The record must have come from new as an ImagePatternInfo, since this callback ends its
    // life; null is harmless to delete.
    delete static_cast<ImagePatternInfo*>(info);
}
