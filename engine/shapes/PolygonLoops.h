#pragma once

#include "engine/geometry/CoordPoint.h"

#include <vector>

struct DBPoint;

using LoopPoints = std::vector<CoordPoint>;

// A closed outline oriented counter-clockwise and cut at every crossing of two of its edges
// into simple counter-clockwise loops. The vertices belong to the caller.
class PolygonLoops {
public:
    // Builds out from the input's vertices.
    static void Build(PolygonLoops& out, const PolygonLoops& input);

    std::vector<DBPoint*>& GetVertices() { return fVertices; }
    const std::vector<DBPoint*>& GetVertices() const { return fVertices; }
    std::vector<LoopPoints>& GetLoops() { return fLoops; }
    const std::vector<LoopPoints>& GetLoops() const { return fLoops; }

private:
    std::vector<DBPoint*> fVertices;
    std::vector<LoopPoints> fLoops;
};

// Counter-clockwise on the page (v growing downwards); a degenerate loop counts as clockwise.
bool IsCounterClockwise(const LoopPoints& points);
// The vertices' positions, linked ones where their linked points are.
LoopPoints CollectLoopPoints(const std::vector<DBPoint*>& vertices);
// Appends the loop, reversed when it runs clockwise.
void AddLoopCounterClockwise(PolygonLoops& record, const LoopPoints& loop);
