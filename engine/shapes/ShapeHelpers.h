#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/DDBPoint.h"

class CGlobalsManager;
class CSurfaceManager;

// The stream form of a vertex: its stored position (not its link's), type and flags.
DDBPoint ToVertexRecord(const DBPoint& vertex);
// A vertex from its stream form; of the flags only the datum bit survives.
DBPoint FromVertexRecord(const DDBPoint& record);

CoordPoint MidPoint(const CoordPoint& a, const CoordPoint& b);
CoordPoint BoxCentre(const CoordRect& r);
// The layer globals behind a surface manager, if it is a layer.
CGlobalsManager* GlobalsOf(CSurfaceManager* surface);
// A shape on no layer measures its tolerances at scale 1.
CSurfaceManager* SurfaceOrDefault(CSurfaceManager* surface);

// Puts the shape's object information back when it ends: CopyFrom moves it into the copy,
// and a vertex edit leaves the shape it was called on unchanged.
class KeepObjectInfo {
public:
    explicit KeepObjectInfo(CQLShape* shape);
    ~KeepObjectInfo();
    KeepObjectInfo(const KeepObjectInfo&) = delete;
    KeepObjectInfo& operator=(const KeepObjectInfo&) = delete;

private:
    CQLShape* fShape;
    ShapeObjectInfo fInfo;
};
