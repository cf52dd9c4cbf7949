#pragma once

#include "engine/document/Preferences.h"

#include <QString>

#include <cstdint>

// The one preferences record: built and loaded from the user defaults on the first call
// (that first construction is safe against concurrent callers), then kept until exit.
Preferences& GetPreferences();
// Drops the record, so that the next GetPreferences builds and loads a new one (tests).
void ResetPreferences();

// The plain functions of the user-interface layer; each goes through GetPreferences.
int32_t GetWindowAtStartupPreference();
int32_t GetNewDocumentTypePreference();
// The selected template's name; a null string when it is not UTF-8.
QString CopySelectedTemplateNamePreference();
void SavePreferences();
bool GetUseAutoSavePreference();
void SetUseAutoSavePreference(bool use);
