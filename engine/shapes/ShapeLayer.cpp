/*
 * Gives layers without a bitmap list their default answers, and gathers repaint rectangles while a
 * batch lives. Batches form a stack through gBatch and fOuter, so they must be destroyed in
 * reverse order of construction. An inner batch passes its rectangles to the outer one; the
 * outermost calls the layers, which must still exist then.
 */
#include "engine/shapes/ShapeLayer.h"

#include <algorithm>

namespace {
ShapeInvalidationBatch* gBatch = nullptr;
} // namespace

BitmapListElem* ShapeLayer::FindBitmapElem(uint32_t)
{
    return nullptr;
}

bool ShapeLayer::PutBitmapElem(uint32_t*, BitmapListElem*)
{
    return false;
}

BitmapListElem* ShapeLayer::TakeBitmapElem(uint32_t)
{
    return nullptr;
}

ShapeInvalidationBatch::ShapeInvalidationBatch()
    : fOuter(gBatch)
{
    gBatch = this;
}

ShapeInvalidationBatch::~ShapeInvalidationBatch()
{
    // Restored first, so that code reached from the calls below no longer finds this dying batch.
    gBatch = fOuter;
    for (const Asked& asked : fAsked) {
        const auto ask = [&](const CRect& r) {
            if (fOuter)
                fOuter->Add(asked.layer, r, asked.marks);
            else if (asked.marks)
                asked.layer->InvalidateSelectionRect(r);
            else
                asked.layer->InvalidateRect(r);
        };
        // An empty list means the rectangles were merged, because an entry starts with one.
        if (asked.rects.empty())
            ask(asked.all);
        for (const CRect& r : asked.rects)
            ask(r);
    }
}

ShapeInvalidationBatch* ShapeInvalidationBatch::Current()
{
    return gBatch;
}

void ShapeInvalidationBatch::Add(ShapeLayer* layer, const CRect& r, bool marks)
{
    constexpr size_t kFew = 8;
    if (r.IsEmpty())
        return;
    auto it = std::find_if(fAsked.begin(), fAsked.end(),
        [layer, marks](const Asked& a) { return a.layer == layer && a.marks == marks; });
    if (it == fAsked.end()) {
        fAsked.push_back(Asked {layer, marks, {r}, r});
        return;
    }
    CRect& u = it->all;
    u = CRect(std::min(u.top, r.top), std::min(u.left, r.left), std::max(u.bottom, r.bottom),
        std::max(u.right, r.right));
    if (it->rects.empty())
        return;
    // Eight rectangles are kept singly; the ninth empties the list, and from then on only the
    // union grows.
    if (it->rects.size() < kFew)
        it->rects.push_back(r);
    else
        it->rects = {};
}
