/*
 * Makes the create-line dialog through the registry and gives it units before returning it; a null
 * result is passed on.
 */
#include "app/tools/QLCreateLineDialog.h"

#include "platform/appkit/ControllerRegistry.h"

std::unique_ptr<QLCreateLineDialog> QLCreateLineDialog::make(
    const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces)
{
    std::unique_ptr<QLCreateLineDialog> dialog
        = ControllerRegistry::shared().make<QLCreateLineDialog>(kIdentifier);
    if (dialog)
        dialog->initWithDimUnitDS(units, angleUnit, anglePlaces);
    return dialog;
}
