#pragma once

#include "engine/shapes/CQLProtoArcShape.h"

#include <cstdint>

struct LongArcSketcherBlock;
struct ResizeFeedbackParamsProtoArc;
struct TypedResizeValueSet;

// The class of every arc in a drawing (types 21, 22 and 23), with its editing by handles:
// 1 the centre (not for type 23), 2 the start point, 3 the end point (angle handles), 4 the
// middle point (radius handle).
class CQLEArcShape : public CQLProtoArcShape {
public:
    CQLEArcShape();
    // Detached: the copy's vertices are plain points.
    CQLEArcShape(const CQLEArcShape& other, bool detach = false);
    explicit CQLEArcShape(const LongArcSketcherBlock& block);
    CQLEArcShape(LStream* stream, int type);
    CQLEArcShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLEArcShape() override;

    void SetRadii(const CoordPoint& radii) override;
    void SetRadii(float horizontal, float vertical) override;
    // Type 22, method 3.
    void InitAsEllipticalArc();

    void WriteData(LStream* stream) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    void SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    void Map(MapAction* action) override;
    CQLShape* Clone(DuplicateAction* action) override;

    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    // The typed point carries the first two values (type 21: start and end angle).
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    // Fills up to capacity records, one per changed value; answers how many.
    int ApplyResizeValues(ResizeParams* records, int capacity, const TypedResizeValueSet& values);
    // One step of an angle-handle drag: the dragged point goes to point (snapped), the ends
    // exchange when it passes the other end; the new bearings and the sweep come back.
    void DragAngleHandle(ResizeFeedbackParamsProtoArc& record, CoordPoint point, float* start,
        float* end, float* sweep);

    uint8_t fArcReserved[8] = {};

private:
    // The bearing of a point seen from the centre, on the ellipse for type 22.
    float BearingOf(const CoordPoint& p);
    void SetUpAngleDrag(ResizeFeedbackParamsProtoArc& record, int handle);
};
