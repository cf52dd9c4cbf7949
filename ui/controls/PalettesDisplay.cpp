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
    UserDefaults::standardUserDefaults().setInteger(
        display ? 1 : 0, QString::fromLatin1(kPalettesDisplayKey));
    if (QLPPalettesManager* manager = QLPPalettesManager::shared())
        manager->updatePalettesVisibility();
    AppKitServices::notificationCenter().post(
        QStringLiteral("PalettesDisplayDidChangeNotification"));
}

} // namespace PalettesDisplay
