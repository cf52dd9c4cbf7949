#pragma once

#include "engine/document/DocSettings.h"
#include "engine/document/InterfaceColors.h"

// The settings record of the New Document dialog, which keeps the user's choices in it.
struct NewDocumentSettings {
    DocSettings fSettings;
    InterfaceColor fInterfaceColors[kInterfaceColorCount];
};

// The one record, built on first use: the stored units and page format even while the Option
// key is held, and the preferences' custom interface colours while they use them, else the
// built-in ones.
NewDocumentSettings& GetNewDocumentSettings();
// Drops the record; the next GetNewDocumentSettings builds it again (tests).
void ResetNewDocumentSettings();
