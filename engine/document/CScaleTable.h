#pragma once

#include "engine/geometry/LongRatio.h"

#include <cstdint>

// A list of standard drawing scales, walked by 1-based position.
struct ScaleList {
    const LongRatio* fEntries;
    int32_t fCount;
};

// The ratio that stands for a missing scale.
constexpr LongRatio kMissingScale {1, 1000000000};
// The entry of the metric list that holds no real scale.
constexpr LongRatio kPlaceholderScale {65535, 65535};

// The 1-based position of the entry with the same terms as ratio, searched from the last;
// stored in out. Without such an entry: with nearest, the entry closest in logarithm (the
// higher position on a tie; the placeholder entry never wins), else 0 with out untouched.
int32_t FindScaleIndex(const ScaleList& list, LongRatio ratio, LongRatio* out, bool nearest);

// The document's standard drawing scales: the English or the metric list, and at most one
// custom scale after them.
class CScaleTable {
public:
    enum : int32_t { kEnglishTable = 0, kMetricTable = 1 };

    // Metric when the system measures in metric units; no custom scale.
    CScaleTable();
    CScaleTable(const CScaleTable& other);
    CScaleTable& operator=(const CScaleTable& other);
    virtual ~CScaleTable();

    static const ScaleList& EnglishList();
    static const ScaleList& MetricList();

    // Kept unless the ratio stands with the same terms in both lists.
    void SetCustomScale(LongRatio ratio);
    LongRatio GetCustomScale() const { return fCustomScale; }
    void ClearCustomScale() { fCustomScale = LongRatio {0, 0}; }
    // A valid custom scale that the table's own list lacks.
    bool HasCustomScale() const;

    int32_t GetTableType() const { return fTableType; }
    void SetEnglish() { fTableType = kEnglishTable; }
    void SetMetric() { fTableType = kMetricTable; }
    const ScaleList& GetList() const;

    // The list's count, plus one for a custom scale.
    int32_t GetCount() const;
    // Positions from 1; past the entries (and the custom scale) the missing-scale marker.
    LongRatio GetScale(int32_t position) const;
    // The marker answers the position after the last entry plus one.
    int32_t FindScale(LongRatio ratio, bool nearest) const;
    // The nearest standard scale, the custom one left out.
    int32_t FindScaleOrMarker(LongRatio ratio, LongRatio* out) const;
    static int32_t FindEnglishScale(LongRatio ratio, LongRatio* out, bool nearest);
    static int32_t FindMetricScale(LongRatio ratio, LongRatio* out, bool nearest);

    LongRatio fCustomScale {1, 1};
    int32_t fTableType = kEnglishTable;
};
