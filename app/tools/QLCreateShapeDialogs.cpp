/*
 * Builds the four create-shape dialogs in one way, each make function forwarding its own type to a
 * shared template.
 */
#include "app/tools/QLCreateShapeDialogs.h"

#include "platform/appkit/ControllerRegistry.h"

namespace {

// T needs a static kIdentifier and an initWithDimUnitDS that takes only the units. Units are set
// before the dialog is returned; callers must test for null.
template <typename T> std::unique_ptr<T> MakeDialog(const DimUnitDS& units)
{
    std::unique_ptr<T> dialog = ControllerRegistry::shared().make<T>(T::kIdentifier);
    if (dialog)
        dialog->initWithDimUnitDS(units);
    return dialog;
}

} // namespace

std::unique_ptr<QLCreateRectDialog> QLCreateRectDialog::make(const DimUnitDS& units)
{
    return MakeDialog<QLCreateRectDialog>(units);
}

std::unique_ptr<QLCreateCircleDialog> QLCreateCircleDialog::make(const DimUnitDS& units)
{
    return MakeDialog<QLCreateCircleDialog>(units);
}

std::unique_ptr<QLCreateRoundedRectDialog> QLCreateRoundedRectDialog::make(const DimUnitDS& units)
{
    return MakeDialog<QLCreateRoundedRectDialog>(units);
}

std::unique_ptr<QLCreateEllipticalRoundedRectDialog> QLCreateEllipticalRoundedRectDialog::make(
    const DimUnitDS& units)
{
    return MakeDialog<QLCreateEllipticalRoundedRectDialog>(units);
}
