/*
 * Holds the two fixed lists of standard drawing scales and turns a ratio into a 1-based position
 * and back. Searches by ratio run through FindScaleIndex, which looks for equal terms and, on
 * request, falls back to the nearest value. CScaleTable adds the choice of list and one custom
 * scale, which takes the position right after the list. Layer records store these positions, so
 * reordering a list would change the scale they refer to.
 */
#include "engine/document/CScaleTable.h"

#include "engine/dimensions/Units.h"

#include <cmath>

namespace {

// Terms are matched as written, so 3:48 is not an exact match for 1:16. The list is not sorted by
// value (1:192 precedes 1:120), which rules out a binary search.
constexpr LongRatio kEnglishScales[] = {
    {10, 1}, {4, 1}, {2, 1}, {1, 1}, {1, 2}, //
    {1, 4}, {1, 8}, {1, 12}, {3, 48}, {1, 24}, //
    {3, 96}, {1, 48}, {1, 64}, {1, 96}, {1, 192}, //
    {1, 120}, {1, 240}, {1, 360}, {1, 480}, {1, 600}, //
    {1, 1200}, {1, 2400}, {1, 6000}, {1, 12000}, {1, 60000}, //
};

constexpr LongRatio kMetricScales[] = {
    {10, 1}, {5, 1}, {4, 1}, {5, 2}, {2, 1}, //
    {1, 1}, {1, 2}, {2, 5}, {1, 5}, {1, 10}, //
    {1, 20}, {1, 25}, {1, 50}, {1, 100}, {1, 200}, //
    {1, 500}, {1, 1000}, {1, 2000}, {1, 5000}, {1, 10000}, //
    kPlaceholderScale, {1, 1250}, {1, 2500}, //
};

constexpr int32_t kEnglishCount = int32_t(sizeof(kEnglishScales) / sizeof(kEnglishScales[0]));
constexpr int32_t kMetricCount = int32_t(sizeof(kMetricScales) / sizeof(kMetricScales[0]));
constexpr int32_t kLongestList = kEnglishCount > kMetricCount ? kEnglishCount : kMetricCount;

const ScaleList gEnglishList {kEnglishScales, kEnglishCount};
const ScaleList gMetricList {kMetricScales, kMetricCount};

bool SameTerms(const LongRatio& a, const LongRatio& b)
{
    return a.fN == b.fN && a.fD == b.fD;
}

double LogOf(const LongRatio& r)
{
    return std::log(double(r.fN) / double(r.fD));
}

bool FoundExactly(const ScaleList& list, const LongRatio& ratio)
{
    return FindScaleIndex(list, ratio, nullptr, false) != 0;
}

} // namespace

int32_t FindScaleIndex(const ScaleList& list, LongRatio ratio, LongRatio* out, bool nearest)
{
    const double target = LogOf(ratio);
    int32_t best = 0;
    double bestDistance = 0;
    for (int32_t i = list.fCount; i >= 1; --i) {
        const LongRatio& entry = list.fEntries[i - 1];
        if (SameTerms(entry, ratio)) {
            if (out)
                *out = entry;
            return i;
        }
        // The placeholder equals 1:1 in value and would shadow the real 1:1.
        if (SameTerms(entry, kPlaceholderScale))
            continue;
        // Logarithms measure the factor between two scales: for 3:1 in the English list, 4:1 is
        // off by 4/3 and 2:1 by 3/2, so 4:1 at position 2 wins where plain differences would tie.
        const double distance = std::fabs(LogOf(entry) - target);
        if (best == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (!nearest || best == 0)
        return 0;
    if (out)
        *out = list.fEntries[best - 1];
    return best;
}

CScaleTable::CScaleTable()
{
    fTableType = IsMetricMeasurementSystem() ? kMetricTable : kEnglishTable;
    SetCustomScale(LongRatio {0, 0});
}

CScaleTable::CScaleTable(const CScaleTable& other)
    : fTableType(other.fTableType)
{
    SetCustomScale(other.fCustomScale);
}

CScaleTable& CScaleTable::operator=(const CScaleTable& other)
{
    fTableType = other.fTableType;
    // Passed by value, so assigning a table to itself keeps the scale although SetCustomScale
    // zeroes the field first.
    SetCustomScale(other.fCustomScale);
    return *this;
}

CScaleTable::~CScaleTable() = default;

const ScaleList& CScaleTable::EnglishList()
{
    return gEnglishList;
}

const ScaleList& CScaleTable::MetricList()
{
    return gMetricList;
}

void CScaleTable::SetCustomScale(LongRatio ratio)
{
    // Cleared first, so a refused ratio leaves no custom scale rather than the previous one. 1:5
    // stands only in the metric list and is kept; it counts as custom while the English table is
    // selected.
    fCustomScale = LongRatio {0, 0};
    if (!(FoundExactly(gEnglishList, ratio) && FoundExactly(gMetricList, ratio)))
        fCustomScale = ratio;
}

bool CScaleTable::HasCustomScale() const
{
    return IsValidLongRatio(fCustomScale) && !FoundExactly(GetList(), fCustomScale);
}

const ScaleList& CScaleTable::GetList() const
{
    return fTableType == kMetricTable ? gMetricList : gEnglishList;
}

int32_t CScaleTable::GetCount() const
{
    return GetList().fCount + (HasCustomScale() ? 1 : 0);
}

LongRatio CScaleTable::GetScale(int32_t position) const
{
    const ScaleList& list = GetList();
    if (position >= 1 && position <= list.fCount)
        return list.fEntries[position - 1];
    if (position == list.fCount + 1 && HasCustomScale())
        return fCustomScale;
    return kMissingScale;
}

int32_t CScaleTable::FindScale(LongRatio ratio, bool nearest) const
{
    const ScaleList& list = GetList();
    const bool custom = HasCustomScale();
    // Two past GetCount(): 27 for the English list alone, 28 with a custom scale. GetScale answers
    // kMissingScale there, so the marker survives the round trip.
    if (LongRatiosEqual(ratio, kMissingScale))
        return list.fCount + (custom ? 1 : 0) + 2;
    if (!custom)
        return FindScaleIndex(list, ratio, nullptr, nearest);
    LongRatio entries[kLongestList + 1];
    for (int32_t i = 0; i < list.fCount; ++i)
        entries[i] = list.fEntries[i];
    // Placed last, the custom scale is compared first and wins a tie: in a nearest search for
    // 2:32, a custom 1:16 at 26 beats the equal 3:48 at 9.
    entries[list.fCount] = fCustomScale;
    return FindScaleIndex(ScaleList {entries, list.fCount + 1}, ratio, nullptr, nearest);
}

int32_t CScaleTable::FindScaleOrMarker(LongRatio ratio, LongRatio* out) const
{
    const ScaleList& list = GetList();
    if (LongRatiosEqual(ratio, kMissingScale)) {
        if (out)
            *out = kMissingScale;
        // A custom scale is not counted here: the marker is 27 for English and 25 for metric
        // either way.
        return list.fCount + 2;
    }
    return FindScaleIndex(list, ratio, out, true);
}

int32_t CScaleTable::FindEnglishScale(LongRatio ratio, LongRatio* out, bool nearest)
{
    return FindScaleIndex(gEnglishList, ratio, out, nearest);
}

int32_t CScaleTable::FindMetricScale(LongRatio ratio, LongRatio* out, bool nearest)
{
    return FindScaleIndex(gMetricList, ratio, out, nearest);
}
