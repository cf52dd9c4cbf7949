#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>

class CSurfaceManager;

// Angles are float degrees in one of two conventions:
//  - directions: 0 points right (+h), 90 up (-v), counter-clockwise on the page; a unit vector
//    at angle a is (v = -sin a, h = cos a);
//  - bearings of arcs: b = 90 - a, 0 up, 90 right, clockwise on the page.
// Every sine and cosine is exact at 0, 90, 180 and 270 degrees.

// The conversion factors in use throughout (truncated, not pi/180 and 180/pi).
constexpr double kDegreesToRadians = 0.017453292519943;
constexpr double kRadiansToDegrees = 57.295779513082;

// Flip commands.
constexpr int kFlipHorizontal = -701;
constexpr int kFlipVertical = -702;

// A rotation as sin(360 - a) and cos(360 - a): v' = v*fCos + h*fSin, h' = h*fCos - v*fSin
// turns a vector counter-clockwise on the page by a.
struct TSinCos {
    double fSin = 0;
    double fCos = 1;

    TSinCos() = default;
    explicit TSinCos(float angle);
};

// cos(360 - a) and sin(360 - a), exact at right angles.
double AngleCos(float angle);
double AngleSin(float angle);
// The same as 2.30 fixed-point values.
int32_t AngleCosFract(float angle);
int32_t AngleSinFract(float angle);

CoordPoint ScalePolar(float length, const TSinCos& sinCos);
CoordPoint PolarToPoint(float distance, float angle);

CoordPoint RotateVector(const TSinCos& sinCos, const CoordPoint& vector);
void RotatePoint(
    CoordPoint& out, const CoordPoint& point, const TSinCos& sinCos, const CoordPoint& centre);
void RotateVectorByAngle(float angle, CoordPoint& out, const CoordPoint& vector);
void RotatePointByAngle(
    float angle, CoordPoint& out, const CoordPoint& point, const CoordPoint& centre);
// The turned point with each coordinate converted as a length onto the surface.
CPoint RotatePointToSurface(const CoordPoint& point, const TSinCos& sinCos,
    const CoordPoint& centre, CSurfaceManager* surface);
// Corners top-left, top-right, bottom-right, bottom-left, turned about the rectangle's centre.
void RotateRectCorners(float angle, const CoordRect& rect, CoordPoint corners[4]);

// Direction of a vector.
float PointAngle(const CoordPoint& vector);
float AxisAlignedAngle(const CoordPoint& vector);
float VectorAngleCCW(const CoordPoint& vector);
// Eccentric angle of a point relative to an ellipse centre with radii rh, rv.
float AspectScaledAngle(const CoordPoint& vector, float rh, float rv);
// Direction from q to p with the differences scaled by fv and fh.
float ScaledVectorAngle(float fv, float fh, const CoordPoint& p, const CoordPoint& q);

// Into [0, 360); a non-finite angle gives 0.
float NormalizeAngle(float angle);
// An angle in degrees as read from a file or the pasteboard: one that is not finite reads as 0,
// one beyond two turns is brought within one (fmod, sign kept); any other is kept as it is.
float StoredAngle(double degrees);
// The unsigned difference, in [0, 180].
float AngleDifference(float a, float b);
// Bearing mirrored by a flip command.
float MirrorAngle(float angle, int command);
// A sweep mirrored by a flip command, its ends exchanged to keep its direction.
void MirrorAnglePair(float& start, float& end, int command);
// A shape's rotation once its drawing is scaled by fv vertically and fh horizontally.
float ScaledRotationAngle(float fv, float fh, float angle);

// Whether p, seen from the centre, lies within the sweep from the bearing start through
// decreasing bearings to end (equal ends: a full turn). angle receives p's bearing.
bool AngleWithinArc(
    const CoordPoint& p, const CoordPoint& centre, float& angle, float start, float end);
bool AngleWithinEllipticalArc(const CoordPoint& p, const CoordPoint& centre, float& angle,
    float start, float end, float rotation, float rh, float rv);

// Degrees, minutes and seconds. DegreesToDMS returns the seconds before truncation.
double DegreesToDMS(double angle, int16_t& degrees, int16_t& minutes, int16_t& seconds);
float DMSToDegrees(int16_t degrees, int16_t minutes, int16_t seconds);
