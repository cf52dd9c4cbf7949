#pragma once

#include "engine/document/CGradientPattern.h"
#include "engine/picture/PictRecordView.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDocument;
class CQLShape;
struct PictBitmapRecord;

// The shared parts of the own-object records and the readers that build shapes from them.
// Offsets count from the start of the comment data (the signature). Records shorter than
// their layout build nothing; the list of fills seen is emptied all the same.

// The classic pen record (16 bytes, big-endian) against the document's colours and dashes.
PenModel ConvertPicturePen(const uint8_t* record, CDocument* document);
// A classic fill record: kind and index.
FillModel ConvertPictureFill(int16_t kind, int16_t index, CDocument* document);
// The fix-ups against the builder's state that every imported pen and fill takes.
void AdjustPicturePenAndFill(PenModel& pen, FillModel* fill);
// A classic 16.16 point times the import scale, in layer units, with the type byte.
DBPoint ReadClassicPoint(const PictRecordView& record, size_t at, uint8_t type = 0x81);
// A version-6 point of two float32, taken as it is.
DBPoint ReadVersion6Point(const PictRecordView& record, size_t at, uint8_t type = 0x81);
// A classic 16.16 length times the import scale and the layer's unit ratio.
double ReadClassicLength(const PictRecordView& record, size_t at);
// The version-6 pen (72 bytes) and fill (28 bytes) at their offsets.
PenModel ReadVersion6Pen(const PictRecordView& record, size_t at);
FillModel ReadVersion6Fill(const PictRecordView& record, size_t at);
// The classic 16.16 value rounded to the nearest whole number, halves away from zero.
int32_t Fix2Long(int32_t fixed);

void ImportPictureLine(const PictRecordView& record);
void ImportPictureRectangle(const PictRecordView& record, int subKind);
void ImportPictureRoundRectangle(const PictRecordView& record, int subKind);
void ImportPictureCircle(const PictRecordView& record, int subKind);
void ImportPictureArc(const PictRecordView& record, int subKind);
void ImportPictureEllipticalArc(const PictRecordView& record);
void ImportPictureEllipse(const PictRecordView& record, int subKind);
void ImportPictureCurve(const PictRecordView& record, int subKind);
void ImportPicturePolygon(const PictRecordView& record, int subKind);
// The parallel line (926) or polygon (927) of a record, before it becomes a wall; null for a
// short record. The caller owns it.
CQLShape* BuildPictureParallelShape(const PictRecordView& record, int subKind);
// The wall made from that shape goes to the layer.
void ImportPictureParallel(const PictRecordView& record, int subKind);
void ReadPictureTextFrame(const PictRecordView& record);
void ImportPictureText(const PictRecordView& record);
// The head of a gradient record and its stops (five float32 each: red, green, blue, alpha,
// position).
struct PictGradientRecord {
    float fOpacity = 1;
    int32_t fRadial = 0; // non-zero: radial
    double fValues[2] = {}; // its two geometric values
    std::vector<GradientStop> fStops;
};
// (size - 16) / 20 stops; false for a record under 16 bytes.
bool ReadPictureGradientRecord(PictGradientRecord& out, const PictRecordView& record);

// False for a record shorter than its fixed part.
bool ReadPictureBitmapRecord(PictBitmapRecord& out, const PictRecordView& record);
