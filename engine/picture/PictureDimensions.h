#pragma once

#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/picture/PictRecordView.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"

#include <string>

class CQLShape;

// A dimension record of a picture comment, read and converted to host order. Points are in
// layer units (classic ones through the import scale and the unit ratio).
struct PictDimensionRecord {
    bool fClassic = true;
    bool fCenter = false; // a centre mark (sub-kind 931)
    int fType = 0; // the legacy type mapped
    float fAngle = 0;
    PenModel fPen;
    FillModel fFill;
    float fTextSize = 0;
    DDimFormat fFormat;
    DimStd fStandard;
    std::string fText; // up to 23 characters
    std::string fTolerance1; // up to 11 characters
    std::string fTolerance2;
    DBPoint fPoints[4]; // A, B, C, D; the centre mark's centre in fPoints[0]
    float fCenterSize[2] = {}; // the centre mark's size pair, as the dimension stores it
    bool fHasValue = false; // types other than 65 to 70 carry their value in their text
    double fValue = 0;
};

// The value a dimension text of 2 to 23 characters carries: all but its last character read
// as a decimal number. False for other lengths.
bool ParsePictureDimensionValue(const std::string& text, double* value);

// Builds, adds and remembers the dimension of a record, or returns null. One per dimension
// kind; the kinds without one are skipped.
using PictDimensionMaker = CQLShape* (*)(const PictDimensionRecord& record);
// The maker for a mapped type: 65 to 70 linear, 71 centre, 72 angular.
PictDimensionMaker PictureDimensionMakerFor(int type);

// False for a record shorter than its layout.
bool ReadPictureDimensionRecord(
    const PictRecordView& record, bool center, PictDimensionRecord& out);

void ImportPictureLinearDimension(const PictRecordView& record);
void ImportPictureCenterDimension(const PictRecordView& record);
