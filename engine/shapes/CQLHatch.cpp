/*
 * Draws pairs of points as separate strokes gathered in one path, so the pen is applied once for
 * the whole hatch, and clones the shape with its points passed through the duplicate action.
 */
#include "engine/shapes/CQLHatch.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/ShapeHelpers.h"

#include <cmath>

CQLHatch::CQLHatch()
    : CQLPolygonShape(kHatchTypeId, 0)
{
}

CQLHatch::CQLHatch(LStream* stream, int type)
    : CQLPolygonShape(stream, type)
{
}

void CQLHatch::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = fPenModel;
    const float s = is->GetScale();
    is->BeginDrawing();
    is->BeginPath();
    const long n = GetNumShapePoints();
    // Testing the second index of the pair keeps both reads in range: 5 points give strokes 0-1
    // and 2-3.
    for (long k = 0; 2 * k + 1 < n; ++k) {
        const CoordPoint a = GetScaledShapePoint(2 * k, is);
        const CoordPoint b = GetScaledShapePoint(2 * k + 1, is);
        // A stroke whose ends round to the same scaled position is left out of the path.
        if (std::lround(a.v * s) == std::lround(b.v * s)
            && std::lround(a.h * s) == std::lround(b.h * s))
            continue;
        is->MoveTo(a.h, a.v);
        is->LineTo(b.h, b.v);
    }
    is->ClosePath();
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    ApplyPenModel(is, &pen, 1, GlobalsOf(GetSurfaceManager()), outline, false);
    is->EndDrawing();
}

CQLShape* CQLHatch::Clone(DuplicateAction* action)
{
    auto* copy = new CQLHatch(*this);
    ClonePointsInto(copy, action);
    return copy;
}
