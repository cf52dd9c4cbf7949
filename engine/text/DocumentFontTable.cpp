/*
 * Turns font numbers from older drawings into names, using a table installed for the whole process
 * and a bundled property list. The installed table is asked first; LegacyFontNameForID goes on to
 * the list and then to a fixed name. A pointer from GetDocumentFontTable is good until the next
 * install or release.
 */
#include "engine/text/DocumentFontTable.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace {

std::unique_ptr<FontNumberTable>& InstalledTable()
{
    static std::unique_ptr<FontNumberTable> table;
    return table;
}

// "TEFontIDs": font numbers in decimal to names, loaded on first use.
const QVariantMap& ResourceFontNames()
{
    // Loaded once per process; a missing resource leaves an empty map, and lookups then fall
    // through to the fixed name.
    static const QVariantMap names = [] {
        const std::optional<QByteArray> data = Bundle::mainBundle().dataForResource(
            QStringLiteral("TEFontIDs"), QStringLiteral("plist"));
        return data ? PropertyList::fromData(*data).toMap() : QVariantMap();
    }();
    return names;
}

} // namespace

void SetDocumentFontTable(std::unique_ptr<FontNumberTable> table)
{
    InstalledTable() = std::move(table);
}

void ReleaseDocumentFontTable()
{
    InstalledTable().reset();
}

const FontNumberTable* GetDocumentFontTable()
{
    return InstalledTable().get();
}

std::string DocumentFontNameForNumber(int16_t number)
{
    if (const FontNumberTable* table = GetDocumentFontTable()) {
        for (const FontNumberEntry& entry : *table) {
            // The first entry with the number decides: an overlong name ends the search with an
            // empty result, even if a duplicate number follows.
            if (entry.fNumber == number)
                return entry.fName.size() <= 127 ? entry.fName : std::string();
        }
    }
    return {};
}

std::string LegacyFontNameForID(int16_t number)
{
    std::string name = DocumentFontNameForNumber(number);
    if (!name.empty())
        return name;
    const QString listed = ResourceFontNames().value(QString::number(number)).toString();
    if (!listed.isEmpty())
        return listed.toStdString();
    return "Lucida Grande";
}
