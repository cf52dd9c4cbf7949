#pragma once

#include "engine/document/TextParams.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"

#include <cstdint>

// The current attributes that new shapes take, with the document's print and view switches.
// Fields named fCarried... are only read and written by the file format.
struct DrawingAttributes {
    FillModel fFillModel;
    PenModel fPenModel;
    TextParams fTextParams; // its colour is the default text colour
    ParallelAttr fParallelAttr;
    int16_t fPrintOptions = 0;
    int16_t fAngleSnap = 0;
    int16_t fCarried16 = 0;
    int16_t fDashIndex = 0;
    uint8_t fCarriedByte1 = 0;
    uint8_t fShowGridLines = 0;
    uint8_t fHideText = 0;
    uint8_t fShowRulers = 0;
    uint8_t fSnapToObject = 0;
    uint8_t fStandardRulers = 0;
    uint8_t fHidePageBreaks = 0;
    uint8_t fCarriedByte2 = 0;
    int32_t fCarried32 = 0;
    int32_t fPenStyle = 0;
    int32_t fCarriedValue1 = 0;
    float fCarriedLength1 = 0;
    int32_t fCarriedValue2 = 0;
    int32_t fCarriedValue3 = 0;
    float fCarriedLength2 = 0;
    float fCarriedLength3 = 0;
    int32_t fCarriedValue4 = 0;
    int16_t fInterfaceColorFlags = 0;
    int16_t fDimEndCapRatio1 = 100; // hundredths
    int16_t fDimEndCapRatio2 = 100;
    int16_t fHideMetricUnits = 1;
    uint8_t fPrintBackground = 0;
    uint8_t fShowGuideLines = 0;
    uint8_t fSmartSnap = 0;
    uint8_t fSnapToGuides = 0;
    uint8_t fDimEndMark1 = 0;
    uint8_t fDimEndMark2 = 0;
    int16_t fDimensionMode = 0;
    int32_t fGridType = 0;
    uint8_t fHideClippedTextBounds = 0;
};

// Default fill, pen, text and parallel-line attributes; the print and view switches zero but
// the dimension end-cap ratios (100 and 100), the hidden metric units (1), the guide lines
// shown (1) and the dimension end marks (6 and 6). The values that only the file format
// carries are kept.
void ResetDrawingAttributes(DrawingAttributes* attributes);
