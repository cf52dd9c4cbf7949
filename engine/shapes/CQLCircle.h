#pragma once

#include "engine/shapes/CQLEllipse.h"

#include <cstdint>

struct AdvancedGenericSketcherBlock;
struct LongCircleInfo;
struct TypedResizeValueSet;

// A circle (type 20) by its method: 0 centre and radius (vertex 1 on the circle), 1 diameter
// (vertices 1 and 2), 2 three points (vertices 1 to 3). Both radii are equal and the angle is
// not drawn. Mapped without keeping proportions it becomes an ellipse in place: the same
// object, type 24, whose every operation is then the ellipse's. That is why it derives from
// CQLEllipse: the change is one of state, chosen by the type id, never of storage.
class CQLCircle : public CQLEllipse {
public:
    static constexpr int32_t kTypeId = 20;

    CQLCircle();
    // Method 1 writes the centre it computes back into the block.
    explicit CQLCircle(LongCircleInfo* block);
    // The parallel-circle preview: method 1 through the point and its reflection.
    CQLCircle(const AdvancedGenericSketcherBlock& head, const CoordPoint& centre, float radius,
        const CoordPoint& point);
    CQLCircle(const CQLCircle& other, bool detach = false);
    CQLCircle(LStream* stream, int type);
    CQLCircle(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLCircle() override;

    // Whether Map has turned it into an ellipse.
    bool IsEllipse() const { return fShapeType == CQLEllipse::kTypeId; }
    float GetRadius() const { return fRadii.h; }

    void SetRadii(const CoordPoint& radii) override;
    void SetRadii(float horizontal, float vertical) override;
    long GetNumShapePoints() override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    void RecalcExtents() override;
    CoordPoint GetTransformPoint(long i) override;
    double GetArea() override;
    double GetPerimeter() override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    void WriteData(LStream* stream) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    bool Flip(FlipAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    void Rotate(RotateAction* action) override;
    void Map(MapAction* action) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    // Methods 0 and 1: the typed point's x is the radius or the diameter.
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    CRect GetRotatedBounds(IS* is, float angle) override;

    // Fills up to capacity records (method 2: one per changed point); answers how many.
    int ApplyResizeValues(ResizeParams* records, int capacity, const TypedResizeValueSet& values);
    // The geometry after a drag of the handle by offset: false when nothing changes.
    bool ResizedGeometry(int handle, const CoordPoint& offset, CoordPoint* centre, float* radius,
        CoordPoint vertices[4]);

private:
    void ConvertToEllipse();
};
