#pragma once

#include "engine/shapes/CQLEllipticalShape.h"

#include <cstdint>

struct LongEllipSketchBlock;

// An ellipse (type 24): the centre (vertex 0), the radii and the shape angle. Vertices 1 to 4
// are its axis points (top, right, bottom, left, turned by the angle), a cache kept by
// UpdateAxisPoints. Method 0 resizes symmetrically about the centre.
class CQLEllipse : public CQLEllipticalShape {
public:
    static constexpr int32_t kTypeId = 24;

    CQLEllipse();
    // Detached: the centre becomes a plain point.
    CQLEllipse(const CQLEllipse& other, bool detach = false);
    // Inscribed in the block's extent, with its type, method, pen, fill and pen style.
    explicit CQLEllipse(const LongEllipSketchBlock& block);
    CQLEllipse(LStream* stream, int type);
    CQLEllipse(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLEllipse() override;

    void SetRadii(const CoordPoint& radii) override;
    void SetRadii(float horizontal, float vertical) override;
    void UpdateAxisPoints();

    long GetNumShapePoints() override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    void RecalcExtents() override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    void WriteData(LStream* stream) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    CoordPoint GetRotationCenter() override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    bool Flip(FlipAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    void Rotate(RotateAction* action) override;
    void Map(MapAction* action) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    // The typed point carries the width (x) and the height (y).
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;

    // The unrotated box after a drag of the handle (1 to 8) by offset.
    CoordRect ResizedBox(int handle, const CoordPoint& offset, bool proportional);

    double fSpareDouble = 0;
    uint8_t fSpareByte = 0;
    int16_t fSpareShort = 0;
    int32_t fSpareLong = 0;

protected:
    struct BareTag { };
    // The elliptical parts alone, for the circle.
    explicit CQLEllipse(BareTag);
    CQLEllipse(const CQLEllipticalShape& other, bool detach, BareTag);
    CQLEllipse(LStream* stream, int type, BareTag);
    CQLEllipse(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount, BareTag);
};
