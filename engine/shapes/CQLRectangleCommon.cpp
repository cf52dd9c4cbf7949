/*
 * Keeps a box as four corner vertices and derives the rest from their current positions: the
 * centre, the bounds, the handles, and the results of mapping and turning. Corner() reads a
 * position through its vertex, and changes go back through SetCoordPoint. The stored extents are a
 * separate box, inflated for the pen, which RecalcExtents rebuilds from the corners; Rotate calls
 * it itself, while MapCorners leaves that to its caller.
 */
#include "engine/shapes/CQLRectangleCommon.h"

#include "engine/actions/MapAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/PenExtents.h"
#include "engine/shapes/ShapeHelpers.h"

#include <cmath>

CQLRectangleCommon::CQLRectangleCommon(const CQLRectangleCommon& other, bool unlinked)
    : CQLRectangularShape(other)
{
    for (int i = 0; i < 4; ++i)
        fCorners[i] = unlinked ? other.fCorners[i].CopyUnlinked() : other.fCorners[i];
}

CQLRectangleCommon::CQLRectangleCommon(LStream* stream, int type)
    : CQLRectangularShape(stream, type)
{
}

CQLRectangleCommon::CQLRectangleCommon(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLRectangularShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
}

CoordPoint CQLRectangleCommon::GetDatumCenter(int*)
{
    float v = 0, h = 0;
    for (int i = 0; i < 4; ++i) {
        v += Corner(i).v;
        h += Corner(i).h;
    }
    return CoordPoint(v / 4, h / 4);
}

CoordRect CQLRectangleCommon::ComputeExtents()
{
    CoordRect r = kEmptyBounds;
    for (int i = 0; i < 4; ++i)
        r.Union(Corner(i));
    return r;
}

void CQLRectangleCommon::RecalcExtents()
{
    LinkedPointModeSaver mode;
    const CoordRect box = ComputeExtents();
    CSurfaceManager* surface = GetSurfaceManager();
    CoordRect r;
    // Without a surface the pen is measured at a drawing scale of 1.
    InflateRectForPen(&r, fPenModel, box, surface ? surface->GetDrawingScale() : 1.0f);
    SetExtents(r);
}

bool CQLRectangleCommon::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    const CoordPoint box[4] = {Corner(0), Corner(1), Corner(2), Corner(3)};
    int types[4];
    for (int i = 0; i < 4; ++i)
        types[i] = fCorners[i].GetType();
    return EnumerateBoxHandles(box, types, false, callback, context, out, extra);
}

void CQLRectangleCommon::MapCorners(MapAction* action)
{
    // fmod gives 0 for -90, 0, 90 and so on, where the sides run along the axes and one box can
    // describe the shape.
    if (std::fmod(fAngle, 90.0f) != 0) {
        for (int k = 1; k <= 4; ++k) {
            CoordPoint p = Corner(k & 3);
            MapPointBetweenRectsSigned(p, action->fSrcRect, action->fDstRect);
            fCorners[k & 3].SetCoordPoint(p);
        }
        return;
    }
    CoordRect box = kEmptyBounds;
    for (DBPoint& corner : fCorners) {
        CoordPoint p = corner.GetCoordPoint();
        MapPointBetweenRects(p, action->fSrcRect, action->fDstRect);
        corner.SetCoordPoint(p);
        box.Union(p);
    }
    // Only at angle 0 does corner i belong at box corner i. At 90 the same assignment would undo
    // the turned corner order, so the mapped positions stand.
    if (fAngle == 0)
        for (int i = 0; i < 4; ++i)
            fCorners[i].SetCoordPoint(GetRectCorner(box, i));
}

void CQLRectangleCommon::Rotate(RotateAction* action)
{
    if (!action)
        return;
    // Only the corners turn here; fAngle is left as it is.
    for (DBPoint& corner : fCorners) {
        CoordPoint p;
        RotatePoint(p, corner.GetCoordPoint(), action->fSinCos, action->fRefLongPoint);
        corner.SetCoordPoint(p);
    }
    RecalcExtents();
}

CoordPoint CQLRectangleCommon::GetRotationCenter()
{
    return BoxCentre(ComputeExtents());
}
