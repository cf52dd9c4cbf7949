/*
 * Lets dimension code ask about its layer without knowing the document code: a Dim function calls
 * the installed callback when there is one and otherwise returns a neutral default. The table is a
 * single process-wide copy that the setter replaces whole. Callbacks taking a layer are called
 * only with a non-null one, so callers may pass null and get the default.
 */
#include "engine/dimensions/DimensionLayerServices.h"

#include "engine/imaging/CGlobalsManager.h"

namespace {

DimensionLayerServices& Services()
{
    // A local static is built on first use, so the table exists even when another file's static
    // initialiser installs the callbacks.
    static DimensionLayerServices services;
    return services;
}

} // namespace

void SetDimensionLayerServices(const DimensionLayerServices& services)
{
    Services() = services;
}

const DimensionLayerServices& GetDimensionLayerServices()
{
    return Services();
}

bool DimSurfaceIsLayer(CSurfaceManager* surface)
{
    return surface && Services().fIsLayer && Services().fIsLayer(surface);
}

DimUnitDS DimLayerUnits(CSurfaceManager* layer)
{
    if (layer && Services().fDimUnits)
        return Services().fDimUnits(layer);
    // These defaults make a world length of 254 read "25.40 mm".
    DimUnitDS units;
    units.fDisplay = kDimDisplayMillimetres;
    units.fUnitToWorld = 10;
    units.fConversionTimesFraction = 1;
    units.fPlaces = 2;
    return units;
}

bool DimLayerHidesMetricUnits(CSurfaceManager* layer)
{
    return layer && Services().fHideMetricUnits && Services().fHideMetricUnits(layer);
}

uint16_t DimLayerUnitCode(CSurfaceManager* layer)
{
    // Code 0 has none of the English bits, so it counts as metric.
    return layer && Services().fUnitCode ? Services().fUnitCode(layer) : 0;
}

int DimLayerAngleUnits(CSurfaceManager* layer)
{
    return layer && Services().fAngleUnits ? Services().fAngleUnits(layer) : 0;
}

int DimLayerAnglePlaces(CSurfaceManager* layer)
{
    return layer && Services().fAnglePlaces ? Services().fAnglePlaces(layer) : 0;
}

LongRatio DimActiveLayerScale(CSurfaceManager* layer)
{
    return layer && Services().fActiveLayerScale ? Services().fActiveLayerScale(layer)
                                                 : LongRatio {1, 1};
}

LongRatio DimActiveLayerUnitRatio(CSurfaceManager* layer)
{
    return layer && Services().fActiveLayerUnitRatio ? Services().fActiveLayerUnitRatio(layer)
                                                     : LongRatio {1, 1};
}

LongRatio DimSnapStepForEntry(CSurfaceManager* layer, int16_t entry)
{
    // The zero numerator makes RoundToSnapStep leave its value alone.
    return layer && Services().fSnapStepForEntry ? Services().fSnapStepForEntry(layer, entry)
                                                 : LongRatio {0, 1};
}

std::string DimLegacyFontName(int16_t number)
{
    return Services().fLegacyFontName ? Services().fLegacyFontName(number) : "Lucida Grande";
}

std::vector<CQLShape*> DimLayerShapes(CSurfaceManager* layer)
{
    return Services().fLayerShapes && layer ? Services().fLayerShapes(layer)
                                            : std::vector<CQLShape*>();
}

double DimUnitConversion(CSurfaceManager* surface)
{
    auto* globals = dynamic_cast<CGlobalsManager*>(surface);
    // dynamic_cast passes null through, so a null surface gets 1 as well.
    return globals ? globals->GetUnitConversion(0) : 1.0;
}

CQLShape* DimShapeAtPoint(
    CSurfaceManager* layer, const CoordPoint& point, int64_t typeCount, const int16_t* types)
{
    return layer && Services().fShapeAtPoint
        ? Services().fShapeAtPoint(layer, point, typeCount, types)
        : nullptr;
}

bool DimLayerDrawsFills(CSurfaceManager* layer)
{
    // Here the default is true, unlike the other yes-or-no queries: fills are drawn unless an
    // installed callback says otherwise.
    return !layer || !Services().fGetDrawFlag || Services().fGetDrawFlag(layer);
}

int32_t DimRedrawMode(const RedrawParams* params)
{
    return params && Services().fRedrawMode ? Services().fRedrawMode(params) : 0;
}
