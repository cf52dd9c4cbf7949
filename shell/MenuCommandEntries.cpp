/*
 * Hands the distribute routine to the shared command entries as distributeSelection.
 */
#include "shell/MenuCommandEntries.h"

#include "app/tools/editing/AlignDistribute.h"
#include "app/view/DocumentWindowServices.h"

void InstallMenuCommandEntries()
{
    DocumentCommandEntries::shared().distributeSelection = DistributeSelection;
}
