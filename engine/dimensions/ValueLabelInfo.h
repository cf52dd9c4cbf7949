#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"

#include <cstdint>
#include <string>

// A measured value on its way into an area or perimeter label: the value, where the label
// goes, its formatted text and how it is drawn.
struct ValueLabelInfo {
    CoordRect fTextRect;
    CoordRect fBounds;
    PenModel fPen;
    FillModel fTextColor;
    int16_t fFlags = 0;
    float fAngle = 0;
    CoordPoint fLabelPoint;
    double fValue = 0;
    std::string fText;
};
