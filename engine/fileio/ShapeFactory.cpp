/*
 * Turns a stored type number into a shape class, builds the shape from the stream, and fills the
 * service tables that let the text and dimension code ask about layers and edit actions.
 * CreateShapeObjectFromStream goes through StoredShapeClassForTypeId, so numbers that share a
 * class differ just in what the constructor is told. The two Install functions collect small
 * functions without captures in local tables and pass these to setters; the answers given here
 * count from then on. Services that take a surface check that it is a Layer and otherwise give a
 * fixed answer or an empty one.
 */
#include "engine/fileio/ShapeFactory.h"

#include "engine/actions/DimensionEditingHooks.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/TestPtInAuxiliaryHandleAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/actions/TextEditingHooks.h"
#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/CQLDimShape.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/geometry/GridDivisions.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLCubicShape.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLFreeSplineShape.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLHatch.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/CQLMultiLineShape.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/CQLViewPort.h"
#include "engine/shapes/CQLWall.h"
#include "engine/stream/LStream.h"
#include "engine/text/CQLText.h"
#include "engine/text/DocumentFontTable.h"
#include "engine/text/TextEditServices.h"
#include "engine/text/TextLayerServices.h"

#include <numeric>

// Many numbers can lead to one class: 21, 22 and 23 all give kEArc. The number itself is not kept
// in the result, so a caller that needs the variant has to hold on to it, as
// CreateShapeObjectFromStream does.
StoredShapeClass StoredShapeClassForTypeId(int32_t typeId)
{
    using K = StoredShapeClass;
    switch (typeId) {
    case 1:
    case 257:
        return K::kLine;
    case 3:
    case 4:
        return K::kPolygon;
    case 9:
    case 10:
        return K::kRectangle;
    case 11:
        return K::kRndRectangle;
    case 12:
    case 13:
        return K::kFreeSpline;
    case 14:
        return K::kPolySpline;
    case 20:
        return K::kCircle;
    case 21:
    case 22:
    case 23:
        return K::kEArc;
    case 24:
        return K::kEllipse;
    case 30:
    case 32:
        return K::kSpecificBezier;
    case 31:
        return K::kCubic;
    case 40:
    case 41:
        return K::kText;
    case 48:
        return K::kBitmap;
    case 51:
        return K::kGroup;
    case 53:
        return K::kMetaPoly;
    case 60:
        return K::kViewPort;
    case 61:
        return K::kHatch;
    case 71:
    case 87:
        return K::kCenterDim;
    case 72:
    case 88:
        return K::kAngularDim;
    case 74:
    case 94:
        return K::kArea;
    case 75:
        return K::kPerimeter;
    case 79:
    case 99:
        return K::kDimStr;
    case 90:
        return K::kDimShape;
    case 100:
    case 101:
    case 103:
        return K::kWall;
    case 102:
        return K::kMultiLine;
    default:
        // Line dimensions take two runs of six numbers, 16 apart: 65 to 70 and 81 to 86. The same
        // step links 71 with 87 and 72 with 88 in the cases above, but 74 goes with 94 and 79 with
        // 99, so the second number cannot be worked out by one rule.
        if ((typeId >= 65 && typeId <= 70) || (typeId >= 81 && typeId <= 86))
            return K::kLineDim;
        return K::kNone;
    }
}

const char* StoredShapeClassName(StoredShapeClass kind)
{
    using K = StoredShapeClass;
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // a class is added. The names are string literals, which the caller must not free.
    switch (kind) {
    case K::kNone:
        return "";
    case K::kLine:
        return "CQLLineShape";
    case K::kPolygon:
        return "CQLPolygonShape";
    case K::kRectangle:
        return "CQLRectangle";
    case K::kRndRectangle:
        return "CQLRndRectangle";
    case K::kFreeSpline:
        return "CQLFreeSplineShape";
    case K::kPolySpline:
        return "CQLPolySplineShape";
    case K::kCircle:
        return "CQLCircle";
    case K::kEArc:
        return "CQLEArcShape";
    case K::kEllipse:
        return "CQLEllipse";
    case K::kSpecificBezier:
        return "CQLSpecificBezierShape";
    case K::kCubic:
        return "CQLCubicShape";
    case K::kText:
        return "CQLText";
    case K::kBitmap:
        return "CQLBitmap";
    case K::kGroup:
        return "CQLGroupShape";
    case K::kMetaPoly:
        return "CQLMetaPolyShape";
    case K::kViewPort:
        return "CQLViewPort";
    case K::kHatch:
        return "CQLHatch";
    case K::kLineDim:
        return "CQLLineDim";
    case K::kCenterDim:
        return "CQLCenterDim";
    case K::kAngularDim:
        return "CQLAngularDim";
    case K::kArea:
        return "CQLArea";
    case K::kPerimeter:
        return "CQLPerimeter";
    case K::kDimStr:
        return "CQLDimStr";
    case K::kDimShape:
        return "CQLDimShape";
    case K::kWall:
        return "CQLWall";
    case K::kMultiLine:
        return "CQLMultiLineShape";
    }
    // Reached just for a value that is none of the enumerators, such as one cast from a number.
    return "";
}

