#pragma once

#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/GroupNesting.h"
#include "engine/shapes/ResizeFeedbackRecords.h"
#include "engine/shapes/SketcherBlocks.h"

// Shapes bound into one object. The members stay entries of the layer's list (the group
// stands before its first member) and are not owned: the group's end frees only its array.
// While a file is read, the member slots hold stored identities until the reader resolves
// them.
class CQLGroupShape : public CQLShape {
public:
    static constexpr int32_t kTypeId = 51;

    CQLGroupShape();
    // The same members (not copies).
    CQLGroupShape(const CQLGroupShape& other);
    // A member count that is negative or does not fit in the rest of the stream throws -19.
    CQLGroupShape(LStream* stream, int type);
    CQLGroupShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLGroupShape() override = default;

    // Appends the shape and makes the group its owner.
    void AddShape(CQLShape* shape);
    // Removes member i, moving the later ones down; ignored out of range.
    void RemoveShapeAt(long i);
    // The datum carrier: the first entry after the group in the layer's list that lies in the
    // group and is not itself a container.
    CQLShape* FindDatumMember();

    void DetachSharedResources(SharedResourceMap* map) override;
    void ReattachSharedResources(SharedResourceMap* map) override;
    void PrepareForDelete(Layer* layer) override;
    void Offset(const CoordPoint& delta) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    PenModel GetPenModel() override;
    float GetPenOpacity() override;
    float GetPenWidth() override;
    DashStyle GetPenDash() override;
    int GetPenEndCap1() override;
    int GetPenEndCap2() override;
    float GetPenEndCap1Ratio() override;
    float GetPenEndCap2Ratio() override;
    int GetBorderPosition() override;
    FillModel GetFillModel() override;
    void SetFillModel(const FillModel& fill) override;
    void EnumerateFillModels(const FillModelCallback& callback) override;
    void SetFillOpacity(float opacity) override;
    float GetFillOpacity() override;
    void GetAttributes(ShapeAttributes* attributes) override;
    void SetAttributes(const ShapeAttributes& attributes, Layer* layer) override;
    bool IsContainer() override;
    long GetShapeCount() override;
    void SetShapeCount(long count) override;
    CQLShape* GetShape(long i) override;
    void SetShape(long i, CQLShape* shape) override;
    void RemoveShape(CQLShape* shape) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void WriteData(LStream* stream) override;
    bool SupportsAttribute(int kind) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void Rotate(RotateAction* action) override;
    // The centre of the extents for no members ((0, 0) without extents).
    CoordPoint GetRotationCenter() override;
    // Side midpoints and corners; only the corners when a meta-polygon is inside.
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;

    int64_t fReserved = 0;
    TDynamicArray<CQLShape*> fShapes;
};

// True for a meta-polygon (53), and for a group holding one at any depth.
bool ContainsMetaPolygon(CQLShape* shape);
// How deep the containers among shapes nest (see NestingDepth), counted past limit at most.
long ContainerNestingDepth(const std::vector<CQLShape*>& shapes, long limit = kMaxGroupNesting);
// The shape at the end of the owner links; null for null.
CQLShape* GetOutermostOwner(CQLShape* shape);
