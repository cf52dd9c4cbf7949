#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/GridSnap.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"

#include <cstdint>

class CQLShape;
class IS;

// The head of every tool's sketch record.
struct GenericSketcherBlock {
    int32_t fID = 0; // the kind of sketch; the shape type to make
    int32_t fMethod = 0; // the tool's construction method
    uint64_t fModifierKey = 0; // modifier flags of the initial event, then of the last step
};

// The head of the creation tools' records: what the new shape will be drawn with.
struct AdvancedGenericSketcherBlock : GenericSketcherBlock {
    PenModel fPenModel;
    FillModel fFillModel;
    CoordRect fExtent; // in active-layer coordinates
    int32_t fPenShape = 0; // pen style; the tool sets it
};

// The line tools' record.
struct LongLineSkPBlock : AdvancedGenericSketcherBlock {
    CoordPoint fStart;
    CoordPoint fEnd;
    int16_t fLineFlag = 0; // set by the line tool; lines do not read it
    int16_t fAngleStep = 0; // degrees, 0 for none; kept by the line
};

// What a shape reports instead of drawing its resize feedback. Each shape tells what it
// puts here: a line its two new ends, a box its width and height, and so on.
struct ResizeFeedbackReport {
    int32_t fKind = 0;
    const CoordPoint* fPoints = nullptr;
    uint32_t fPointCount = 0;
    double fValues[6] = {};
    uint32_t fValueCount = 0;
};
using ResizeFeedbackCallback = void (*)(void* userData, const ResizeFeedbackReport& report);

// The resize tool's feedback record, handed to a shape's DrawResizeFeedback for every drag
// step of one of its handles.
struct ResizeFeedbackParams {
    virtual ~ResizeFeedbackParams() = default;

    CQLShape* fShape = nullptr; // the shape whose handle is dragged
    int16_t fHandle = -1; // -1 none
    CoordPoint fOffset; // the drag vector
    uint8_t fConstrain = 0; // the axis modifier was held
    uint8_t fCrop = 0; // a bitmap crops while the constrain flag is set too
    int16_t fAngleSnapDivisions = 0;
    uint8_t fOption = 0; // Option is held
    uint8_t fSnap = 0; // set: fGrid applies (Command is up)
    SnapGrid fGrid; // as in the resize record
    IS* fImagingSystem = nullptr;
    int16_t fCallbackMode = 0; // 1: report through fCallback instead of drawing
    ResizeFeedbackCallback fCallback = nullptr;
    void* fUserData = nullptr;
    uint8_t fDrawn = 0; // set by the shapes once they drew
    const CoordPoint* fLocation = nullptr; // where the sizes are shown

    bool ReportsThroughCallback() const { return fCallbackMode == 1 && fCallback; }
    // Through the callback: the shape kind with the points of its new outline, or with the
    // width and height of its new box.
    void ReportPoints(int32_t kind, const CoordPoint* points, uint32_t count) const
    {
        ResizeFeedbackReport report;
        report.fKind = kind;
        report.fPoints = points;
        report.fPointCount = count;
        fCallback(fUserData, report);
    }
    void ReportSize(int32_t kind, double width, double height) const
    {
        ResizeFeedbackReport report;
        report.fKind = kind;
        report.fValues[0] = width;
        report.fValues[1] = height;
        report.fValueCount = 2;
        fCallback(fUserData, report);
    }
};

// The rectangle tool's record (also the circle tool's): fID 9 centred, 10 from a corner.
struct LongEllipSketchBlock : AdvancedGenericSketcherBlock {
    CoordPoint fAnchor; // the mouse-down point
    CoordPoint fNext; // the latest mouse point
    uint8_t fCircleFlag = 0; // read by the circle tool only
};

// The rounded-rectangle tool's record.
struct LongRndRectInfo : AdvancedGenericSketcherBlock {
    CoordPoint fPoints[2]; // the mouse-down point and the latest mouse point
    float fCornerWidth = 0; // twice the horizontal corner radius
    float fCornerHeight = 0; // twice the vertical corner radius
    int32_t fCornerType = 0; // 1, 2 or 3
    uint8_t fConstrained = 0; // Shift held
};