namespace {
// The directory slot of the file's version value.
constexpr int32_t kVersionChunkSlot = 1104;

// The version value of the native file the stream holds; 0 without the chunk.
int32_t StreamVersionValue(LStream* stream)
{
    int32_t version = 0;
    StreamChunk chunk(stream, kVersionChunkSlot);
    // Three things must hold before the read: the chunk is there, it claims at least 4 bytes, and
    // the stream has 4 bytes left after its marker. The last one covers a chunk entry that
    // promises more than the stream holds. If one fails, the version stays 0.
    if (chunk.IsPresent() && chunk.GetLength() >= 4
        && int64_t(stream->GetLength()) - int64_t(stream->GetMarker()) >= 4)
        *stream >> version;
    return version;
}
} // namespace

// The callback check comes before the others, so it runs even for a null stream or an unknown
// number and does not wait for the first text shape. Null is returned without a stream or for a
// number that has no class; otherwise the caller takes over the new shape.
CQLShape* CreateShapeObjectFromStream(LStream* stream, int32_t typeId, const TextCallback& callback)
{
    RequireTextCallback(callback);
    if (!stream)
        return nullptr;
    switch (StoredShapeClassForTypeId(typeId)) {
    case StoredShapeClass::kLine:
        // 257 is replaced by the class's own type number before the constructor sees it, while 1
        // is passed on as it is.
        return new CQLLineShape(stream, typeId == 257 ? CQLLineShape::kTypeId : typeId);
    case StoredShapeClass::kPolygon:
        return new CQLPolygonShape(stream, typeId);
    case StoredShapeClass::kRectangle:
        return new CQLRectangle(stream, typeId);
    case StoredShapeClass::kRndRectangle:
        return new CQLRndRectangle(stream, typeId);
    case StoredShapeClass::kViewPort:
        return new CQLViewPort(stream, typeId);
    case StoredShapeClass::kHatch:
        return new CQLHatch(stream, typeId);
    case StoredShapeClass::kCircle:
        return new CQLCircle(stream, typeId);
    case StoredShapeClass::kEArc:
        return new CQLEArcShape(stream, typeId);
    case StoredShapeClass::kEllipse:
        return new CQLEllipse(stream, typeId);
    case StoredShapeClass::kBitmap:
        return new CQLBitmap(stream, typeId);
    case StoredShapeClass::kGroup:
        return new CQLGroupShape(stream, typeId);
    case StoredShapeClass::kFreeSpline:
        // The file's version is looked up for the old type number alone; the other free spline
        // number passes 0. The lookup is an argument, so it is finished before the constructor
        // starts on the stream.
        return new CQLFreeSplineShape(stream, typeId,
            typeId == CQLFreeSplineShape::kOldTypeId ? StreamVersionValue(stream) : 0);
    case StoredShapeClass::kPolySpline:
        return new CQLPolySplineShape(stream, typeId);
    case StoredShapeClass::kSpecificBezier:
        return new CQLSpecificBezierShape(stream, typeId);
    case StoredShapeClass::kCubic:
        return new CQLCubicShape(stream, typeId);
    case StoredShapeClass::kMetaPoly:
        return new CQLMetaPolyShape(stream, typeId);
    case StoredShapeClass::kWall:
        return CQLWall::CreateWall(stream, typeId);
    case StoredShapeClass::kMultiLine:
        return new CQLMultiLineShape(stream, typeId);
    case StoredShapeClass::kText:
        return new CQLText(stream, typeId);
    case StoredShapeClass::kDimStr:
        return new CQLDimStr(stream, typeId);
    case StoredShapeClass::kArea:
        return new CQLArea(stream, typeId);
    case StoredShapeClass::kPerimeter:
        return new CQLPerimeter(stream, typeId);
    case StoredShapeClass::kDimShape:
        return new CQLDimShape(stream, typeId);
    case StoredShapeClass::kLineDim:
        return new CQLLineDim(stream, typeId);
    case StoredShapeClass::kCenterDim:
        return new CQLCenterDim(stream, typeId);
    case StoredShapeClass::kAngularDim:
        return new CQLAngularDim(stream, typeId);
    // Of the values StoredShapeClassForTypeId returns, kNone alone ends here, for example for the
    // numbers 2 and 50. A class added to the mapping without a case in this switch would give null
    // too.
    default:
        // The other classes join here as they are built.
        return nullptr;
    }
}

