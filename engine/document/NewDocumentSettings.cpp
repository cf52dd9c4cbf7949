/*
 * Owns one settings record in Slot, builds it from the document preferences on demand and hands
 * out a reference. References taken before ResetNewDocumentSettings must not be used after it.
 */
#include "engine/document/NewDocumentSettings.h"

#include "engine/document/DocumentPreferences.h"

#include <memory>

namespace {

std::unique_ptr<NewDocumentSettings>& Slot()
{
    static std::unique_ptr<NewDocumentSettings> record;
    return record;
}

} // namespace

NewDocumentSettings& GetNewDocumentSettings()
{
    std::unique_ptr<NewDocumentSettings>& record = Slot();
    if (!record) {
        // Filled completely before it moves into the slot, so an exception on the way leaves the
        // slot empty.
        auto built = std::make_unique<NewDocumentSettings>();
        DocumentPreferences& preferences = GetDocumentPreferences();
        preferences.LoadDocUnitsFromPreferences(built->fSettings, true);
        preferences.LoadFlatPageFormatPreference(built->fSettings, true);
        const bool custom = preferences.GetUseCustomColors();
        for (int i = 0; i < kInterfaceColorCount; ++i)
            built->fInterfaceColors[i]
                = custom ? preferences.GetCustomColor(i) : GetBuiltInInterfaceColor(i);
        record = std::move(built);
    }
    return *record;
}

void ResetNewDocumentSettings()
{
    Slot().reset();
}
