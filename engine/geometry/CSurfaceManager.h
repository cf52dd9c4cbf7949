#pragma once

#include "engine/geometry/CPoint.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

class CGlobalsManager;

// Conversions between model space (the drawing's float coordinates) and surface space (whole
// device units). Layers, the globals manager and every imaging system derive from it.
class CSurfaceManager {
public:
    virtual ~CSurfaceManager();

    virtual float GetZoom();
    virtual float GetScale();
    virtual float GetDrawingScale();
    virtual CPoint ModelToSurfacePoint(const CoordPoint& p);
    virtual CRect ModelToSurfaceRect(const CoordRect& r);
    virtual int ModelToSurfaceLength(float length);
    virtual CoordPoint SurfaceToModelPoint(const CPoint& p);
    virtual float SurfaceToModelLength(int length);
    virtual CoordRect SurfaceToModelRect(const CRect& r);
    // This as a globals manager, or null: what a dynamic cast answers, without its cost.
    virtual CGlobalsManager* AsGlobalsManager() { return nullptr; }
};

// floor(x + 0.5) in single precision, saturated to the int range (NaN gives 0).
int RoundToSurface(float x);
