/*
 * Reduces the layer count by emptying drawn layers into later ones of equal scale, walking the
 * list once from the front. A layer without a later match stays, so the limit may still be
 * exceeded afterwards.
 */
#include "engine/fileio/SurplusLayers.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/shapes/CQLShape.h"

namespace {

bool SameScale(LongRatio a, LongRatio b)
{
    // Cross-multiplying compares without division: 1/2 equals 2/4 because 1 * 4 == 2 * 2. The
    // 64-bit products cannot overflow.
    return int64_t(a.fN) * int64_t(b.fD) == int64_t(b.fN) * int64_t(a.fD);
}

} // namespace

Layer* MergeSurplusLayers(CDocument* doc)
{
    Layer* target = nullptr;
    Layer* l = doc->GetFirstLayer();
    while (l && doc->GetLayerCount() > kLayerLimit) {
        // Fetched now because l may be deleted below.
        Layer* next = l->GetNext();
        if (l->GetFlags() & Layer::kDrawMask) {
            Layer* r = next;
            while (r && !SameScale(l->GetScaleRatio(), r->GetScaleRatio()))
                r = r->GetNext();
            if (r) {
                while (CQLShape* shape = l->GetFirstShape()) {
                    l->UnlinkShape(shape);
                    r->LinkAfter(shape, r->GetLastShape());
                    shape->SetSurfaceManager(r);
                }
                doc->RemoveLayer(l);
                delete l;
                target = r;
            }
        }
        l = next;
    }
    if (target)
        target->SetName(MakeUniqueLayerName("Merged Layer-%d", doc));
    return target;
}

