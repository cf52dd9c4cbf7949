#include "ui/dialogs/DocumentSetupDialogs.h"

#include "ui/dialogs/QLDocConfigWindowController.h"
#include "ui/dialogs/QLDrawingSizeWindowController.h"
#include "ui/dialogs/QLInterfaceColorsWindowController.h"
#include "ui/dialogs/QLNewDocumentWindowController.h"

void RegisterDocumentSetupDialogs()
{
    RegisterDocConfigDialog();
    RegisterDrawingSizeDialog();
    RegisterInterfaceColorsDialog();
    RegisterNewDocumentDialog();
}
