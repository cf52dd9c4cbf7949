/*
 * Ties each shape-size dialog interface to the class that implements it, so that callers can get a
 * dialog by identifier without including the concrete controllers. Nothing is built at
 * registration; a controller is created when its factory is called.
 */
#include "ui/dialogs/ShapeSizeDialogs.h"

#include "platform/appkit/ControllerRegistry.h"
#include "ui/dialogs/QLPCreateCircleWindowController.h"
#include "ui/dialogs/QLPCreateRectWindowControllers.h"
#include "ui/dialogs/QLPCreateRoundedRectangleEllipticalWindowController.h"
#include "ui/dialogs/QLPCreateRoundedRectangleWindowController.h"

void RegisterShapeSizeDialogs()
{
    ControllerRegistry& registry = ControllerRegistry::shared();
    // The cast makes the lambda return the interface the identifier belongs to, not the concrete
    // class. The factory keeps no pointer to what it makes.
    registry.registerFactory(QLCreateRectDialog::kIdentifier,
        [] { return static_cast<QLCreateRectDialog*>(new QLPCreateRectWindowControllers()); });
    registry.registerFactory(QLCreateCircleDialog::kIdentifier,
        [] { return static_cast<QLCreateCircleDialog*>(new QLPCreateCircleWindowController()); });
    registry.registerFactory(QLCreateRoundedRectDialog::kIdentifier, [] {
        return static_cast<QLCreateRoundedRectDialog*>(
            new QLPCreateRoundedRectangleWindowController());
    });
    registry.registerFactory(QLCreateEllipticalRoundedRectDialog::kIdentifier, [] {
        return static_cast<QLCreateEllipticalRoundedRectDialog*>(
            new QLPCreateRoundedRectangleEllipticalWindowController());
    });
}
