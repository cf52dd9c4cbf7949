/*
 * Converts between angles, vectors and bearings for drawing geometry. Angles are in degrees and
 * grow counterclockwise from the right while v grows downwards, so straight up is 90; the arc
 * tests use bearings that grow clockwise from straight up. The rotation functions share one sine
 * and cosine pair taken from 360 minus the angle, which builds the sign flip for the downward axis
 * into the pair. Range reduction goes through one helper, so equal directions compare alike.
 */
#include "engine/geometry/Angles.h"

#include "engine/geometry/CSurfaceManager.h"

#include <cmath>

namespace {

// sin and cos of 360 - a, exact when that is a right angle.
void ExactSinCos(float angle, double& s, double& c)
{
    if (angle == 0) {
        s = 0;
        c = 1;
        return;
    }
    // An angle of 90 gives y = 270 and thus exactly -1 and 0, where the library functions would
    // leave a tiny residue in the cosine.
    const float y = 360.0f - angle;
    if (y == 0) {
        s = 0;
        c = 1;
    } else if (y == 90) {
        s = 1;
        c = 0;
    } else if (y == 180) {
        s = 0;
        c = -1;
    } else if (y == 270) {
        s = -1;
        c = 0;
    } else {
        const double r = double(y) * kDegreesToRadians;
        s = std::sin(r);
        c = std::cos(r);
    }
}

// Brings a finite value into [0, 360). Equal to stepping by 360: the remainder is exact and
// the one rounding happens in the last step either way.
float ReduceTurns(float a)
{
    float r = std::fmod(a, 360.0f);
    if (r < 0)
        r += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-10 rounds to 360 itself, which lies
    // outside the range, so it is brought back to 0.
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}

// The sweep from start through decreasing bearings to end contains the bearing.
bool BearingInSweep(float bearing, float start, float end)
{
    // Equal ends mean a full turn, so every bearing is inside.
    if (start == end)
        return true;
    const float s = NormalizeAngle(start);
    const float e = NormalizeAngle(end);
    // Both differences lie within (-360, 360): one step brings each to at most 0.
    float de = e - s;
    if (de > 0)
        de -= 360.0f;
    float da = NormalizeAngle(bearing) - s;
    if (da > 0)
        da -= 360.0f;
    // From 90 down to 0, de is -90. Bearing 45 gives da = -45 and is inside; bearing 100 gives 10,
    // stepped to -350, and is outside.
    return de <= da;
}

int16_t SaturateToInt16(double x)
{
    // Written as a negated comparison so that NaN lands here too and becomes 0, since converting
    // it to an integer is undefined.
    if (!(x > -32768.0))
        return x < 0 ? -32768 : 0;
    if (x > 32767.0)
        return 32767;
    return int16_t(x);
}

} // namespace

TSinCos::TSinCos(float angle)
{
    ExactSinCos(angle, fSin, fCos);
}

double AngleCos(float angle)
{
    double s, c;
    ExactSinCos(angle, s, c);
    return c;
}

double AngleSin(float angle)
{
    double s, c;
    ExactSinCos(angle, s, c);
    return s;
}

int32_t AngleCosFract(float angle)
{
    // Scales -1..1 to plus or minus 1073741824, which fits an int32_t.
    return int32_t(std::lround(AngleCos(angle) * 1073741824.0));
}

int32_t AngleSinFract(float angle)
{
    return int32_t(std::lround(AngleSin(angle) * 1073741824.0));
}

CoordPoint ScalePolar(float length, const TSinCos& sinCos)
{
    // Length 10 at angle 90 gives v = -10 and h = 0, a point straight above the origin.
    return CoordPoint(float(length * sinCos.fSin), float(length * sinCos.fCos));
}

CoordPoint PolarToPoint(float distance, float angle)
{
    return ScalePolar(distance, TSinCos(angle));
}

CoordPoint RotateVector(const TSinCos& sinCos, const CoordPoint& vector)
{
    const double v = vector.v, h = vector.h;
    return CoordPoint(
        float(v * sinCos.fCos + h * sinCos.fSin), float(h * sinCos.fCos - v * sinCos.fSin));
}

