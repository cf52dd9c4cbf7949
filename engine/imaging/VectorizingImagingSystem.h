/*
 * Two pieces of state work together: the current transform, which maps incoming coordinates, and
 * the point list, which the path calls extend and the measuring methods read. A caller sets up the
 * transform, calls BeginPath, draws the shape and then asks for the area or length. Without a new
 * BeginPath, the next shape is added to the same list.
 */
#pragma once

#include "engine/geometry/TDynamicArray.h"
#include "engine/imaging/IS.h"

// A measuring sink: records the outline a shape draws as a polyline in device space,
// flattening arcs and curves, and reports its signed area and its length.
class VectorizingImagingSystem : public IS {
public:
    // The position is already transformed and must not be mapped again.
    struct PathPoint {
        double x;
        double y;
        int32_t kind; // 0 a move, 1 a line
    };

    VectorizingImagingSystem();
    ~VectorizingImagingSystem() override;

    void BeginDrawing() override;
    void EndDrawing() override;
    void SaveState() override;
    void RestoreState() override;
    void BeginPath() override;
    void ClosePath() override;
    void MoveTo(float x, float y) override;
    void MoveTo(const GPoint& p) override;
    void LineTo(float x, float y) override;
    void LineTo(const GPoint& p) override;
    // Angles are in degrees here and in radians in AddArcRadians, to which this converts.
    void AddArc(int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArc(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddArcRadians(
        int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArcRadians(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddArcToPoint(float x1, float y1, float x2, float y2, float radius) override;
    void AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius) override;
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
    void CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end) override;
    void Rotate(float degrees) override;
    void RotateRadians(float radians) override;
    void Translate(float dx, float dy) override;
    void Translate(const float* d) override;
    void Scale(float sx, float sy) override;
    void Scale(const float* s) override;
    AffineTransform GetCTM() override;

    // The current transform becomes m followed by the current one (m applies first).
    virtual void PrependTransform(const AffineTransform& m);

    float GetArea() const;
    float GetLength() const;

    // A reference to the live list: later path calls change what it shows.
    const TDynamicArray<PathPoint>& GetPoints() const { return fPoints; }

private:
    // Append takes device coordinates, AppendMapped user coordinates.
    void Append(double x, double y, int32_t kind);
    void AppendMapped(double x, double y, int32_t kind);
    void AppendLineUnlessLast(double x, double y);
    void ArcPoint(double cx, double cy, float radius, float angle, int32_t kind);
    void Subdivide(const GPoint* P, int lo, int mid, int hi, GPoint A, GPoint M, GPoint B);

    AffineTransform fTransform;
    TDynamicArray<PathPoint> fPoints;
    // A stack of transforms: SaveState pushes and RestoreState pops the newest.
    TDynamicArray<AffineTransform> fSaved;
};
