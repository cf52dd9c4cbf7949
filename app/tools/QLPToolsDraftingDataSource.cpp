/*
 * Looks up tool variants in a property list that is loaded once and kept. Every query goes through
 * resourcesDictionary, then picks the list for a type and searches it by "toolID".
 */
#include "app/tools/QLPToolsDraftingDataSource.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

QLPToolsDraftingDataSource& QLPToolsDraftingDataSource::sharedInstance()
{
    static QLPToolsDraftingDataSource instance;
    return instance;
}

const QVariantMap& QLPToolsDraftingDataSource::resourcesDictionary()
{
    // An empty map doubles as the "not loaded" mark, so no separate flag is kept.
    if (m_resources.isEmpty()) {
        const auto data
            = Bundle::mainBundle().dataForResource(QStringLiteral("DraftingTools"), QStringLiteral("plist"));
        if (data)
            m_resources = PropertyList::fromData(*data).toMap();
    }
    return m_resources;
}

QVariantList QLPToolsDraftingDataSource::resourcesForToolType(int16_t type)
{
    // Type 3 is looked up under the key "3". An absent key gives an empty list.
    return resourcesDictionary().value(QString::asprintf("%i", int(type))).toList();
}

QVariantMap QLPToolsDraftingDataSource::resourcesForToolType(int16_t type, int64_t toolId)
{
    // The index must be tested before at(), which requires a valid position.
    const int64_t index = indexOfResourcesForToolType(type, toolId);
    if (index == NotFound)
        return {};
    return resourcesForToolType(type).at(qsizetype(index)).toMap();
}

int64_t QLPToolsDraftingDataSource::indexOfResourcesForToolType(int16_t type, int64_t toolId)
{
    const QVariantList list = resourcesForToolType(type);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toMap().value(QStringLiteral("toolID")).toLongLong() == toolId)
            return i;
    return NotFound;
}

int64_t QLPToolsDraftingDataSource::nextToolIDForToolType(int16_t type, int64_t toolId)
{
    const QVariantList list = resourcesForToolType(type);
    if (list.isEmpty())
        return NotFound;
    const int64_t index = indexOfResourcesForToolType(type, toolId);
    // Steps to the following entry and wraps at the end. With ids 10, 11, 12, id 11 gives 12, and
    // id 12 gives 10; an id not in the list also gives 10.
    const qsizetype next = index == NotFound || index + 1 >= list.size() ? 0 : qsizetype(index + 1);
    return list.at(next).toMap().value(QStringLiteral("toolID")).toLongLong();
}
