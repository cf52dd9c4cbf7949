/*
 * Holds the star tool's settings in one shared object and swaps them with a record's values, so
 * repeated runs alternate between two states.
 */
#include "engine/undo/StarToolPropertiesUndoInfo.h"

#include "engine/core/CQLPNotificationCenter.h"

#include <utility>

StarToolSettings& SharedStarToolSettings()
{
    static StarToolSettings settings;
    return settings;
}

StarToolPropertiesUndoInfo::StarToolPropertiesUndoInfo(int16_t numberOfSides, int16_t thickness)
    : fNumberOfSides(numberOfSides)
    , fThickness(thickness)
{
}

void StarToolPropertiesUndoInfo::Do()
{
    StarToolSettings& settings = SharedStarToolSettings();
    std::swap(fNumberOfSides, settings.fNumberOfSides);
    std::swap(fThickness, settings.fThickness);
    // Posted after both swaps, so an observer that reads the settings sees the new pair.
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "StarAttributesDidChangedNotification", nullptr, nullptr);
}

void StarToolPropertiesUndoInfo::UndoRedo()
{
    Do();
}
