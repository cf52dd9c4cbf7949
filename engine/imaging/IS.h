#pragma once

#include "engine/geometry/CSurfaceManager.h"
#include "engine/imaging/ISTypes.h"

#include <cstddef>
#include <cstdint>
#include <utility>

struct PenModel;

// What a line shape's stroke is made of besides its ends.
struct LineStroke {
    const PenModel* pen = nullptr;
    int penStyle = 0;
    CGlobalsManager* globals = nullptr;
    bool outline = false;
};

// Where the drawing stood when a line began.
struct LineStrokeMark {
    bool valid = false;
    uint64_t draws = 0;
    std::size_t saves = 0;
};

// Lines that follow one another in a drawing, all with one stroke, handed over in batches.
class LineSource {
public:
    // The ends of up to count more lines, a and b of line i at ends[2i] and ends[2i+1], as
    // StrokeLineAgain takes them: the number handed over, 0 when no more follow.
    virtual int NextLines(GPoint* ends, int count) = 0;
    // Gives back the last count lines handed over, to be drawn as usual.
    virtual void PutBack(int count) = 0;
    // How many shapes at most lie ahead of the lines still to be handed over, 0 when not
    // known. A source that tells may have NextLines called from another thread while the
    // calling one draws; NextLines then reads the drawing and the imaging system and changes
    // nothing but the source.
    virtual std::size_t Ahead() const { return 0; }

protected:
    ~LineSource() = default;
};

// The imaging system: the one interface through which every shape draws. The defaults draw
// nothing; the implementations map the operations onto a graphics context, a region or a
// measuring sink. Path operations take x (horizontal) first.
class IS : public CSurfaceManager {
public:
    IS();
    ~IS() override;

    virtual bool DrawsEndMarks();
    virtual void BeginDrawing();
    virtual void EndDrawing();
    virtual void SaveState();
    virtual void RestoreState();
    virtual void SetShouldAntialias(bool antialias);
    virtual void SetAllowsAntialiasing(bool allows);
    virtual void SetBlendMode(int mode);
    virtual void BeginPath();
    virtual void ClosePath();
    virtual void StrokePath();
    virtual void StrokeHairline();
    virtual void MoveTo(float x, float y);
    virtual void MoveTo(const GPoint& p);
    virtual void LineTo(float x, float y);
    virtual void LineTo(const GPoint& p);
    // Angles in degrees (the region builder takes radians here).
    virtual void AddArc(int clockwise, float cx, float cy, float radius, float start, float end);
    // Angles in radians.
    virtual void AddEllipticalArc(
        int clockwise, float cx, float cy, float rx, float ry, float start, float end);
    virtual void AddArc(const GPoint& centre, int clockwise, float radius, float start, float end);
    virtual void AddArcRadians(
        int clockwise, float cx, float cy, float radius, float start, float end);
    virtual void AddArcRadians(
        const GPoint& centre, int clockwise, float radius, float start, float end);
    virtual void AddArcToPoint(float x1, float y1, float x2, float y2, float radius);
    virtual void AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius);
    virtual void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    virtual void CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end);
    virtual void AddRect(const GRect& r);
    virtual void AddEllipseInRect(const GRect& r);
    virtual void SetLineWidth(float width);
    virtual void SetLineDash(const double* lengths, int count, float phase);
    virtual void Clip();
    virtual void EOClip();
    virtual void ClipToRect(const GRect& r);
    virtual GRect GetPathBoundingBox();
    virtual void Rotate(float degrees);
    virtual void RotateRadians(float radians);
    virtual void Translate(float dx, float dy);
    virtual void Translate(const float* d);
    virtual void Scale(float sx, float sy);
    virtual void Scale(const float* s);
    virtual void ConcatCTM(const AffineTransform& t);
    virtual AffineTransform GetCTM();
    virtual void Flush();

    // Twelve operations that no imaging system overrides; they keep fixed answers.
    virtual int ReservedQuery1();
    virtual int ReservedQuery2();
    virtual int ReservedQuery3();
    virtual int ReservedQuery4();
    virtual int ReservedQuery5();
    virtual std::pair<int, int> ReservedQuery6();
    virtual int ReservedQuery7();
    virtual int ReservedQuery8();
    virtual void ReservedOperation9();
    virtual void ReservedOperation10();
    virtual int ReservedQuery11();
    virtual void ReservedOperation12();

    virtual void SetAlpha(float alpha);
    virtual void SetFillColor(float red, float green, float blue, float alpha);
    virtual void SetStrokeColor(float red, float green, float blue, float alpha);
    virtual void FillRect(const CRect& r);
    virtual void SetLineCap(int cap);
    virtual void SetLineJoin(int join);
    virtual void SetFillColorSpace(const ColorSpace& space);
    virtual void SetFillPattern(const Pattern& pattern, const double* components);
    virtual void EOFillPath();
    virtual void FillPath();
    virtual float SnapCoordinate(float x);
    virtual void SetPixelSnapping(bool snap);
    virtual bool GetPixelSnapping();
    virtual void SetTransform(const AffineTransform& t, float factor);
    virtual void ClearTransform();
    virtual void ReplacePathWithStrokedPath();
    virtual void DrawShading(const Shading& shading);
    virtual void SetPatternPhase(const GSize& phase);
    virtual void SetStrokeColorSpace(const ColorSpace& space);
    virtual void SetStrokePattern(const Pattern& pattern, const double* components);
    virtual void DrawImage(const GRect& r, const Image& image);
    // 0 fill, 1 even-odd fill, 2 stroke, 3 fill and stroke, 4 even-odd fill and stroke.
    virtual void DrawPath(int mode);
    virtual bool IsScreen();
    virtual bool DrawsLikeScreen();
    virtual bool IsPrintOutput();
    virtual float ScaleLengthForOutput(float length);
    virtual CoordPoint ScalePointForOutput(const CoordPoint& p);
    virtual CoordRect ScaleRectForOutput(const CoordRect& r);
    virtual double GetOutputFactor();
    // What ScalePointForOutput and ScaleRectForOutput do at an output factor f.
    static CoordPoint ScalePoint(const CoordPoint& p, double f)
    {
        return CoordPoint(static_cast<float>(p.v * f), static_cast<float>(p.h * f));
    }
    static CoordRect ScaleRect(const CoordRect& r, double f)
    {
        return CoordRect(static_cast<float>(r.top * f), static_cast<float>(r.left * f),
            static_cast<float>(r.bottom * f), static_cast<float>(r.right * f));
    }
    virtual float GetTransformFactor();

    // Line shapes drawn one after another with one pen. A line drawn in full goes between
    // BeginLineStroke and EndLineStroke, and is remembered when its drawing was one stroke of
    // a lone segment. StrokeLineAgain then strokes the next one's a-b (what MoveTo and LineTo
    // would be given in its bracket) the same way, when the stroke is the same and nothing
    // has changed since; otherwise it answers false and draws nothing. By default nothing is
    // remembered.
    virtual LineStrokeMark BeginLineStroke();
    virtual void EndLineStroke(const LineStroke& stroke, const LineStrokeMark& mark);
    virtual bool StrokeLineAgain(const LineStroke& stroke, const GPoint& a, const GPoint& b);
    // What StrokeLineAgain does, to the lines of one stroke the source hands over, up to the
    // first it cannot stroke so; that one and those after it are put back. By default none is
    // taken.
    virtual void StrokeLinesAgain(const LineStroke& stroke, LineSource& source);

    uint8_t GetPenMode() const { return fPenMode; }
    void SetPenMode(uint8_t mode) { fPenMode = mode; }

private:
    uint8_t fPenMode = 0;
};
