/*
 * Parses the 36-character text form into 16 bytes in reading order, and gives no value at the
 * first character out of place.
 */
#include "importer/PlugInUUID.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<PlugInUUID> PlugInUUID::FromString(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    PlugInUUID uuid;
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        // Reading i + 1 stays inside the text because the groups between the hyphens have even
        // lengths: 8, 4, 4, 4 and 12.
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "7f" gives 7 * 16 + 15 = 127.
        uuid.bytes[n++] = uint8_t(high * 16 + low);
        i += 2;
    }
    return uuid;
}

bool PlugInUUID::IsNull() const
{
    for (uint8_t b : bytes) {
        if (b != 0)
            return false;
    }
    return true;
}
