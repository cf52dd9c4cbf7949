/*
 * Makes the side panels through the shared controller registry, so this code depends on
 * identifiers and not on panel classes. The caller owns the result.
 */
#include "app/view/PanelFactories.h"

#include "platform/appkit/ControllerRegistry.h"

std::unique_ptr<ViewController> makeLeftPanelViewController()
{
    return ControllerRegistry::shared().make<ViewController>(
        QString::fromLatin1(kLeftPanelControllerIdentifier));
}

std::unique_ptr<ViewController> makeRightPanelViewController()
{
    return ControllerRegistry::shared().make<ViewController>(
        QString::fromLatin1(kRightPanelControllerIdentifier));
}

QLSidePanel::~QLSidePanel() = default;
