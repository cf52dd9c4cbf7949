#pragma once

#include "importer/PlugInUUID.h"

#include <cstdint>

// The count of live plug-in instances for each factory identifier, as a host keeps it to
// know when a plug-in may be unloaded. Safe to use from any thread.
namespace PlugInInstanceRegistry {

void AddInstanceForFactory(const PlugInUUID& factory);
// A factory without instances stays at 0.
void RemoveInstanceForFactory(const PlugInUUID& factory);
int64_t InstanceCountForFactory(const PlugInUUID& factory);

} // namespace PlugInInstanceRegistry
