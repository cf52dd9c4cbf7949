#pragma once

#include "engine/document/CScaleTable.h"
#include "engine/document/InterfaceColors.h"
#include "engine/geometry/LongRatio.h"
#include "engine/undo/NewDocumentSetup.h"

#include <QPageLayout>

#include <cstdint>

// What the New Document window edits: one record for the process, made on first use from
// the stored new-document settings and kept, Cancel or not, until the process ends.
struct NewDocumentSheetSettings {
    CScaleTable fScaleTable;
    int16_t fScaleIndex = 4;
    int fUnitType = 0;
    bool fIsMetric = false;
    uint16_t fUnits = 1028;
    int16_t fPlaces = 2;
    int16_t fResolution = 72;
    bool fHideMetricUnits = true;
    LongRatio fScaleRatio {1, 1};
    bool fCustomScaleOptionsExpanded = false;
    uint16_t fColorUsageMask = 0;
    InterfaceColor fColors[kInterfaceColorCount];
    QPageLayout fPrintInfo;
};

NewDocumentSheetSettings& GetNewDocumentSheetSettings();
// Drops the record; the next use builds it again (tests).
void ResetNewDocumentSheetSettings();
// The colour the preferences give for a blank drawing: their custom colour while custom
// colours are on, else the built-in one.
InterfaceColor LoadNewDocumentInterfaceColor(int which);
// What a blank drawing takes from the record.
NewDocumentChoices MakeNewDocumentChoices(const NewDocumentSheetSettings& settings);
