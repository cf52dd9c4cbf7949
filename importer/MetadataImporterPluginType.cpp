/*
 * Hands out reference-counted importer instances and passes file requests on to
 * QLSpotlightImporter. The factory makes an instance holding one reference, callers reach the
 * functions through the table in its first member, and the release that brings the count to zero
 * frees it. The registry is told of the instance on creation and again on destruction, and the two
 * calls must stay paired.
 */
#include "importer/MetadataImporterPluginType.h"

#include "importer/PlugInInstanceRegistry.h"
#include "importer/QLSpotlightImporter.h"

namespace {

// The entries are positional and must keep the order of the struct's members.
const MetadataImporterInterface kImporterInterface = {
    nullptr,
    MetadataImporterQueryInterface,
    MetadataImporterPluginAddRef,
    MetadataImporterPluginRelease,
    GetMetadataForFile,
};

PlugInUUID Identifier(const char* text)
{
    return PlugInUUID::FromString(text).value_or(PlugInUUID {});
}

} // namespace

void* MetadataImporterPluginFactory(void* /*allocator*/, const PlugInUUID& typeID)
{
    if (typeID != Identifier(kMetadataImporterTypeID))
        return nullptr;
    return AllocMetadataImporterPluginType(Identifier(kQuillonImporterFactoryID));
}

MetadataImporterPluginType* AllocMetadataImporterPluginType(const PlugInUUID& factoryID)
{
    auto* instance = new MetadataImporterPluginType {};
    instance->conduitInterface = &kImporterInterface;
    instance->factoryID = factoryID;
    PlugInInstanceRegistry::AddInstanceForFactory(factoryID);
    // The caller owns this first reference: a successful query raises the count to 2, and two
    // releases then free the instance.
    instance->refCount = 1;
    return instance;
}

void DeallocMetadataImporterPluginType(MetadataImporterPluginType* instance)
{
    if (!instance)
        return;
    // Copied out first, as the instance is gone by the time the registry is told.
    const PlugInUUID factoryID = instance->factoryID;
    delete instance;
    if (!factoryID.IsNull())
        PlugInInstanceRegistry::RemoveInstanceForFactory(factoryID);
}

PlugInResult MetadataImporterQueryInterface(void* instance, PlugInUUID interfaceID, void** answer)
{
    auto* plugin = static_cast<MetadataImporterPluginType*>(instance);
    if (plugin
        && (interfaceID == Identifier(kMetadataImporterInterfaceID)
            || interfaceID == Identifier(kIUnknownInterfaceID))) {
        plugin->conduitInterface->AddRef(plugin);
        if (answer)
            *answer = plugin;
        return kPlugInOK;
    }
    if (answer)
        *answer = nullptr;
    return kPlugInNoInterface;
}

uint32_t MetadataImporterPluginAddRef(void* instance)
{
    auto* plugin = static_cast<MetadataImporterPluginType*>(instance);
    return uint32_t(++plugin->refCount);
}

uint32_t MetadataImporterPluginRelease(void* instance)
{
    auto* plugin = static_cast<MetadataImporterPluginType*>(instance);
    // The atomic decrement lets one thread alone see 0. The result is kept in a local because the
    // instance may be freed before the return below.
    const int32_t count = --plugin->refCount;
    if (count == 0)
        DeallocMetadataImporterPluginType(plugin);
    return uint32_t(count < 0 ? 0 : count);
}

bool GetMetadataForFile(void* /*instance*/, QVariantMap* attributes, const QString& contentTypeUTI,
    const QString& pathToFile)
{
    try {
        std::unique_ptr<QLSpotlightImporter> importer
            = QLSpotlightImporter::spotlightImporterWithContentTypeUTI(
                contentTypeUTI, pathToFile, attributes);
        return importer && importer->doImport();
    } catch (...) {
        return false;
    }
}
