#pragma once

#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/ShapeLinkTable.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/ZeroReserved.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PropListElem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ApplyParams;
class AuxiliaryHandleQueryParams;
class CSurfaceManager;
class DuplicateAction;
class FlipAction;
class IS;
class Layer;
class LStream;
class MapAction;
class ResizeAction;
class RotateAction;
class SharedResourceMap;
class TidyUpTask;
struct DBPoint;
struct ResizeFeedbackParams;
struct ResizeParams;
struct RedrawParams;
struct ShapeAttributes;
struct ShapeReaderContext;
struct TypedResizeValues;
struct DoublePoint;

// Object information: a present flag and five text fields, whose labels the document keeps.
// A shape keeps it out of line, and only while it has some.
struct ShapeObjectInfo {
    int64_t fPresent = 0;
    std::string fFields[5];
};

// Called with each fill of a shape and its kind (0 pen colour, 1 fill, 2 parallel-line fill);
// changes made through the pointer stay in the shape.
using FillModelCallback = std::function<void(FillModel* fill, int* kind)>;

// The root of every drawing object: what every shape has, and the one virtual interface
// through which layers, actions, tools, panels and files reach a shape. The base gives a
// working default for every operation: no geometry, no fill, nothing drawn.
class CQLShape {
public:
    // Flag bits of fFlags.
    enum : uint16_t {
        kSelectedFlag = 0x0001,
        kLockedFlag = 0x0008,
        kDatumKindMask = 0x0060,
        kMemberFlag = 0x0100, // drawn, hit and selected through its container only
        kReversedFlag = 0x0200,
        kPenStyleMask = 0x1C00,
        kSkipFlag = 0x4000, // passed over by the shape actions
    };
    static constexpr int kDatumKindShift = 5;

    // Link-table keys of the attached value shapes.
    static constexpr int32_t kAreaLinkKey = 102;
    static constexpr int32_t kPerimeterLinkKey = 103;

    // Attribute kinds asked by the attribute panels.
    enum AttributeKind {
        kFillAttribute = 0,
        kPenColorAttribute = 1,
        kParallelFillAttribute = 2,
        kStrokeAttribute = 3,
        kEndMarkAttribute = 4,
        kTextAttribute = 5,
        kPenStyleAttribute = 6,
        kBorderPositionAttribute = 7,
    };

    CQLShape();
    CQLShape(const CQLShape& other);
    // Reads the common header of a native record whose prefix the caller has read.
    CQLShape(LStream* stream, int type);
    // Reads a shape header of the other platform's format. The colour table holds
    // colorCount rows of 30 bytes; the dash table 16-byte dash records.
    CQLShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    CQLShape& operator=(const CQLShape&) = delete;

