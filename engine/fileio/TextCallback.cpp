/*
 * Turns an empty callback into a kErrParam exception.
 */
#include "engine/fileio/TextCallback.h"

#include "engine/geometry/LException.h"

void RequireTextCallback(const TextCallback& callback)
{
    if (!callback)
        LException::Throw(kErrParam);
}
