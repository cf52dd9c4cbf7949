/*
 * Helpers shared by the shapes: converting vertices to and from their stream form, finding
 * centres, choosing a surface, and offering the handles of a box to a callback.
 */
#include "engine/shapes/ShapeHelpers.h"

#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"

#include <algorithm>

DDBPoint ToVertexRecord(const DBPoint& vertex)
{
    DDBPoint record;
    const CoordPoint p = vertex.GetStoredPoint();
    record.fPoint = DCoordPoint {p.v, p.h, 0};
    record.fType = vertex.GetType();
    record.fFlags = vertex.GetFlags();
    return record;
}

DBPoint FromVertexRecord(const DDBPoint& record)
{
    // The third coordinate is dropped and the doubles are narrowed to float.
    return DBPoint(CoordPoint(float(record.fPoint.v), float(record.fPoint.h)), record.fType,
        char(record.fFlags));
}

CoordPoint MidPoint(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint((a.v + b.v) * 0.5f, (a.h + b.h) * 0.5f);
}

CoordPoint BoxCentre(const CoordRect& r)
{
    return CoordPoint((r.top + r.bottom) * 0.5f, (r.left + r.right) * 0.5f);
}

CGlobalsManager* GlobalsOf(CSurfaceManager* surface)
{
    return surface ? surface->AsGlobalsManager() : nullptr;
}

CSurfaceManager* SurfaceOrDefault(CSurfaceManager* surface)
{
    // One instance is shared by all callers without a surface and lives until the program ends, so
    // no caller may delete it.
    static CSurfaceManager plain;
    return surface ? surface : &plain;
}

// The shape must not be null and must outlive this object, whose destructor writes to it.
KeepObjectInfo::KeepObjectInfo(CQLShape* shape)
    : fShape(shape)
    , fInfo(shape->GetObjectInfo())
{
}

KeepObjectInfo::~KeepObjectInfo()
{
    fShape->SetObjectInfo(fInfo);
}

void AddScaledPolyline(IS* is, const std::vector<CoordPoint>& points)
{
    // The first point starts a new subpath and the rest extend it. Beginning and stroking the path
    // is left to the caller, and the polyline is not closed.
    for (size_t i = 0; i < points.size(); ++i) {
        const CoordPoint p = is->ScalePointForOutput(points[i]);
        if (i == 0)
            is->MoveTo(p.h, p.v);
        else
            is->LineTo(p.h, p.v);
    }
}

bool EnumerateBoxHandles(const CoordPoint box[4], const int types[4], bool cornersOnly,
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    for (int k = 1; k <= 4; ++k) {
        // The corners are visited as 1, 2, 3, 0. For k = 1 the top side is handle 1 and the top
        // right corner handle 2; for k = 4 the left side is 7 and the top left corner 8.
        const int corner = k & 3;
        const CoordPoint mid = MidPoint(box[k - 1], box[corner]);
        int handle = 0;
        CoordPoint p;
        // The midpoint is offered first, so it wins when the callback would take both.
        if (!cornersOnly && callback(mid, 0, context, extra)) {
            handle = 2 * k - 1;
            p = mid;
        } else if (callback(box[corner], types ? types[corner] : 0, context, extra)) {
            handle = 2 * k;
            p = box[corner];
        } else {
            continue;
        }
        // The record is filled on a hit and otherwise left untouched; a null one just tells
        // whether there was a hit.
        if (out) {
            out->fHandle = int16_t(handle);
            out->fIsVertex = handle % 2 == 0 ? 1 : 0;
            out->fPoint = p;
            out->fSecondNumber = int16_t(handle == 8 ? 3 : handle + 3);
            std::copy(box, box + 4, out->fCorners);
            out->fCornerCount = 4;
        }
        return true;
    }
    return false;
}

bool EnumerateBoxHandles(const CoordRect& e, bool cornersOnly, HandleCallback callback,
    void* context, EnumeratedHandle* out, long extra)
{
    // Listed from the top left clockwise, the order on which the handle numbers depend.
    const CoordPoint box[4] = {CoordPoint(e.top, e.left), CoordPoint(e.top, e.right),
        CoordPoint(e.bottom, e.right), CoordPoint(e.bottom, e.left)};
    return EnumerateBoxHandles(box, nullptr, cornersOnly, callback, context, out, extra);
}
