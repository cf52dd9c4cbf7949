/*
 * Looks up a key in the main bundle's string tables, converting from UTF-8 to QString and back.
 */
#include "engine/document/LocalizedString.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringConversions.h"

#include <cstring>

namespace {

bool DecodeUtf8(const char* text, QString& out)
{
    return DecodeString(text, qsizetype(std::strlen(text)), kStringEncodingUTF8, out);
}

} // namespace

std::string GetLocalizedString(const char* key, const char* table)
{
    QString k;
    QString t;
    // A null table skips decoding and leaves t empty.
    if (!key || !DecodeUtf8(key, k) || (table && !DecodeUtf8(table, t)))
        return std::string();
    return Bundle::mainBundle().localizedString(k, QString(), t).toStdString();
}
