/*
 * Stores and compares dash patterns, keeping up to 16 lengths inside the object and longer lists
 * in a shared, constant vector.
 */
#include "platform/graphics/GraphicsState.h"

#include <algorithm>

void DashPattern::Set(double phase, const double* lengths, std::size_t count)
{
    fPhase = std::isfinite(phase) ? phase : 0;
    if (!lengths)
        count = 0;
    fCount = count;
    fSpill.reset();
    if (count > kInline) {
        fSpill = std::make_shared<const std::vector<double>>(lengths, lengths + count);
    } else if (count > 0) {
        // Slots past count keep older values, so readers must stop at fCount.
        std::copy(lengths, lengths + count, fInline.begin());
    }
}

bool operator==(const DashPattern& l, const DashPattern& r)
{
    return l.fPhase == r.fPhase && l.fCount == r.fCount
        && std::equal(l.Lengths(), l.Lengths() + l.fCount, r.Lengths());
}
