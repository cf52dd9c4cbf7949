#pragma once

#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/SketcherBlocks.h"

#include <cstdint>
#include <string>

class CSurfaceManager;

// The working record of a linear, radial or angular dimension while it is drawn, dragged or
// rebuilt. fID is the dimension kind.
struct LineDimSketchCommon : AdvancedGenericSketcherBlock {
    float fAngle = 0; // direction of measurement
    float fTextAngle = 0; // fAngle when the text is turned with the line, else 0
    DDimFormat fFormat;
    DimStd fStandard;
    std::string fFontName;
    float fFontSize = 0;
    CoordRect fTextRect; // value and tolerances with the text gap
    CoordRect fExtents;
    CoordRect fValueRect;
    CoordPoint fFirstPoint;
    CoordPoint fSecondPoint;
    CoordPoint fLocation;
    CoordPoint fRefStart; // the reference segment of a perpendicular dimension
    CoordPoint fRefEnd;
    CoordPoint fLeaderStart;
    CoordPoint fLeaderEnd;
    CoordPoint fShoulderStart;
    CoordPoint fShoulderEnd;
    float fValue = 0;
    std::string fText; // at most 255 bytes
    std::string fTolerance1Text;
    std::string fTolerance2Text;
    int16_t fRoundOff = 0; // the round-off index + 1
    int16_t fPlacement = 0;
    int16_t fToolStep = 0;
    // Which block this is: 0 the common part alone, 1 linear, 2 radial.
    uint8_t fBlockKind = 0;
};

// The text metrics the layouts use, in model units: the value text's width, the whole text's
// width, its height and the text gap. Writes the block's tolerance texts.
void MeasureDimensionText(LineDimSketchCommon& block, float& valueWidth, float& totalWidth,
    float& height, float& gap, CSurfaceManager* layer, float value);
// Moves the block's whole-text box off the dimension line for the display types 2 and 3.
void ApplyTextDisplayOffset(LineDimSketchCommon& block, CSurfaceManager* layer, float textHeight);
