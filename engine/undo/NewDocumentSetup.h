#pragma once

#include "engine/document/InterfaceColors.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>

class CDocument;

// What the New Document window chose for a blank drawing.
struct NewDocumentChoices {
    bool fMetric = false;
    uint16_t fUnitCode = 1028;
    uint16_t fPlaces = 2;
    uint16_t fResolution = 72;
    bool fHideMetricUnits = true;
    LongRatio fScale {1, 1};
    int16_t fInterfaceColorFlags = 0;
    InterfaceColor fInterfaceColors[kInterfaceColorCount];
};

// Gives a blank document the chosen units, places, resolution and scale through one set-up
// change that is performed at once and never registered: the document's undo manager is
// emptied and stays so. Then the document takes the interface colours. Nothing without a
// document.
void ApplyNewDocumentSettings(const NewDocumentChoices& choices, CDocument* document);
