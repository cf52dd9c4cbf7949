/*
 * Draws a temporary two-point line: the constructor copies the ends and pen out of the sketch
 * block, and Redraw strokes the line, then adds the end marks.
 */
#include "engine/dimensions/CQLMeasureShape.h"

#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"

namespace {
constexpr int kAnchorPointType = 129;
constexpr float kMeasureOutwardLength = 12;
} // namespace

CQLMeasureShape::CQLMeasureShape(const LongLineSkPBlock* block)
{
    // Set ahead of the null check, so these fields hold zeros even when no block is given.
    fFlags = 0;
    fLength = 0;
    fDimStr = nullptr;
    fReserved = 0;
    if (!block)
        return;
    fAngleStep = block->fAngleStep;
    fExtent = block->fExtent;
    fPoints[0] = DBPoint(block->fStart, kAnchorPointType, 0);
    fPoints[1] = DBPoint(block->fEnd, kAnchorPointType, 0);
    fPenModel = block->fPenModel;
}

CQLMeasureShape::~CQLMeasureShape() = default;

void CQLMeasureShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = fPenModel;
    const int code1 = pen.GetEndCap1();
    const int code2 = pen.GetEndCap2();
    // Scaled once for this drawing target; the stroke and both end marks share the same pair.
    const CoordPoint a = GetScaledShapePoint(0, is);
    const CoordPoint b = GetScaledShapePoint(1, is);
    is->BeginDrawing();
    is->BeginPath();
    is->MoveTo(GPoint {a.h, a.v});
    is->LineTo(GPoint {b.h, b.v});
    ApplyPenModel(is, &pen, GetPenStyle(), GlobalsOf(GetSurfaceManager()), false, false);
    is->EndDrawing();
    // Code 0 means no mark. The ends are tested separately, so codes 0 and 5 draw only the second
    // mark.
    if (code1 != 0)
        DrawLineEnd(a, b, code1, kFirstEnd, pen, false, 1.0f, kMeasureOutwardLength, false, is,
            this, params);
    if (code2 != 0)
        DrawLineEnd(a, b, code2, kSecondEnd, pen, false, 1.0f, kMeasureOutwardLength, false, is,
            this, params);
}
