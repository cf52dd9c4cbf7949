#pragma once

#include <cstdint>

class CDocument;

// Fills the document's distance display record for the unit code and places, lets every
// dimension of every layer take the new units, then posts "DBDocumentDimUnitsDidChange".
void ApplyDimensionUnits(CDocument* document, uint16_t unitCode, int16_t places);
// After the angle units or places changed: every dimension is formatted again, then
// "DBDocumentAngDimUnitsDidChange" is posted.
void ApplyAngleDimUnitsChange(CDocument* document);
