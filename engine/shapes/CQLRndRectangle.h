#pragma once

#include "engine/shapes/CQLRectangle.h"

struct LongRndRectInfo;

// The rectangle with rounded corners, type 11. Each corner is a quarter ellipse whose extents
// (twice its radii) fCornerSize holds: v vertical, h horizontal. Kind 1: circular corners that
// follow the shorter side; 2: circular corners of constant size; 3: elliptical corners.
class CQLRndRectangle : public CQLRectangle {
public:
    static constexpr int32_t kRndTypeId = 11;
    static constexpr int16_t kCornerHandle = 9;

    CQLRndRectangle();
    CQLRndRectangle(const CQLRndRectangle& other, bool unlinked = false);
    explicit CQLRndRectangle(const LongRndRectInfo& block);
    CQLRndRectangle(LStream* stream, int type);

    DBPoint* GetDatumVertex(int* kind) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void WriteData(LStream* stream) override;
    double GetArea() override;
    double GetPerimeter() override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void Map(MapAction* action) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;

    // The extents after a resize to the box size (height v, width h) from the shorter side
    // before; the corner handle being dragged keeps kind 1 from following the box.
    CoordPoint ApplyCornerRules(
        bool cornerHandle, CoordPoint boxSize, CoordPoint extents, float shorterBefore) const;
    // The unturned box: its height and width.
    CoordPoint UnturnedSize();
    // The corners turned back about the centre of corners 0 and 2, bounded.
    CoordRect UnturnedBox();

    int32_t fCornerKind = 1;
    int32_t fRndReserved32 = 0;
    uint8_t fRndReserved8 = 0;
    int16_t fRndReserved16 = 0;
    DBPoint fCornerSize;
};
