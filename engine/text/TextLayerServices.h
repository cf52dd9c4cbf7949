#pragma once

#include <cstdint>

#include "engine/geometry/CoordPoint.h"

class AuxiliaryHandleQueryParams;
class CSurfaceManager;
struct RedrawParams;

// What a text asks of the layer it lies on and of the drawing visitor, which live above the
// text folder. The document side installs the answers; without them a text lies on a plain
// layer: one unit a point, text shown, clipped-text bounds shown, fills drawn, normal mode.
struct TextLayerServices {
    double (*fUnitsPerPoint)(CSurfaceManager* layer) = nullptr;
    bool (*fIsTextHidden)(CSurfaceManager* layer) = nullptr;
    bool (*fIsHideClippedTextBounds)(CSurfaceManager* layer) = nullptr;
    bool (*fGetDrawFlag)(CSurfaceManager* layer) = nullptr;
    // The draw mode of the redraw parameters (bit 2: outline only).
    int32_t (*fRedrawMode)(const RedrawParams* params) = nullptr;
    // The point of an auxiliary-handle query.
    CoordPoint (*fQueryPoint)(const AuxiliaryHandleQueryParams* query) = nullptr;
};

void SetTextLayerServices(const TextLayerServices& services);
const TextLayerServices& GetTextLayerServices();

double TextUnitsPerPoint(CSurfaceManager* layer);
bool TextLayerHidesText(CSurfaceManager* layer);
bool TextLayerHidesClippedBounds(CSurfaceManager* layer);
bool TextLayerDrawsFills(CSurfaceManager* layer);
int32_t TextRedrawMode(const RedrawParams* params);
// False without the service.
bool TextQueryPoint(const AuxiliaryHandleQueryParams* query, CoordPoint* point);
