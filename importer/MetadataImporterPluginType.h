#pragma once

#include "importer/PlugInUUID.h"

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstdint>

// The importer's plug-in entry, in the shape a search indexer's host loads: a factory that
// makes an instance for the metadata importer type, and an instance whose first member is
// its interface table (a reserved entry, then QueryInterface, AddRef, Release and the
// importer call).

using PlugInResult = int32_t;
inline constexpr PlugInResult kPlugInOK = 0;
inline constexpr PlugInResult kPlugInNoInterface = PlugInResult(0x80000004u);

// The identifiers, in text form.
inline constexpr char kQuillonImporterFactoryID[] = "5D94788C-375C-44BE-92BB-0AE28ACB80C5";
inline constexpr char kMetadataImporterTypeID[] = "8B08C4BF-415B-11D8-B3F9-0003936726FC";
inline constexpr char kMetadataImporterInterfaceID[] = "6EBC27C4-899C-11D8-84AE-0003936726FC";
inline constexpr char kIUnknownInterfaceID[] = "00000000-0000-0000-C000-000000000046";

struct MetadataImporterInterface {
    void* reserved;
    PlugInResult (*QueryInterface)(void* instance, PlugInUUID interfaceID, void** answer);
    uint32_t (*AddRef)(void* instance);
    uint32_t (*Release)(void* instance);
    bool (*GetMetadataForFile)(void* instance, QVariantMap* attributes,
        const QString& contentTypeUTI, const QString& pathToFile);
};

// One instance: made zero-filled on the heap by AllocMetadataImporterPluginType.
struct MetadataImporterPluginType {
    const MetadataImporterInterface* conduitInterface;
    PlugInUUID factoryID; // null once none is held
    std::atomic<int32_t> refCount;
};

// An instance for the metadata importer type, counted for the factory identifier; null for
// any other type. The allocator is not used.
void* MetadataImporterPluginFactory(void* allocator, const PlugInUUID& typeID);

MetadataImporterPluginType* AllocMetadataImporterPluginType(const PlugInUUID& factoryID);
void DeallocMetadataImporterPluginType(MetadataImporterPluginType* instance);

// The instance itself, its count raised, for the importer interface or IUnknown; otherwise
// a null answer and kPlugInNoInterface.
PlugInResult MetadataImporterQueryInterface(void* instance, PlugInUUID interfaceID, void** answer);
uint32_t MetadataImporterPluginAddRef(void* instance);
// Frees the instance when the count was 1 before.
uint32_t MetadataImporterPluginRelease(void* instance);

// Reads one file and stores its text under kMDItemTextContent: true when text was stored.
// A content type of none of the eight types, an unreadable file or one without text gives
// false and leaves the attributes as they were. Nothing thrown inside leaves the call.
bool GetMetadataForFile(void* instance, QVariantMap* attributes, const QString& contentTypeUTI,
    const QString& pathToFile);
