/*
 * Converts between float model coordinates and whole surface units by one factor, GetScale(),
 * fetched through a virtual call in each conversion. A derived class that overrides it therefore
 * changes all the default conversions at once. Values going to the surface pass through
 * RoundToSurface, so converting back does not recover the lost fraction.
 */
#include "engine/geometry/CSurfaceManager.h"

#include <cmath>
#include <limits>

int RoundToSurface(float x)
{
    const float r = std::floor(x + 0.5f);
    if (!(r == r))
        return 0;
    // The largest int has no exact float, so the test is against 2^31 itself; -2^31 is exact and
    // may reach the cast.
    if (r >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (r < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

CSurfaceManager::~CSurfaceManager() = default;

float CSurfaceManager::GetZoom()
{
    return 1.0f;
}

float CSurfaceManager::GetScale()
{
    return 1.0f;
}

float CSurfaceManager::GetDrawingScale()
{
    return GetScale() / GetZoom();
}

CPoint CSurfaceManager::ModelToSurfacePoint(const CoordPoint& p)
{
    const float s = GetScale();
    CPoint out;
    out.v = RoundToSurface(p.v * s);
    out.h = RoundToSurface(p.h * s);
    return out;
}

CRect CSurfaceManager::ModelToSurfaceRect(const CoordRect& r)
{
    const float s = GetScale();
    CRect out;
    out.top = RoundToSurface(r.top * s);
    out.left = RoundToSurface(r.left * s);
    out.bottom = RoundToSurface(r.bottom * s);
    out.right = RoundToSurface(r.right * s);
    return out;
}

int CSurfaceManager::ModelToSurfaceLength(float length)
{
    return RoundToSurface(length * GetScale());
}

CoordPoint CSurfaceManager::SurfaceToModelPoint(const CPoint& p)
{
    const float s = GetScale();
    CoordPoint out;
    out.v = static_cast<float>(p.v) / s;
    out.h = static_cast<float>(p.h) / s;
    return out;
}

float CSurfaceManager::SurfaceToModelLength(int length)
{
    return static_cast<float>(length) / GetScale();
}

CoordRect CSurfaceManager::SurfaceToModelRect(const CRect& r)
{
    // Multiplies by the reciprocal, so a corner can differ in its last bit from what
    // SurfaceToModelPoint gives.
    const float k = 1.0f / GetScale();
    CoordRect out;
    out.top = static_cast<float>(r.top) * k;
    out.left = static_cast<float>(r.left) * k;
    out.bottom = static_cast<float>(r.bottom) * k;
    out.right = static_cast<float>(r.right) * k;
    return out;
}
