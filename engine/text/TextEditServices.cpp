/*
 * Keeps one process-wide set of edit callbacks, replaced whole on each install.
 */
#include "engine/text/TextEditServices.h"

namespace {
TextEditServices gServices;
}

void SetTextEditServices(const TextEditServices& services)
{
    gServices = services;
}

const TextEditServices& GetTextEditServices()
{
    return gServices;
}
