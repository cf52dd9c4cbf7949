#pragma once

#include "engine/geometry/CRect.h"
#include "engine/shapes/CQLRectangleCommon.h"

class BitmapListElem;
class ShapeLayer;

// A raster image of the document's bitmap list shown in a four-cornered box that can be
// moved, turned, mirrored, resized and cropped. The pixels live once in the list; the shape
// holds the id and the shared element, whose use count counts the shapes holding it.
class CQLBitmap : public CQLRectangleCommon {
public:
    static constexpr int32_t kTypeId = 48;
    // Mirror flag bits.
    enum : int32_t { kMirroredVertically = 1, kMirroredHorizontally = 2 };

    CQLBitmap();
    // The element is not shared by the copy.
    CQLBitmap(const CQLBitmap& other);
    CQLBitmap(LStream* stream, int type);
    CQLBitmap(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    void DetachSharedResources(SharedResourceMap* map) override;
    void ReattachSharedResources(SharedResourceMap* map) override;
    DBPoint* GetDatumVertex(int* kind) override;
    int GetPenStyle() override;
    void SetPenStyle(int style) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void WriteData(LStream* stream) override;
    void SetSurfaceManager(CSurfaceManager* manager) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    // Typed sizes only change signs for the handle; no side handle drops a component.
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;

    // Takes the element for the id from the layer's list and counts this shape as its user;
    // the source rectangle is clamped into the image (the whole image when empty). No element
    // for an id the list does not hold.
    virtual void ResolveBitmapListElem();
    // Fills the box with the shape's fill.
    virtual void DrawBoxFill(IS* is);
    // The frame drawn in place of a picture whose bytes do not decode; c are the scaled
    // corners.
    void DrawPlaceholder(IS* is, const CoordPoint* c);

    int32_t GetBitmapID() const { return fBitmapID; }
    void SetBitmapID(int32_t id) { fBitmapID = id; }
    BitmapListElem* GetBitmapElem() const { return fBitmapElem; }
    // The pixel size of the element's image; 0 without one.
    int32_t GetImageWidth() const;
    int32_t GetImageHeight() const;

    int32_t fReserved = 0;
    BitmapListElem* fBitmapElem = nullptr;
    int32_t fBitmapID = 0;
    int32_t fMirrorFlags = 0;
    CRect fSourceRect;
    int32_t fExtra = 0;

private:
    ShapeLayer* Layer() const;
    bool HasImage() const;
    // The source rectangle a crop drag of the handle by the offset gives, and whether it
    // stays within the image and holds pixels.
    bool CroppedSource(int handle, const CoordPoint& offset, CRect* out) const;
    // Limits a crop drag so that the source stays within the image.
    CoordPoint ClampCropOffset(int handle, const CoordPoint& offset) const;
    CoordRect NewBox(int handle, const CoordPoint& offset, bool proportional);
    void SetCornersFromBox(const CoordRect& box, const CoordPoint& centre);
};
