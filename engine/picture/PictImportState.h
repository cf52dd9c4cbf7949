#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDocument;
class CQLBitmap;
class CQLShape;
class CQLText;
class Layer;
class LStream;
class QLPictBuilder;
struct DBPoint;

// A text frame as the own text-frame record leaves it for the next text.
struct PictTextFrame {
    float fAngle = 0; // degrees
    float fTop = 0;
    float fLeft = 0;
    float fBottom = 0;
    float fRight = 0;
    uint8_t fFit = 0; // non-zero: the frame is sized from the text
    uint8_t fKept[4] = {};
    FillModel fFill; // opacity -1: none given
    PenModel fPen; // opacity -1: none given
};

// The working state of one picture conversion. One instance serves the whole process; a
// conversion sets it up and restores what it saved, and conversions never nest.
struct PictImportState {
    enum : uint16_t {
        kGroupOpen = 0x0001,
        kCollectingPolygon = 0x0004,
        kPolygonClosed = 0x0008,
        kIgnoreDrawing = 0x0020,
        kOwnObjectOpen = 0x0040,
        kTextOpen = 0x0080,
        kMetaPolyOpen = 0x0200,
        kReverseNext = 0x0400,
    };
    static constexpr uint16_t kNoPrimitives = kIgnoreDrawing | kOwnObjectOpen;
    static constexpr size_t kMaxFills = 2;
    static constexpr size_t kPolygonBufferSize = 138; // the size word, the box, 32 points

    // Target.
    Layer* fLayer = nullptr;
    CDocument* fDocument = nullptr;
    QLPictBuilder* fBuilder = nullptr;
    double fImportScale = 1;
    float fTextScaleDivisor = 1; // kept between conversions
    bool fRunning = false;

    uint16_t fFlags = 0;

    // Fills and pens.
    FillModel fCurrentFill;
    uint8_t fCaptureFill = 0;
    FillModel fCapturedFill;
    std::vector<FillModel> fFillList;

    // Groups.
    CQLShape* fGroup = nullptr;
    uint32_t fGroupMemberCount = 0;
    int16_t fGroupDepth = 0;
    CQLShape* fLastShape = nullptr;

    // Attributes pending for the next shape added.
    uint8_t fDatumPending = 0;
    CoordPoint fDatumPoint;
    int32_t fDatumKind = 0;
    uint8_t fDatumLocked = 0;
    std::unique_ptr<std::vector<uint8_t>> fPendingObjectInfo;
    bool fPenStylePending = false;
    int32_t fPenStyle = 0;
    std::unique_ptr<std::array<uint8_t, 136>> fPendingValueLabel; // host order
    bool fOwnObjectSeen = false;

    // Text.
    int32_t fTextPending = 0; // 0 none, 1 a styled block read, 2 its styles applied
    int16_t fTextLength = 0;
    std::unique_ptr<std::vector<uint8_t>> fTextChars;
    std::unique_ptr<std::vector<uint8_t>> fTextStyleRuns; // count at 0, runs of 20 from 4
    std::unique_ptr<std::array<uint8_t, 16>> fTextParams;
    std::unique_ptr<PictTextFrame> fTextFrame;
    CQLText* fTextShape = nullptr;
    std::unique_ptr<std::array<uint8_t, 8>> fRotationBegin; // int16 at 2, float32 at 4
    std::unique_ptr<std::array<uint8_t, 8>> fRotationCenter; // float32 v, h

    // Collected data.
    std::unique_ptr<std::vector<uint8_t>> fPolygon; // big-endian classic polygon record
    std::vector<std::vector<uint8_t>> fDataBlocks;
    std::unique_ptr<std::vector<uint8_t>> fJoinedData;
    CQLBitmap* fPendingBitmap = nullptr;
    // The layer's bitmap list by image hash, built on the first bitmap of a conversion.
    std::multimap<size_t, uint32_t> fBitmapIndex;
    bool fBitmapIndexBuilt = false;
    // The document's gradients by hash (0-based positions), built on the first gradient record.
    std::multimap<size_t, uint64_t> fGradientIndex;
    bool fGradientIndexBuilt = false;
    uint8_t fSelectionGathered = 0;
    std::vector<CQLShape*> fSelectionShapes;
};

PictImportState& GetPictImportState();

// Turns the picture the source holds into shapes on the layer. A parse failure is not
// reported: the shapes built until then stay. Refused (nothing done) while a conversion runs.
void ConvertPictureToShapes(Layer* layer, LStream* source);

// Into the open group, onto the layer selected, then the pending attributes. Null is ignored.
void AddPictureShape(Layer* layer, CQLShape* shape);
// The pending object info, datum and value label.
void AfterAddPictureShape(CQLShape* shape);

void MakePicturePen(PenModel& pen);
void SetPictureFillFromVerb(FillModel& fill, int verb);
// The fill of the builder's pen (verb 1) or fill (verb 4) pattern, without the bookkeeping.
void PictureFillFromPattern(FillModel& fill, int verb);
void PictureForeColorFill(FillModel& fill);
void DrawPictureRect(int verb);
void DrawPictureRRect(int verb);
void DrawPictureOval(int verb);
void DrawPictureArc(int verb);
void DrawPicturePoly(int verb);
void DrawPictureRgn(int verb);

// A line or polygon from a classic polygon record of size bytes (big-endian).
void MakePicturePolygon(const uint8_t* record, size_t size, double scale);

std::vector<FillModel>& GetPictureFillList();
void AddToPictureFillList(std::vector<FillModel>& list, const FillModel& fill);
int FindInPictureFillList(const std::vector<FillModel>& list, const FillModel& fill);
FillModel FirstPictureFill(const std::vector<FillModel>& list);
FillModel LastPictureFill(const std::vector<FillModel>& list);
// Throws -50 beyond the end.
FillModel PictureFillAt(const std::vector<FillModel>& list, size_t position);

// A stored point (type, flags, 16.16 coordinates) in the target layer's units.
DBPoint ToLayerPoint(uint8_t type, uint8_t flags, int32_t fixedV, int32_t fixedH);
// The factor classic 72-per-inch data takes in metric documents; 1 in others.
double MetricCorrectionFactor();
void ApplyMetricCorrection(CQLShape* shape);
int MapLegacyShapeType(int type);

void CollectShapeAndMembers(CQLShape* shape, std::vector<CQLShape*>& out);
// A block of link records (big-endian) between the layer's selected shapes and their members.
void ApplyPictureLinks(const uint8_t* block, size_t length);
