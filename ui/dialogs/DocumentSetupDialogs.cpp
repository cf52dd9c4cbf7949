#include "ui/dialogs/DocumentSetupDialogs.h"

#include "ui/dialogs/QLDocConfigWindowController.h"
#include "ui/dialogs/QLDrawingSizeWindowController.h"
#include "ui/dialogs/QLInterfaceColorsWindowController.h"

void RegisterDocumentSetupDialogs()
{
    RegisterDocConfigDialog();
    RegisterDrawingSizeDialog();
    RegisterInterfaceColorsDialog();
}
