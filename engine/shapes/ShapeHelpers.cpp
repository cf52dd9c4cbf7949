#include "engine/shapes/ShapeHelpers.h"

#include "engine/imaging/CGlobalsManager.h"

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
    static CSurfaceManager plain;
    return surface ? surface : &plain;
}

KeepObjectInfo::KeepObjectInfo(CQLShape* shape)
    : fShape(shape)
    , fInfo(shape->GetObjectInfo())
{
}

KeepObjectInfo::~KeepObjectInfo()
{
    fShape->SetObjectInfo(fInfo);
}