// The Bezier, spline and polygon tools' record.
struct LongBezSketchParamBlock : AdvancedGenericSketcherBlock {
    LongBezSketchParamBlock() = default;
    // The array sized to count, points 0 to 2 from p0 to p2 and point 3 from p3 when the count
    // exceeds 3.
    LongBezSketchParamBlock(int32_t shapeType, uint64_t count, uint8_t closed, const CoordPoint& p0,
        const CoordPoint& p1, const CoordPoint& p2, const CoordPoint& p3)
        : fClosed(closed)
    {
        fID = shapeType;
        fPoints.SetCount(count);
        const CoordPoint given[4] = {p0, p1, p2, p3};
        for (uint64_t i = 0; i < count && i < 4; ++i)
            fPoints[i] = given[i];
    }

    void AddSegmentSlots() { fPoints.SetCount(fPoints.GetCount() + 3); }
    void RemoveLastSegment()
    {
        if (fPoints.GetCount() >= 3)
            fPoints.SetCount(fPoints.GetCount() - 3);
    }
    bool HasSeveralSegments() const { return fPoints.GetCount() > 6; }
    void SetLastSegmentToPoint(const CoordPoint& p)
    {
        const uint64_t n = fPoints.GetCount();
        for (uint64_t i = n >= 3 ? n - 3 : 0; i < n; ++i)
            fPoints[i] = p;
    }

    int16_t fMousePhase = 0; // 1 button down, 2 button up
    uint8_t fClosed = 0;
    TDynamicArray<CoordPoint> fPoints;
};

// The polyline, freehand and regular polygon tools' record.
struct PolySketchBlock : AdvancedGenericSketcherBlock {
    uint8_t fClosed = 0;
    TDynamicArray<CoordPoint> fVertices; // element 0 is the start vertex
    CoordPoint fCurrent; // the rubber-band end
};

// The picked edge of an extruding parallel-line sketch.
struct ParallelExtrusionData {
    uint8_t fExtrude = 0; // 1 for an extrusion sketch
    uint8_t fSideTwoUsable = 0;
    uint8_t fSideOneUsable = 0;
    uint8_t fChosenSide = 0; // 1 side one, 0 side two
    float fSideTwoWindow[2] = {0, 360}; // centre angle and half-width, degrees
    float fSideOneWindow[2] = {0, 360};
    float fEdgeAngle = 0;
    CoordPoint fEdgeStart;
    CoordPoint fEdgeEnd;
    int64_t fEdgeIndex = 0; // the edge ends at this vertex
    CoordPoint fStripStartA;
    CoordPoint fStripStartB;
    CQLShape* fPickedShape = nullptr;
};

// The parallel-line and wall tool's record: the centre line sketched so far and the band.
struct ParallelLineSketchBlock : AdvancedGenericSketcherBlock {
    ParallelLineSketchBlock() = default;
    ParallelLineSketchBlock(const ParallelLineSketchBlock&) = delete;
    ParallelLineSketchBlock& operator=(const ParallelLineSketchBlock&) = delete;
    ~ParallelLineSketchBlock() { DeleteTemporaryShapes(); }

    void DeleteTemporaryShapes();

    uint8_t fClosed = 0; // the wall closes back to its first point
    int64_t fCurrentIndex = 1; // the rubber-band point; the ones before it are fixed
    ParallelAttr fParallelAttr;
    ParallelExtrusionData fExtrusion;
    CQLShape* fFirstTemporary = nullptr; // feedback shapes owned by the block
    CQLShape* fSecondTemporary = nullptr;
    TDynamicArray<CoordPoint> fFirstEdge; // two points per segment
    TDynamicArray<CoordPoint> fSecondEdge;
    TDynamicArray<CoordPoint> fCentreLine; // point 0 the start, then one point per click
};
