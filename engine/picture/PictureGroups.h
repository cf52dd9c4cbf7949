#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CQLShape;

// The own bitmap record of a picture comment, in host order.
struct PictBitmapRecord {
    static constexpr int16_t kVersion = 10550;
    static constexpr size_t kFixedSize = 218; // up to the colour table

    int16_t fVersion = 0;
    int32_t fFrameValue = 0;
    float fBounds[4] = {}; // top, left, bottom, right
    CoordPoint fCorners[4];
    int32_t fFrameValue2 = 0;
    int32_t fRect[4] = {};
    FillModel fFill;
    PenModel fPen;
    PixMap fPixMap;
    std::vector<uint8_t> fRest; // the colour table and what follows it
};

// Opens a group (or a meta-polygon) as a member of the open one and makes it current.
void OpenPictureGroup();
void OpenPictureMetaPoly();
// Makes the shape the next member of the open group or meta-polygon.
void AddToOpenPictureGroup(CQLShape* shape);
// Closes the open group: an empty one is deleted; the owner becomes current again.
void ClosePictureGroup();

// Turns the pending value label into an area label measuring the shape, added right after
// it (and to its group); the pending record is used up either way.
void AttachPendingValueLabel(CQLShape* shape);
// The pending object info: the name and the four fields.
void ApplyPictureObjectInfo(CQLShape* shape);

void AddPictureDataBlock(const uint8_t* bytes, size_t length);
void JoinPictureDataBlocks();
void ResetPictureDataBlocks();

// A bitmap shape from the record and the collected data blocks; nothing for another record
// version or pixels that do not make an image.
void MakePictureBitmap(const PictBitmapRecord& record);
