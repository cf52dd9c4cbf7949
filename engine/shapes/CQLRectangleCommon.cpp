#include "engine/shapes/CQLRectangleCommon.h"

#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/PenExtents.h"
#include "engine/shapes/ShapeHelpers.h"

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
    InflateRectForPen(&r, fPenModel, box, surface ? surface->GetDrawingScale() : 1.0f);
    SetExtents(r);
}

bool CQLRectangleCommon::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    for (int k = 1; k <= 4; ++k) {
        const int corner = k & 3;
        const CoordPoint mid = MidPoint(Corner(k - 1), Corner(corner));
        const CoordPoint at = Corner(corner);
        int handle = 0;
        CoordPoint p;
        if (callback(mid, 0, context, extra)) {
            handle = 2 * k - 1;
            p = mid;
        } else if (callback(at, fCorners[corner].GetType(), context, extra)) {
            handle = 2 * k;
            p = at;
        } else {
            continue;
        }
        if (out) {
            out->fHandle = int16_t(handle);
            out->fIsVertex = handle % 2 == 0 ? 1 : 0;
            out->fPoint = p;
            out->fSecondNumber = int16_t(handle == 8 ? 3 : handle + 3);
            for (int i = 0; i < 4; ++i)
                out->fCorners[i] = Corner(i);
            out->fCornerCount = 4;
        }
        return true;
    }
    return false;
}

void CQLRectangleCommon::Rotate(RotateAction* action)
{
    if (!action)
        return;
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