void InstallTextLayerServices()
{
    TextLayerServices services;
    services.fUnitsPerPoint = [](CSurfaceManager* surface) {
        // The cast gives null for a null surface as well as for one that is not a Layer, so both
        // get the fallback, here 1.0. The other surface services use the same test.
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer ? GetUnitsPerPoint(layer->GetUnits()) : 1.0;
    };
    services.fIsTextHidden = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer && layer->IsTextHidden();
    };
    services.fIsHideClippedTextBounds = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer && layer->IsHideClippedTextBounds();
    };
    services.fGetDrawFlag = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        // Without a layer the answer is true, the reverse of the two flags above, so a surface
        // that is no layer counts as one that draws.
        return !layer || layer->GetDrawFlag();
    };
    // The parameters here and the query in the next service are used without a null test, so the
    // caller has to pass real objects.
    services.fRedrawMode = [](const RedrawParams* params) { return params->fMode; };
    services.fQueryPoint = [](const AuxiliaryHandleQueryParams* query) { return query->fPoint; };
    SetTextLayerServices(services);

    TextEditServices edits;
    // The address of the action's own parameters is handed out, not a copy: it shows the action's
    // current values and must not be kept longer than the action. A null action gives null.
    edits.fResizeParams = [](ResizeAction* action) { return action ? &action->fParams : nullptr; };
    edits.fFlipKind = [](FlipAction* action) { return action->fCmd; };
    edits.fFlipSums = [](FlipAction* action) { return action ? &action->fMirrorSums : nullptr; };
    edits.fCloneCorner = [](DuplicateAction* action, const DBPoint& corner) {
        return ScaleAndOffsetDBPoint(corner, action->fParams.fOffset, action->fParams);
    };
    edits.fRotation = [](RotateAction* action, TSinCos* turn, CoordPoint* centre) {
        *turn = action->fSinCos;
        *centre = action->fRefLongPoint;
        return true;
    };
    // The two rectangles are copied out, but the text ratio is given by address, so what the text
    // code writes through it stays in the action.
    edits.fMapBoxes
        = [](MapAction* action, CoordRect* source, CoordRect* destination, LongRatio** textRatio) {
              *source = action->fSrcRect;
              *destination = action->fDstRect;
              *textRatio = &action->fTextRatio;
              return true;
          };
    edits.fTurnText = TurnTextAboutCentre;
    SetTextEditServices(edits);
    InstallTextEditingHooks();
}