void RotatePoint(
    CoordPoint& out, const CoordPoint& point, const TSinCos& sinCos, const CoordPoint& centre)
{
    const double dv = double(point.v) - centre.v, dh = double(point.h) - centre.h;
    const double rv = dv * sinCos.fCos + dh * sinCos.fSin;
    const double rh = dh * sinCos.fCos - dv * sinCos.fSin;
    // Written last, after all the reading, so out may be the same object as point or centre.
    out = CoordPoint(float(centre.v + rv), float(centre.h + rh));
}

void RotateVectorByAngle(float angle, CoordPoint& out, const CoordPoint& vector)
{
    if (angle == 0)
        out = vector;
    else
        out = RotateVector(TSinCos(angle), vector);
}

void RotatePointByAngle(
    float angle, CoordPoint& out, const CoordPoint& point, const CoordPoint& centre)
{
    if (angle == 0)
        out = point;
    else
        RotatePoint(out, point, TSinCos(angle), centre);
}

CPoint RotatePointToSurface(const CoordPoint& point, const TSinCos& sinCos,
    const CoordPoint& centre, CSurfaceManager* surface)
{
    CoordPoint turned;
    RotatePoint(turned, point, sinCos, centre);
    return CPoint(surface->ModelToSurfaceLength(turned.v), surface->ModelToSurfaceLength(turned.h));
}

void RotateRectCorners(float angle, const CoordRect& rect, CoordPoint corners[4])
{
    // Corners come out as top left, top right, bottom right, bottom left, named by their place
    // before the turn.
    const CoordPoint centre(
        rect.top + (rect.bottom - rect.top) * 0.5f, rect.left + (rect.right - rect.left) * 0.5f);
    const TSinCos sinCos(angle);
    RotatePoint(corners[0], CoordPoint(rect.top, rect.left), sinCos, centre);
    RotatePoint(corners[1], CoordPoint(rect.top, rect.right), sinCos, centre);
    RotatePoint(corners[2], CoordPoint(rect.bottom, rect.right), sinCos, centre);
    RotatePoint(corners[3], CoordPoint(rect.bottom, rect.left), sinCos, centre);
}

float PointAngle(const CoordPoint& vector)
{
    if (vector.v == 0 && vector.h == 0)
        return 0;
    float t = float(std::atan2(vector.v, vector.h) * -kRadiansToDegrees) + 360.0f;
    // A vector pointing right comes to 360 and wraps to 0; one pointing up comes to 450 and wraps
    // to 90.
    if (t >= 360.0f)
        t -= 360.0f;
    return t;
}

float AxisAlignedAngle(const CoordPoint& vector)
{
    // Vectors on an axis get their angle without atan2, so the result is an exact multiple of 90.
    if (vector.h == 0) {
        if (vector.v < 0)
            return 90;
        return vector.v == 0 ? 0 : 270;
    }
    if (vector.v == 0)
        return vector.h < 0 ? 180 : 0;
    return PointAngle(vector);
}

float VectorAngleCCW(const CoordPoint& vector)
{
    double a = std::atan2(-vector.v, vector.h) * kRadiansToDegrees;
    if (a < 0)
        a += 360.0;
    return float(a);
}

float AspectScaledAngle(const CoordPoint& vector, float rh, float rv)
{
    if (rh == 0 && rv == 0)
        return 0;
    CoordPoint scaled = vector;
    // Shrinking the longer axis maps the ellipse onto a circle of the smaller radius. With rh 50
    // and rv 100, the vector v = -100, h = 50 becomes v = -50, h = 50 and gives 45.
    if (rh <= rv)
        scaled.v *= rh / rv;
    else
        scaled.h *= rv / rh;
    return PointAngle(scaled);
}

float ScaledVectorAngle(float fv, float fh, const CoordPoint& p, const CoordPoint& q)
{
    // The two differences run in opposite directions, which yields the angle of the line from q to
    // p with v pointing down.
    const double dv = double(q.v - p.v) * fv;
    const double dh = double(p.h - q.h) * fh;
    if (dv == 0 && dh == 0)
        return 0;
    double a = std::atan2(dv, dh) * kRadiansToDegrees;
    if (a < 0)
        a += 360.0;
    return float(a);
}

float NormalizeAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0;
    return ReduceTurns(angle);
}

float StoredAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // Values up to two turns keep their turns and sign, so 400 and -90 stay as they are, while 725
    // becomes 5.
    if (std::fabs(degrees) > 720)
        degrees = std::fmod(degrees, 360.0);
    return float(degrees);
}

float AngleDifference(float a, float b)
{
    float d = a - b;
    if (!std::isfinite(d))
        return 0;
    d = ReduceTurns(d);
    // The shorter way round counts: 350 and 10 differ by 340, which becomes 20.
    if (d > 180.0f)
        d = 360.0f - d;
    return d;
}

float MirrorAngle(float angle, int command)
{
    return NormalizeAngle(command == kFlipHorizontal ? -angle : 180.0f - angle);
}

void MirrorAnglePair(float& start, float& end, int command)
{
    // Mirroring reverses the sweep direction, so the ends swap roles: 30 to 60 flipped
    // horizontally becomes 300 to 330. Both are computed before either is stored, as each needs
    // the other's old value.
    const float s = MirrorAngle(end, command);
    const float e = MirrorAngle(start, command);
    start = s;
    end = e;
}

float ScaledRotationAngle(float fv, float fh, float angle)
{
    if (fv == fh)
        return angle;
    // Multiples of 90 are returned untouched, free of trigonometric rounding.
    if (angle == std::trunc(angle) && std::fmod(angle, 90.0f) == 0)
        return angle;
    const double rad = double(angle) * kDegreesToRadians;
    double r = std::atan2(std::sin(rad) * fv, std::cos(rad) * fh) * kRadiansToDegrees;
    if (r < 0)
        r += 360.0;
    // Rounds to the nearest 1/65536 of a degree.
    return float(std::trunc(r * 65536.0 + 0.5) / 65536.0);
}

bool AngleWithinArc(
    const CoordPoint& p, const CoordPoint& centre, float& angle, float start, float end)
{
    // Turns the counterclockwise angle into a bearing: a point above the centre has angle 90 and
    // bearing 0, one to the right has bearing 90.
    angle = NormalizeAngle(90.0f - PointAngle(p - centre));
    return BearingInSweep(angle, start, end);
}

bool AngleWithinEllipticalArc(const CoordPoint& p, const CoordPoint& centre, float& angle,
    float start, float end, float rotation, float rh, float rv)
{
    CoordPoint turned;
    // Turning the point back by the rotation lets the test run against an ellipse whose axes are
    // level and upright.
    RotatePointByAngle(NormalizeAngle(-rotation), turned, p, centre);
    angle = NormalizeAngle(90.0f - AspectScaledAngle(turned - centre, rh, rv));
    return BearingInSweep(angle, start, end);
}

double DegreesToDMS(double angle, int16_t& degrees, int16_t& minutes, int16_t& seconds)
{
    if (!std::isfinite(angle))
        angle = 0;
    const double whole = std::trunc(angle);
    const double minuteValue = (angle - whole) * 60.0;
    const double wholeMinutes = std::trunc(minuteValue);
    const double secondValue = (minuteValue - wholeMinutes) * 60.0 + 0.5;
    int d = SaturateToInt16(whole);
    int m = int(wholeMinutes);
    int s = int(std::trunc(secondValue));
    // Rounded seconds can carry all the way up: 359.9999 gives 59 minutes and 60.14 seconds, which
    // ends as 0, 0, 0.
    if (s == 60) {
        s = 0;
        ++m;
        if (m == 60) {
            m = 0;
            d = (d == 359) ? 0 : d + 1;
        }
    }
    degrees = int16_t(d);
    minutes = int16_t(m);
    seconds = int16_t(s);
    // The result still contains the added half and ignores the carry, so 10.5 degrees returns 0.5.
    return secondValue;
}

float DMSToDegrees(int16_t degrees, int16_t minutes, int16_t seconds)
{
    // Each part is reduced without carrying into the next: 365 degrees 30 minutes gives 5.5, and
    // 60 minutes count as 0.
    return float(
        double(degrees % 360) + double(minutes % 60) / 60.0 + double(seconds % 60) / 3600.0);
}
