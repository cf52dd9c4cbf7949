/*
 * Reads a colour list into a palette, passing the version on to ColorInfo so that the list header
 * and its entries are read in the same form.
 */
#include "engine/document/ColorList.h"

#include "engine/stream/LStream.h"

namespace {

constexpr int kOldListHeaderWords = 7;
constexpr int kOldListUncounted = 4;

} // namespace

void ReadColorListFromStream(
    LStream& stream, std::vector<ColorInfo>& palette, int version, bool withPresenceWord)
{
    if (withPresenceWord) {
        uint64_t present = 0;
        stream >> present;
        if (present == 0)
            return;
    }
    int16_t count = 0;
    stream >> count;
    int entries = count;
    if (version < kFloatColorVersion) {
        for (int i = 0; i < kOldListHeaderWords; ++i) {
            int16_t unused = 0;
            stream >> unused;
        }
        // A count of 20 gives 16 entries; a count of 3 gives -1, and the loop below does not run.
        entries = count - kOldListUncounted;
    }
    for (int i = 0; i < entries; ++i) {
        ColorInfo entry;
        entry.ReadObjectFromStream(stream, version);
        // Appended only once fully read, so a throw leaves no partial entry in the palette.
        palette.push_back(entry);
    }
}
