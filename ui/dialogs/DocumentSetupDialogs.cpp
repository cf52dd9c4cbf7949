/*
 * Calls the registration functions of seven set-up dialogs, so that a single call makes them all
 * available. Each dialog registers itself in its own function, and a further set-up dialog needs
 * its call added here.
 */
#include "ui/dialogs/DocumentSetupDialogs.h"

#include "ui/dialogs/QLDimensionStandardWindowController.h"
#include "ui/dialogs/QLDocConfigWindowController.h"
#include "ui/dialogs/QLDrawingSizeWindowController.h"
#include "ui/dialogs/QLInterfaceColorsWindowController.h"
#include "ui/dialogs/QLNewDocumentWindowController.h"
#include "ui/dialogs/QLPDimensionFormatWindowController.h"
#include "ui/dialogs/QLPDimensionObjectStandardsWindowController.h"

void RegisterDocumentSetupDialogs()
{
    RegisterDocConfigDialog();
    RegisterDrawingSizeDialog();
    RegisterInterfaceColorsDialog();
    RegisterNewDocumentDialog();
    RegisterDimensionStandardDialog();
    RegisterDimensionFormatDialog();
    RegisterDimensionObjectStandardsDialog();
}
