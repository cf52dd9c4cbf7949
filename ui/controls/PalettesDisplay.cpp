/*
 * Reads and changes the palettes setting. A change goes to the palettes manager when there is one;
 * otherwise the value is stored here and the notification posted, in that order, so that observers
 * read the new value.
 */
#include "ui/controls/PalettesDisplay.h"

#include "app/view/DocumentWindowServices.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QVariant>

namespace PalettesDisplay {

bool palettesDisplay()
{
    const QVariant value = UserDefaults::standardUserDefaults().objectForKey(
        QString::fromLatin1(kPalettesDisplayKey));
    // Only integer types count, so a stored true or the string "1" reads as off.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toULongLong() == 1;
    default:
        return false;
    }
}

void setPalettesDisplay(bool display)
{
    if (DocumentPalettesManager* manager = DocumentPalettesManager::shared()) {
        manager->setPalettesDisplay(display);
        return;
    }
    UserDefaults::standardUserDefaults().setInteger(
        display ? 1 : 0, QString::fromLatin1(kPalettesDisplayKey));
    AppKitServices::notificationCenter().post(
        QStringLiteral("PalettesDisplayDidChangeNotification"));
}

} // namespace PalettesDisplay
