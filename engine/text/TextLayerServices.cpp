/*
 * Answers a text's questions about its layer through installed callbacks, with a default wherever
 * the callback or the object asked about is missing. Installing replaces the whole set, so
 * callbacks left null return to their defaults.
 */
#include "engine/text/TextLayerServices.h"

namespace {
TextLayerServices& Services()
{
    static TextLayerServices services;
    return services;
}
} // namespace

void SetTextLayerServices(const TextLayerServices& services)
{
    Services() = services;
}

const TextLayerServices& GetTextLayerServices()
{
    return Services();
}

double TextUnitsPerPoint(CSurfaceManager* layer)
{
    const double u = layer && Services().fUnitsPerPoint ? Services().fUnitsPerPoint(layer) : 1.0;
    // A zero or negative answer becomes 1, so the result is positive for callers that scale or
    // divide by it.
    return u > 0 ? u : 1.0;
}

bool TextLayerHidesText(CSurfaceManager* layer)
{
    return layer && Services().fIsTextHidden && Services().fIsTextHidden(layer);
}

bool TextLayerHidesClippedBounds(CSurfaceManager* layer)
{
    return layer && Services().fIsHideClippedTextBounds
        && Services().fIsHideClippedTextBounds(layer);
}

bool TextLayerDrawsFills(CSurfaceManager* layer)
{
    return !layer || !Services().fGetDrawFlag || Services().fGetDrawFlag(layer);
}

int32_t TextRedrawMode(const RedrawParams* params)
{
    return params && Services().fRedrawMode ? Services().fRedrawMode(params) : 0;
}

bool TextQueryPoint(const AuxiliaryHandleQueryParams* query, CoordPoint* point)
{
    // On false the point is left as it was; otherwise it must not be null.
    if (!query || !Services().fQueryPoint)
        return false;
    *point = Services().fQueryPoint(query);
    return true;
}
