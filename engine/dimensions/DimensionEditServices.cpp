/*
 * Keeps one process-wide table of edit callbacks; setting it replaces the whole table, and the
 * getter returns a reference to it.
 */
#include "engine/dimensions/DimensionEditServices.h"

namespace {
DimensionEditServices& Services()
{
    static DimensionEditServices services;
    return services;
}
} // namespace

void SetDimensionEditServices(const DimensionEditServices& services)
{
    Services() = services;
}

const DimensionEditServices& GetDimensionEditServices()
{
    return Services();
}