    virtual ~CQLShape();
    virtual void DetachSharedResources(SharedResourceMap* map);
    virtual void ReattachSharedResources(SharedResourceMap* map);
    virtual void PrepareForDelete(Layer* layer = nullptr);
    virtual CQLShape* GetTopOwner();
    virtual CQLShape* GetOwner() { return fOwner; }
    virtual void SetOwner(CQLShape* owner);
    virtual bool TestFlags(int mask);
    virtual void ClearFlags(int mask);
    virtual void SetFlags(int mask);
    virtual bool IsSelected() { return fFlags & kSelectedFlag; }
    // Whether the shape draws otherwise while selected, beyond the selection's marks.
    virtual bool DrawsSelectedState() { return false; }
    // How far past its extents a selected shape's marks (handles, link rings) reach, in
    // surface pixels.
    static constexpr int kSelectionMarkReach = 9;
    virtual bool IsLocked();
    virtual void SetLocked(bool locked);
    virtual CoordPoint GetDatum();
    virtual void SetDatum(const CoordPoint& p, int* kind = nullptr);
    virtual void Offset(const CoordPoint& delta);
    virtual bool FindDatumVertex(CoordPoint* point, int* kind);
    virtual DBPoint* GetDatumVertex(int* kind);
    virtual CoordPoint GetDatumCenter(int* kind);
    virtual void SetDatumKind(int kind);
    virtual void Invalidate();
    virtual CoordRect ComputeExtents();
    virtual void RecalcExtents();
    virtual const CoordRect& GetExtents() { return fExtent; }
    virtual void SetExtents(const CoordRect& r);
    virtual PenModel GetPenModel();
    virtual void SetPenModel(const PenModel& pen, Layer* layer = nullptr);
    virtual void SetPenFillModel(const FillModel& fill);
    virtual int GetPenStyle()
    {
        return (fFlags & 0x1000) ? 3 : (fFlags & 0x0800) ? 1 : (fFlags & 0x0400) ? 2 : 0;
    }
    virtual void SetPenStyle(int style);
    virtual float GetPenOpacity();
    virtual void SetPenOpacity(float opacity);
    virtual float GetPenWidth();
    virtual void SetPenWidth(float width);
    virtual DashStyle GetPenDash();
    virtual void SetPenDash(const DashStyle& dash);
    virtual int GetPenEndCap1();
    virtual void SetPenEndCap1(int code);
    virtual int GetPenEndCap2();
    virtual void SetPenEndCap2(int code);
    virtual float GetPenEndCap1Ratio();
    virtual void SetPenEndCap1Ratio(double ratio);
    virtual float GetPenEndCap2Ratio();
    virtual void SetPenEndCap2Ratio(double ratio);
    virtual int GetBorderPosition();
    virtual void SetBorderPosition(int position);
    virtual void SetPenFillIndex(int index);
    virtual void SetPenFillType(int type);
    virtual FillModel GetFillModel();
    virtual void SetFillModel(const FillModel& fill);
    virtual void AssignFillModel(const FillModel& fill);
    virtual void EnumerateFillModels(const FillModelCallback& callback);
    virtual void SetFillOpacity(float opacity);
    virtual float GetFillOpacity();
    virtual void SetFillIndex(int index);
    virtual void SetFillType(int type);
    virtual void GetAttributes(ShapeAttributes* attributes);
    virtual void SetAttributes(const ShapeAttributes& attributes, Layer* layer);
    virtual long GetNumShapePoints();
    virtual CoordPoint GetTransformPoint(long i);
    virtual CoordPoint GetShapePoint(long i);
    virtual void SetShapePoint(long i, const CoordPoint& p);
    virtual CoordPoint GetFirstShapePoint();
    virtual CoordPoint GetLastShapePoint();
    virtual bool IsEditableVertex(long i);
    virtual bool IsAssociative();
    virtual bool IsDimension();
    virtual bool IsContainer();
    virtual long GetShapeCount();
    virtual void SetShapeCount(long count);
    virtual CQLShape* GetShape(long i);
    virtual void SetShape(long i, CQLShape* shape);
    virtual void RemoveShape(CQLShape* shape);
    virtual int GetContentKind();
    virtual void ContentHook();
    virtual void Redraw(IS* is, ApplyParams* action, RedrawParams* params);
    virtual void AppendToPath(IS* is, BezierPathOptions* options);
    virtual void PathHook1();
    virtual void PathHook2();
    virtual void PathHook3();
    virtual void PathHook4();
    virtual bool HitTestOutline(const CoordPoint& p, ApplyParams* hit);
    virtual bool IsClosed();
    virtual bool SelectsByExtents();
    virtual void WriteToStream(LStream* stream);
    virtual void WriteData(LStream* stream);
    virtual void WriteHeader(LStream* stream);
    virtual void SetSurfaceManager(CSurfaceManager* manager);
    virtual CSurfaceManager* GetSurfaceManager() { return fSurfaceManager; }
    virtual bool SupportsAttribute(int kind);
    // Returns the bytes consumed.
    virtual int ReadExtraData(ShapeReaderContext* context);
    virtual void CopyFrom(CQLShape* other);
    virtual DBPoint* GetShapeDBPoint(long i);
    virtual const DBPoint* GetShapeDBPointConst(long i);
    virtual void SetShapeDBPoint(long i, const DBPoint& point);
    virtual double GetArea();
    virtual bool HasArea();
    virtual double GetPerimeter();
    virtual bool HasPerimeter();
    virtual CQLShape* Clone(DuplicateAction* action);
    virtual bool Flip(FlipAction* action);
    virtual bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values);
    virtual void Map(MapAction* action);
    virtual void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b);
    virtual bool HitTest(const CoordPoint& p, ApplyParams* hit);
    virtual void AddOutlineToRegion(IS* is, BezierPathOptions* options);
    virtual void DrawResizeFeedback(ResizeFeedbackParams* feedback);
    virtual bool Resize(ResizeAction* action);
    virtual void Rotate(RotateAction* action);
    virtual CoordPoint GetRotationCenter();
    virtual void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra);
    virtual void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
        float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra);
    virtual void SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result);
    virtual void ScaleGeometry(const LongRatio& ratio, double factor);
    virtual bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode);
    virtual void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint);
    virtual void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p);
    virtual bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra);
    virtual TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value);
    virtual void TidyUp(DBPoint* vertex, void* data, long value);
    virtual bool FindEdgeAtPoint(
        const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex, long* endIndex);
    virtual CoordRect GetRedrawBounds();
    virtual bool HitAuxiliaryHandle(AuxiliaryHandleQueryParams* query, long* index);
    // A newly allocated block that restores the state replaced, released by the caller.
    virtual void* ApplyAuxiliaryHandleChange(long handle, void* saved);
    virtual void DrawHighlight(IS* is);
    virtual CoordRect GetHighlightRect();
    virtual void* QueryInterface(int kind);
    virtual CRect GetRotatedBounds(IS* is, float angle);
    virtual bool MarkDatumVertex(const CoordPoint& p);
    virtual void ClearDatumVertex();
    virtual void RefreshDependents(bool recalc);

    // Non-virtual helpers.
    void SetSelected(bool selected);
    int GetDatumKind() const { return (fFlags & kDatumKindMask) >> kDatumKindShift; }
    void GetDatumAndKind(CoordPoint* point, int* kind);
    void UpdateDatum();
    bool DatumNeedsUpdate();
    bool IsReversed() const { return fFlags & kReversedFlag; }
    void SetReversed(bool reversed);

    void SetObjectInfoField(const std::string& text, int field);
    void CopyObjectInfoTo(CQLShape* other) const;
    bool HasObjectInfo() const { return fObjectInfo && fObjectInfo->fPresent != 0; }
    // Field 0 to 4; empty for none.
    const std::string& GetObjectInfoField(int field) const;
    // Without notification and without touching the present flag.
    void StoreObjectInfoField(int field, std::string text);
    void SetObjectInfoPresent(bool present);
    ShapeObjectInfo GetObjectInfo() const;
    void SetObjectInfo(const ShapeObjectInfo& info);

    CQLShape* GetAttachedArea();
    CQLShape* GetAttachedPerimeter();
    bool IsAttachedValueLocked();
    void TakeAttachedValues(CQLShape* from);
    long CountLockedLinks();

    // Sorted insert by key, replacing an entry of the same key (and its data block).
    void InsertLink(const PropListElem& entry);
    void RemoveLink(int32_t key);
    PropListElem* FindLink(int32_t key);
    void ClearLinkTable();

    CoordPoint GetScaledShapePoint(long i, IS* is);
    void SetDBPointCoord(long i, const CoordPoint& p);
    void SetDBPointCoordAndType(long i, const CoordPoint& p, int type);
    bool HitVertex(DBPoint* vertex, const CoordRect& r, HandleHitRecord* hit, long index);

    // Ordered by alignment, so that the members leave no padding.
    CQLShape* fNext = nullptr;
    CQLShape* fPrev = nullptr; // while read from a stream: the stored identity
    CQLShape* fOwner = nullptr; // while read from a stream: the owner's stored identity
    int64_t fReserved0 = 0; // kept as read
    ShapeLinkTable fLinks;
    PenModel fPenModel;
    std::unique_ptr<ShapeObjectInfo> fObjectInfo; // null while there is none
    CSurfaceManager* fSurfaceManager = nullptr;
    CoordPoint fDatum;
    CoordRect fExtent;
    float fAngle = 0;
    int32_t fShapeType = 0;
    uint16_t fFlags = 0;
    uint16_t fFlags2 = 0;
    [[no_unique_address]] ZeroReserved<int64_t, 1> fReserved1;
    [[no_unique_address]] ZeroReserved<int32_t, 2> fReserved2;
    [[no_unique_address]] ZeroReserved<int32_t, 3> fReserved3;

protected:
    // The value shape a link entry names: key 102 in its first value, 103 in its second.
    CQLShape* LinkedValueShape(int32_t key);
    void PostNotification(const char* name);

private:
    void ReadLegacyLinkBlock(const std::vector<uint8_t>& block);
};

// The datum for a shape that has none chosen: the centre when asked, else its datum vertex,
// else the centre of its extents. (0, 0) for no shape.
CoordPoint GetDefaultDatumPoint(CQLShape* shape, bool centre);

// The area and perimeter value shapes refresh, and move to another measured shape, through
// these; the value shapes install them. Without them nothing happens.
struct ValueShapeHooks {
    TidyUpTask* (*fRefresh)(CQLShape* valueShape) = nullptr;
    void (*fRetarget)(CQLShape* valueShape, CQLShape* measured) = nullptr;
};
void SetValueShapeHooks(const ValueShapeHooks& hooks);
const ValueShapeHooks& GetValueShapeHooks();
