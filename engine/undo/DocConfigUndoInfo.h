#pragma once

#include "engine/dimensions/DimStd.h"
#include "engine/geometry/LongRatio.h"
#include "engine/undo/UndoInfo.h"

#include <cstdint>
#include <vector>

class CScaleTable;
class StdFrame;

// The document set-up block: the values before the change and after it, as the set-up
// dialog and the new-document set-up fill it.
struct ControlPB {
    uint16_t fScaleVal = 0; // the scale menu index
    CScaleTable* fScaleTable = nullptr;
    DimStd defEnglishStd;
    DimStd defMetricStd;
    uint8_t oldMetricUnit = 0, isMetricUnit = 0;
    uint16_t oldUnitVal = 0, unitVal = 0;
    uint16_t oldPlacesVal = 0, placesVal = 0;
    uint16_t oldGridVal = 0, gridVal = 0; // pixels per unit
    uint8_t oldHideMetricsState = 0, curHideMetricsState = 0;
    uint8_t oldScaleCustom = 0, currentScaleCustom = 0;
    LongRatio oldScaleRatio {1, 1}, currentScale {1, 1};
    int16_t oldAngleUnitVal = 0, newAngleUnitVal = 0; // 0 or less built in, else divisions
    int16_t oldAnglePlaces = 0, anglePlacesVal = 0;
    DimStd initialEnglishStd, curEnglishStd;
    DimStd initialMetricStd, curMetricStd;
    // v pages down, h pages across.
    struct {
        int16_t v = 1;
        int16_t h = 1;
    } oldDrawSizePoint, curDrawSizePoint;
};

// A change of the document's units, scale, angle units, dimension standards and drawing size
// in one step. It keeps both sides and applies one of them: the side after the change on the
// first performance and every redo, the side before on every undo. Layers on the document's
// scale follow it, every layer's shapes are scaled and its snap step reset (and restored by
// undo).
class DocConfigUndoInfo : public UndoInfo {
public:
    DocConfigUndoInfo(StdFrame* frame, const ControlPB& block);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Set Scale/Units"; }

    struct Side {
        uint8_t fMetric = 0;
        uint16_t fUnits = 0;
        uint16_t fPlaces = 0;
        uint16_t fGrid = 0;
        uint8_t fHideMetric = 0;
        uint8_t fScaleCustom = 0;
        LongRatio fScale {1, 1};
        int16_t fAngleUnits = 0;
        int16_t fAnglePlaces = 0;
        DimStd fEnglishStd;
        DimStd fMetricStd;
        int32_t fDrawingSize = 0x00010001; // across in the high half, down in the low half
    };
    Side fSides[2];
    StdFrame* fFrame; // not owned
    int16_t fSideIndex = 1;
    std::vector<int16_t> fSnapIndexes; // one per layer, in document order

private:
    void Apply(int side);
};
