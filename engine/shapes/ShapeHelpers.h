#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/DDBPoint.h"

#include <vector>

class CGlobalsManager;
class CSurfaceManager;
class IS;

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
// The points, scaled for output, as a polyline into the current path.
void AddScaledPolyline(IS* is, const std::vector<CoordPoint>& points);

// The handles of a box given by its corners, top left first and clockwise: for each corner
// from the top right, the side midpoint before it (unless cornersOnly), then the corner with
// its point type (0 without types); the first the callback takes. Sides are odd handles.
bool EnumerateBoxHandles(const CoordPoint box[4], const int types[4], bool cornersOnly,
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra);
// The same for the corners of e.
bool EnumerateBoxHandles(const CoordRect& e, bool cornersOnly, HandleCallback callback,
    void* context, EnumeratedHandle* out, long extra);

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
