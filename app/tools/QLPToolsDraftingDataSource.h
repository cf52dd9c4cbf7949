#pragma once

#include "app/tools/framework/QLToolsController.h"

#include <QVariantList>
#include <QVariantMap>

#include <cstdint>

// The tool variants of each tool type, read from the bundle resource "DraftingTools": keys
// are types written with "%i", values arrays of dictionaries with "toolID", "imageName",
// "selectedImageName" and "title". One per process; a missing resource is tried again on
// every use.
class QLPToolsDraftingDataSource final : public QLToolsDataSource {
public:
    static QLPToolsDraftingDataSource& sharedInstance();

    // Loaded on first use; empty when the resource is missing.
    const QVariantMap& resourcesDictionary();
    QVariantList resourcesForToolType(int16_t type) override;
    // The first entry of the type whose "toolID" is the id; empty when none.
    QVariantMap resourcesForToolType(int16_t type, int64_t toolId);
    // The index of the first entry with the id; NotFound when none.
    int64_t indexOfResourcesForToolType(int16_t type, int64_t toolId);
    int64_t nextToolIDForToolType(int16_t type, int64_t toolId) override;

    // Drops the loaded dictionary (tests).
    void reset() { m_resources.clear(); }

private:
    QLPToolsDraftingDataSource() = default;

    QVariantMap m_resources;
};
