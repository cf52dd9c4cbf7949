/*
 * Finds the shapes whose extents meet an interval or a rectangle without testing them one by one.
 * Build copies the extents of a linked list of shapes, and BuildAxis sorts their indexes by start
 * along each axis, keeping very wide ones apart. CollectSpanning searches one axis, and
 * CollectMeeting filters its result by the other. Results are indexes in list order and describe
 * the shapes as they were at Build, which has to run again after shapes are moved, added or
 * deleted.
 */
#include "engine/document/LayerShapeIndex.h"

#include "engine/shapes/CQLShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float Lo(const CoordRect& r, bool horizontal)
{
    return horizontal ? r.left : r.top;
}
float Hi(const CoordRect& r, bool horizontal)
{
    return horizontal ? r.right : r.bottom;
}

} // namespace

void LayerShapeIndex::Build(CQLShape* first)
{
    fShapes.clear();
    fExtents.clear();
    for (CQLShape* shape = first; shape; shape = shape->fNext) {
        fShapes.push_back(shape);
        fExtents.push_back(shape->GetExtents());
    }
    BuildAxis(false);
    BuildAxis(true);
}

void LayerShapeIndex::BuildAxis(bool horizontal)
{
    Axis& axis = fAxes[horizontal ? 1 : 0];
    axis.fStarts.clear();
    axis.fOrder.clear();
    axis.fWide.clear();
    axis.fReach = 0;
    const uint32_t n = GetCount();
    std::vector<double> widths(n);
    std::vector<double> finite;
    finite.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const double lo = Lo(fExtents[i], horizontal);
        const double hi = Hi(fExtents[i], horizontal);
        // An inverted extent reaches no further than its start.
        widths[i] = std::isfinite(lo) && std::isfinite(hi) ? std::max(hi - lo, 0.0) : std::numeric_limits<double>::quiet_NaN();
        if (!std::isnan(widths[i]))
            finite.push_back(widths[i]);
    }
    // The widest hundredth goes to the wide list unless it is at most twice as wide as the
    // rest, so that one long shape does not widen every search.
    double limit = 0;
    if (!finite.empty()) {
        // The maximum is copied first because nth_element reorders the vector. With 199 widths of
        // 10 and one of 1000, position 198 holds 10; 1000 is more than 20, so the limit becomes 10
        // and the long shape goes to the wide list.
        const auto maxAt = std::max_element(finite.begin(), finite.end());
        const double widest = *maxAt;
        auto at = finite.begin() + ptrdiff_t(finite.size() * 99 / 100);
        std::nth_element(finite.begin(), at, finite.end());
        limit = widest <= 2 * *at ? widest : *at;
    }
    std::vector<uint32_t> sorted;
    sorted.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        // Extents with an infinite or NaN coordinate go to the wide list too, where they are
        // compared directly, so fReach stays finite.
        if (std::isnan(widths[i]) || widths[i] > limit) {
            axis.fWide.push_back(i);
            continue;
        }
        sorted.push_back(i);
        axis.fReach = std::max(axis.fReach, widths[i]);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return Lo(fExtents[a], horizontal) < Lo(fExtents[b], horizontal);
    });
    axis.fOrder = std::move(sorted);
    axis.fStarts.reserve(axis.fOrder.size());
    for (uint32_t i : axis.fOrder)
        axis.fStarts.push_back(Lo(fExtents[i], horizontal));
}

void LayerShapeIndex::CollectSpanning(
    bool horizontal, float lo, float hi, std::vector<uint32_t>* out) const
{
    out->clear();
    if (std::isnan(lo) || std::isnan(hi))
        return;
    const Axis& axis = fAxes[horizontal ? 1 : 0];
    // Both ends count as part of the interval: an extent from 0 to 10 meets a query from 10 to 20.
    auto reaches = [&](uint32_t i) {
        const CoordRect& e = fExtents[i];
        return Lo(e, horizontal) <= hi && Hi(e, horizontal) >= lo;
    };
    // A shape that reaches lo starts at most its width before it; the margin covers the
    // rounding of the widths.
    const double from = double(lo) - axis.fReach * (1 + 1e-6) - 1e-6 * std::fabs(double(lo));
    const auto begin = std::lower_bound(axis.fStarts.begin(), axis.fStarts.end(), from,
        [](float start, double value) { return double(start) < value; });
    const auto end = std::upper_bound(begin, axis.fStarts.end(), hi);
    for (auto it = begin; it != end; ++it) {
        const uint32_t i = axis.fOrder[size_t(it - axis.fStarts.begin())];
        if (reaches(i))
            out->push_back(i);
    }
    const size_t sortedCount = out->size();
    std::sort(out->begin(), out->end());
    // fWide was filled in rising order and shares no index with fOrder, so the merge below gives a
    // sorted result without duplicates.
    for (uint32_t i : axis.fWide)
        if (reaches(i))
            out->push_back(i);
    std::inplace_merge(out->begin(), out->begin() + ptrdiff_t(sortedCount), out->end());
}

void LayerShapeIndex::CollectMeeting(const CoordRect& r, std::vector<uint32_t>* out) const
{
    CollectSpanning(true, r.left, r.right, out);
    out->erase(std::remove_if(out->begin(), out->end(),
                   [&](uint32_t i) {
                       const CoordRect& e = fExtents[i];
                       return !(e.top <= r.bottom && e.bottom >= r.top);
                   }),
        out->end());
}