namespace {

// Brings n/d to lowest terms, or gives 0/1 when d is 0 or a reduced part does not fit 32 bits.
// Callers form their products in 64 bits so that reduction can bring them back into range:
// 3000000000/2000000000 becomes 3/2. Signs stay where they are, so 6/-4 becomes 3/-2.
LongRatio ReducedRatio(int64_t n, int64_t d)
{
    if (d == 0)
        return LongRatio {0, 1};
    // For n = 0 the divisor is d without its sign, so 0/300 becomes 0/1. It cannot be 0, as d is
    // not 0 here.
    const int64_t g = std::gcd(n < 0 ? -n : n, d < 0 ? -d : d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    if (n > INT32_MAX || n < INT32_MIN || d > INT32_MAX || d < INT32_MIN)
        return LongRatio {0, 1};
    return LongRatio {int32_t(n), int32_t(d)};
}

// The frame's snap step for the layer's snap entry, worked out as the layer's snap grid does
// but without setting the layer's snap index or the frame's grid.
LongRatio SnapStepForEntry(Layer* layer, int16_t entry)
{
    CDocument* document = layer->GetDocument();
    // 0/1 is this function's answer for no step: here without a document or frame, further down
    // when there are no divisions or the entry is out of range.
    if (!document || !layer->GetFrame())
        return LongRatio {0, 1};
    const uint16_t units = document->GetUnits();
    GridDivisions divisions {};
    const double screen = GetLaunchScreenValues().ScreenResolution;
    // An entry is a position in the list built here, so these arguments have to stay in line with
    // those of the layer's own snap grid. Otherwise the same entry would pick a different step.
    BuildGridDivisions(divisions, int16_t(units), layer->GetScaleRatio(), -2, 1,
        float(CDocument::GetDefResolution(document)), 0.7f, float(1.01 * screen));
    if (divisions.fCount <= 0)
        return LongRatio {0, 1};
    constexpr int64_t kShiftedMarker = 128;
    int64_t index = entry;
    // With the marker as the major index the entries count from the second level, so entry 0 reads
    // level 1. A negative entry is not moved: -1 would become 0 and pass the range test below.
    if (divisions.fMajorIndex == kShiftedMarker && index >= 0)
        ++index;
    if (index < 0 || index >= divisions.fCount)
        return LongRatio {0, 1};
    const LongRatio step = divisions.fLevelRatio[index];
    const int64_t d = step.fD == 0 ? 1 : step.fD;
    Layer* active = document->GetActiveLayer();
    // Without an active layer there is no unit ratio to apply, so the step is scaled by the
    // frame's unit resolution alone.
    if (!active)
        return ReducedRatio(int64_t(step.fN) * layer->GetFrame()->GetUnitResolution(), d);
    // Decimal feet are tested first, so they get the foot factor whatever IsEnglishUnits says of
    // them. They also take the divisor 10 below, which makes their step a tenth of the level's
    // value in feet.
    const int64_t factor = units == kUnitDecimalFeet ? kModelUnitsPerFoot
        : IsEnglishUnits(units)                      ? kModelUnitsPerInch
                                                     : 100;
    const int64_t divisor = units == kUnitDecimalFeet ? 10 : 1;
    // For units that are neither decimal feet nor English, a level of 1/2 gives 100/2, reduced to
    // 50/1, and a layer ratio of 1/10 then makes 5/1. Reducing to 32-bit parts at this point keeps
    // the products of the last line within 64 bits.
    const LongRatio unit = ReducedRatio(int64_t(step.fN) * factor, d * divisor);
    // The ratio is that of the document's active layer, which need not be the layer whose frame
    // and scale were used above.
    const LongRatio layerRatio = active->GetUnitRatio();
    return ReducedRatio(int64_t(unit.fN) * layerRatio.fN, int64_t(unit.fD) * layerRatio.fD);
}

} // namespace

void InstallDimensionLayerServices()
{
    DimensionLayerServices services;
    services.fIsLayer
        = [](CSurfaceManager* surface) { return dynamic_cast<Layer*>(surface) != nullptr; };
    services.fDimUnits = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        // A layer without a document is treated like no layer at all and gets the fixed millimetre
        // setting below.
        if (layer && layer->GetDocument())
            return layer->GetDocument()->GetDimUnitDS();
        return DimUnitDS {kDimDisplayMillimetres, 10, 1, 2};
    };
    services.fHideMetricUnits = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer && layer->IsHideMetricUnits();
    };
    services.fUnitCode = [](CSurfaceManager* surface) -> uint16_t {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer ? layer->GetUnits() : 0;
    };
    services.fAngleUnits = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer ? layer->GetAngleUnits() : 0;
    };
    services.fAnglePlaces = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer ? layer->GetAnglePlaces() : 0;
    };
    services.fActiveLayerScale = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        // 1/1 leaves a value unscaled when there is no layer. The snap step service answers 0/1
        // instead, the same value SnapStepForEntry gives for no step.
        return layer ? layer->GetActiveLayerScale() : LongRatio {1, 1};
    };
    services.fActiveLayerUnitRatio = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer ? layer->GetActiveLayerUnitRatio() : LongRatio {1, 1};
    };
    services.fSnapStepForEntry = [](CSurfaceManager* surface, int16_t entry) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return layer ? SnapStepForEntry(layer, entry) : LongRatio {0, 1};
    };
    services.fShapeAtPoint = [](CSurfaceManager* surface, const CoordPoint& point,
                                 int64_t typeCount, const int16_t* types) -> CQLShape* {
        auto* layer = dynamic_cast<Layer*>(surface);
        if (!layer)
            return nullptr;
        // The query carries the question in and the answer out: the action is given its address,
        // and the hit is read from it after ApplyToLayer. It therefore has to outlive the action,
        // which its place before it ensures.
        TestOnShapeQuery query;
        query.fPoint = point;
        // Without a list of types the count is forced to 0, so a count that comes with a null list
        // cannot send the test through the null pointer.
        query.fTypeCount = types ? typeCount : 0;
        query.fTypes = types;
        TestPtOnShapeAction test(layer, &query);
        test.ApplyToLayer(false);
        return query.fHitShape;
    };
    services.fGetDrawFlag = [](CSurfaceManager* surface) {
        auto* layer = dynamic_cast<Layer*>(surface);
        return !layer || layer->GetDrawFlag();
    };
    services.fRedrawMode = [](const RedrawParams* params) { return params->fMode; };
    services.fLegacyFontName = [](int16_t number) { return LegacyFontNameForID(number); };
    services.fLayerShapes = [](CSurfaceManager* surface) {
        // The list is a snapshot in the layer's own order and is not updated when shapes are added
        // or deleted later. The shapes are not copied, and the walk follows fNext alone without
        // going into a shape's members.
        std::vector<CQLShape*> shapes;
        if (auto* layer = dynamic_cast<Layer*>(surface)) {
            for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
                shapes.push_back(s);
        }
        return shapes;
    };
    SetDimensionLayerServices(services);
    InstallArcDimLinkReader();

    DimensionEditServices edits;
    edits.fCloneParams
        = [](DuplicateAction* action) -> const DuplicateParams* { return &action->fParams; };
    edits.fCloneOffset = [](DuplicateAction* action) { return action->fParams.fOffset; };
    edits.fCloneScale = [](DuplicateAction* action) {
        const DuplicateParams& p = action->fParams;
        // The ratio comes first and the factor is multiplied onto it; a zero denominator or a zero
        // factor counts as 1. A ratio of 3/2 gives 3 with factor 2 and 1.5 with factor 0.
        double scale = p.fRatio.fD != 0 ? double(p.fRatio.fN) / double(p.fRatio.fD) : 1.0;
        if (p.fFactor != 0)
            scale *= p.fFactor;
        return scale;
    };
    edits.fCloneContainer = [](DuplicateAction* action) { return action->fParams.fContainer; };
    edits.fCloneLayer = [](DuplicateAction* action) -> CSurfaceManager* {
        // Without a destination layer the copy belongs to the source layer.
        return action->fDestLayer ? action->fDestLayer : action->fSrcLayer;
    };
    // Finds a copy once AddShapeMapping has entered it in the same action's parameters, as the
    // next service does, so a copy has to be recorded before it is looked up.
    edits.fCopyOf = [](DuplicateAction* action, const CQLShape* source) {
        return LookupShapeMapping(action->fParams, source);
    };
    edits.fRecordCopy = [](DuplicateAction* action, CQLShape* source, CQLShape* copy) {
        AddShapeMapping(action->fParams, source, copy);
    };
    edits.fFlipKind = [](FlipAction* action) { return int16_t(action->fCmd); };
    edits.fFlipSums = [](FlipAction* action) { return &action->fMirrorSums; };
    // The outputs are all written without a test, so the caller needs room for each of them, even
    // for those it does not use.
    edits.fRotation = [](RotateAction* action, TSinCos* turn, CoordPoint* centre, int32_t* about,
                          CSurfaceManager** layer) {
        *turn = action->fSinCos;
        *centre = action->fRefLongPoint;
        *about = action->fRotAbout;
        *layer = action->fSrcLayer;
    };
    edits.fMapRects = [](MapAction* action, CoordRect* source, CoordRect* destination) {
        *source = action->fSrcRect;
        *destination = action->fDstRect;
    };
    // The dimension services use the action without a null test, unlike the resize and mirror
    // services for text above, so the caller must have a real one.
    edits.fResizeParams = [](ResizeAction* action) { return &action->fParams; };
    SetDimensionEditServices(edits);
    SetDimensionLineTextQuery(&DimensionLineText);
    InstallDimensionEditingHooks();
}
