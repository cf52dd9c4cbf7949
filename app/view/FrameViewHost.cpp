/*
 * Defines the view interface's virtual destructor out of line, in one place.
 */
#include "app/view/FrameViewHost.h"

FrameViewHost::~FrameViewHost() = default;
