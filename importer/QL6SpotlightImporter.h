#pragma once

#include "importer/QLSpotlightImporter.h"

#include <cstdint>

// Takes the ready-made index text of a version-6 drawing or template whole: a uint32 length
// and that many UTF-8 bytes in the chunk of slot 1056.
class QL6SpotlightImporter : public QLSpotlightImporter {
public:
    using QLSpotlightImporter::QLSpotlightImporter;

    static constexpr int32_t kTextSlot = 1056;

    // A length past the end of the file, or bytes that are not UTF-8, give no text.
    bool doImport() override;
};
