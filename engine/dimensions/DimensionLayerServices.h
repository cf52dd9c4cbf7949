#pragma once

#include "engine/dimensions/DimUnitDS.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>
#include <string>
#include <vector>

class CQLShape;
class CSurfaceManager;
struct CoordPoint;
struct RedrawParams;

// What dimensions ask of the layer they lie on and of the document's font table, which live
// above this folder. The document side installs the answers; without them a dimension lies on
// a plain surface: millimetres, no hidden unit names, decimal degrees, 1:1 and no snap step.
struct DimensionLayerServices {
    bool (*fIsLayer)(CSurfaceManager* surface) = nullptr;
    DimUnitDS (*fDimUnits)(CSurfaceManager* layer) = nullptr;
    bool (*fHideMetricUnits)(CSurfaceManager* layer) = nullptr;
    uint16_t (*fUnitCode)(CSurfaceManager* layer) = nullptr;
    int (*fAngleUnits)(CSurfaceManager* layer) = nullptr;
    int (*fAnglePlaces)(CSurfaceManager* layer) = nullptr;
    LongRatio (*fActiveLayerScale)(CSurfaceManager* layer) = nullptr;
    LongRatio (*fActiveLayerUnitRatio)(CSurfaceManager* layer) = nullptr;
    // The step of the layer's snap list entry, {0, 1} when there is none. The layer's own
    // snap index and grid stay as they are.
    LongRatio (*fSnapStepForEntry)(CSurfaceManager* layer, int16_t entry) = nullptr;
    // The front-most shape hit at the point (drawing units), when its type is listed (any type
    // without a list).
    CQLShape* (*fShapeAtPoint)(
        CSurfaceManager* layer, const CoordPoint& point, int64_t typeCount, const int16_t* types)
        = nullptr;
    bool (*fGetDrawFlag)(CSurfaceManager* layer) = nullptr;
    // The draw mode of the redraw parameters (bit 2: grey).
    int32_t (*fRedrawMode)(const RedrawParams* params) = nullptr;
    // The font name of a legacy font number.
    std::string (*fLegacyFontName)(int16_t number) = nullptr;
    // The shapes of the layer from the back, members of groups included.
    std::vector<CQLShape*> (*fLayerShapes)(CSurfaceManager* layer) = nullptr;
};

void SetDimensionLayerServices(const DimensionLayerServices& services);
const DimensionLayerServices& GetDimensionLayerServices();

bool DimSurfaceIsLayer(CSurfaceManager* surface);
DimUnitDS DimLayerUnits(CSurfaceManager* layer);
bool DimLayerHidesMetricUnits(CSurfaceManager* layer);
uint16_t DimLayerUnitCode(CSurfaceManager* layer);
int DimLayerAngleUnits(CSurfaceManager* layer);
int DimLayerAnglePlaces(CSurfaceManager* layer);
LongRatio DimActiveLayerScale(CSurfaceManager* layer);
LongRatio DimActiveLayerUnitRatio(CSurfaceManager* layer);
LongRatio DimSnapStepForEntry(CSurfaceManager* layer, int16_t entry);
std::string DimLegacyFontName(int16_t number);
std::vector<CQLShape*> DimLayerShapes(CSurfaceManager* layer);
CQLShape* DimShapeAtPoint(
    CSurfaceManager* layer, const CoordPoint& point, int64_t typeCount, const int16_t* types);
bool DimLayerDrawsFills(CSurfaceManager* layer);
int32_t DimRedrawMode(const RedrawParams* params);
// The surface's unit conversion (1 for a surface that is no globals manager).
double DimUnitConversion(CSurfaceManager* surface);
