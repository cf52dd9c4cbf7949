/*
 * Builds a frame dialog by identifier and gives it the frame before returning it; null passes
 * through.
 */
#include "app/view/DocumentDialogs.h"

#include "platform/appkit/ControllerRegistry.h"

std::unique_ptr<QLFrameDialog> QLFrameDialog::make(const QString& identifier, StdFrame* frame)
{
    std::unique_ptr<QLFrameDialog> dialog
        = ControllerRegistry::shared().make<QLFrameDialog>(identifier);
    if (dialog)
        dialog->createWindowControllerWith(frame);
    return dialog;
}
