#include "engine/actions/ResizeAction.h"

ResizeAction::ResizeAction(Layer* layer)
    : DestructiveAction(0, layer)
{
}
