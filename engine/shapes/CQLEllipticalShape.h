#pragma once

#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

class CGlobalsManager;

// The base of circles, ellipses and arcs: a centre (vertex 0), up to four further vertices,
// the radii and the creation method. The type id decides the details: 20 circle, 21 to 23
// arcs, 24 ellipse.
class CQLEllipticalShape : public CQLFillShape {
public:
    static constexpr uint8_t kVertexType = 129;

    ~CQLEllipticalShape() override;

    CoordRect ComputeExtents() override;
    void SetPenEndCap1(int code) override;
    void SetPenEndCap2(int code) override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    bool IsEditableVertex(long i) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void AppendToPath(IS* is, BezierPathOptions* options) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;

    // Stores the radii and nothing else; subclasses extend it.
    virtual void SetRadii(const CoordPoint& radii);
    // (v = vertical, h = horizontal).
    virtual void SetRadii(float horizontal, float vertical);
    // The arcs' bearings; a whole turn (0, 360) for the other shapes.
    virtual void GetArcAngles(float& start, float& end);

    // The corners of centre +- radii (top-left, top-right, bottom-right, bottom-left), turned
    // about the centre by the shape angle where it applies (types 22 and 24).
    void GetRotatedCorners(CoordPoint corners[4]);
    CoordPoint GetCenter() { return fPoints[0].GetCoordPoint(); }
    const CoordPoint& GetRadii() const { return fRadii; }
    // Types 22 and 24 draw and measure turned by fAngle.
    bool UsesAngle() const { return fShapeType == 22 || fShapeType == 24; }

    int32_t fMethod = 0;
    CoordPoint fRadii; // v vertical, h horizontal, before rotation
    DBPoint fPoints[5];
    uint8_t fReserved[8] = {};
    int16_t fReservedShort = 0;
    int32_t fReservedLong = 0;

protected:
    CQLEllipticalShape();
    // Copies the fill-shape part, the centre and the method; detached: the centre becomes a
    // plain point at its current position.
    CQLEllipticalShape(const CQLEllipticalShape& other, bool detach);
    CQLEllipticalShape(LStream* stream, int type);
    CQLEllipticalShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    // The pen of a circle's or an ellipse's extents: the outside of the stroke and the end
    // marks, in drawing units at the layer's drawing scale.
    CoordRect InflateForPen(const CoordRect& r);
    CGlobalsManager* Globals();
};

// The points at the angles a and b (counter-clockwise from the horizontal axis) and at the
// middle of the sweep from a to b; unrotated.
void ArcPointsFromAngles(const CoordPoint& centre, const CoordPoint& radii, float a, float b,
    CoordPoint* atA, CoordPoint* atB, CoordPoint* middle);
// The length from start to end (bearings) on the ellipse of radii a (horizontal) and b
// (vertical), by the root mean square of the radii.
float EllipticalArcLength(float a, float b, float start, float end);
// A vertex record of the native format from a vertex (its stored position), and back.
DDBPoint VertexToRecord(const DBPoint& vertex);
DBPoint VertexFromRecord(const DDBPoint& record);
// A 16.16 value times the legacy coordinate factor.
float ReadLegacyLength(LStream* stream);
