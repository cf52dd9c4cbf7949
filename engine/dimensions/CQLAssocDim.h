#pragma once

#include "engine/dimensions/CQLDimensionShape.h"
#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>
#include <string>

class IS;
struct RedrawParams;

// The base of the dimensions attached to other shapes: the measured value, the dimension's own
// format and standard, the rectangles of its text and the two tolerance texts.
class CQLAssocDim : public CQLDimensionShape {
public:
    // Every member 0, shown.
    CQLAssocDim();
    CQLAssocDim(const CQLAssocDim& other);
    CQLAssocDim(LStream* stream, int type);
    // The other platform's record.
    CQLAssocDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLAssocDim() override;

    bool IsAssociative() override;
    bool IsClosed() override;
    void WriteData(LStream* stream) override;
    int ReadExtraData(ShapeReaderContext* context) override;

    // The box behind and around the text, turned by angle.
    virtual void DrawTextBox(IS* is, RedrawParams* params, RedrawParams* other, float angle);

    double GetValue() const { return fValue; }
    void SetValue(double value) { fValue = value; }
    const std::string& GetToleranceText1() const { return fTolerance1Text; }
    const std::string& GetToleranceText2() const { return fTolerance2Text; }
    // Cut to 11 bytes.
    void SetToleranceText1(const std::string& text);
    void SetToleranceText2(const std::string& text);

    // The tolerance texts rebuilt from the format, the value and the layer.
    void UpdateToleranceTexts(CSurfaceManager* layer);
    // The rectangle of the whole text for drawing: the value and tolerance boxes widened by the
    // text gap times zoom. Fills the tolerance rectangles.
    CoordRect GetTextRectForSurface(float zoom, float drawingScale);

    double fAuxValue = 0;
    double fValue = 0;
    CoordRect fValueRect;
    DDimFormat fFormat;
    DimStd fStandard;
    CoordRect fTextRect;
    CoordRect fTolerance1Rect;
    CoordRect fTolerance2Rect;
    int64_t fReserved = 0;
    std::string fTolerance1Text;
    std::string fTolerance2Text;
};

// Draws the value and tolerance texts of the dimension centred in their rectangles.
void DrawAssocDimValueText(CQLAssocDim* dimension, CSurfaceManager* layer, IS* is);
// The same with every text turned by the dimension's angle, never upside down.
void DrawTurnedValueText(CQLAssocDim* dimension, IS* is);

// The shape hit at the point, when its type is in the list (any type without a list).
CQLShape* FindShapeAtPoint(
    CSurfaceManager* layer, const CoordPoint& point, int16_t typeCount, const int16_t* types);
// The edge of a line, rectangle, polygon or wall hit at the point; point receives its midpoint
// or the foot of the perpendicular.
bool FindShapeEdgeAtPoint(CSurfaceManager* layer, const CoordPoint& at, CoordPoint& edgeStart,
    CoordPoint& edgeEnd, CoordPoint& point, bool midpoint, CQLShape** shape, int16_t& index1,
    int16_t& index2);
// What a linear or radial dimension of the type measures between its two points (world
// units): only the horizontal difference for 65, only the vertical one for 66.
double MeasureDimensionDistance(int type, CoordPoint a, CoordPoint b);
// The signed distance of p from the line through a and b.
float PerpendicularDistance(const CoordPoint& a, const CoordPoint& b, const CoordPoint& p);
void GetRotatedRectCorners(
    const CoordRect& rect, const CoordPoint& centre, CoordPoint corners[4], float angle);
// Moves the rectangle so that its centre turns about the pivot by angle.
void TurnRectAboutPoint(CoordRect& rect, const CoordPoint& pivot, float angle);
// A 12-byte extended-precision number of the other platform's files, as the nearest double.
double ReadExtendedNumber(LStream& stream);
