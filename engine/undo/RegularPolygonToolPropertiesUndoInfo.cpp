/*
 * Swaps a number of sides with one shared tool setting and notifies observers after each swap.
 */
#include "engine/undo/RegularPolygonToolPropertiesUndoInfo.h"

#include "engine/core/CQLPNotificationCenter.h"

#include <utility>

RegularPolygonToolSettings& SharedRegularPolygonToolSettings()
{
    // Created on the first call and then shared by every caller.
    static RegularPolygonToolSettings settings;
    return settings;
}

RegularPolygonToolPropertiesUndoInfo::RegularPolygonToolPropertiesUndoInfo(int16_t numberOfSides)
    : fNumberOfSides(numberOfSides)
{
}

void RegularPolygonToolPropertiesUndoInfo::Do()
{
    // With 6 set and 8 in the record, the setting becomes 8 and the record holds 6 for undo.
    std::swap(fNumberOfSides, SharedRegularPolygonToolSettings().fNumberOfSides);
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "RegularPolygonAttributesDidChangedNotification", nullptr, nullptr);
}

void RegularPolygonToolPropertiesUndoInfo::UndoRedo()
{
    Do();
}
