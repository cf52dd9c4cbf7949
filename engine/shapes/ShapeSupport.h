#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

class CQLShape;
struct DBPoint;

// How an outline is being built from one or more shapes.
struct BezierPathOptions {
    bool fContinuePath = false; // append to the current path: no BeginPath, no ClosePath
    bool fNewSubpath = false; // with fContinuePath: still MoveTo the first point
    bool fContainerFlag = false; // read only by the containers
    bool fReverse = false; // walk the points from the last to the first
    // State of the containers that build one path from several members.
    int32_t fSegmentIndex = 0;
    bool fHaveLastPoint = false;
    CoordPoint fLastPoint; // the last point appended
};

// One intersection point reported on request: the segment it lies on and the parameter t.
struct ExtraCalculationParams {
    int64_t fSegment = 0;
    float fT = 0;
};

// Where a click met a vertex handle.
struct HandleHitRecord {
    CQLShape* fShape = nullptr;
    DBPoint* fPoint = nullptr;
    long fIndex = -1;
};

// What a shape reports of the handle its EnumerateHandles stopped at.
struct EnumeratedHandle {
    int32_t fConstraint = 0;
    uint8_t fIsVertex = 0;
    int16_t fHandle = 0;
    CoordPoint fPoint;
    CoordPoint fOtherPoint;
    int16_t fSecondNumber = 0;
    double fValues[4] = {};
    // Box shapes: their four corners; a corner-size handle: its reference points.
    CoordPoint fCorners[4];
    uint8_t fCornerCount = 0;
};

// Offered each handle with its point type; answers true to stop at it.
using HandleCallback = bool (*)(const CoordPoint& point, int pointType, void* context, long extra);
