/*
 * Detaches shared resources from shapes without an owner while Clear has not yet run.
 */
#include "engine/document/PasteboardLayer.h"

#include "engine/shapes/CQLShape.h"

PasteboardLayer::~PasteboardLayer()
{
    for (CQLShape* s = fFirstShape; s; s = s->fNext) {
        if (!s->GetOwner())
            s->DetachSharedResources(nullptr);
    }
    Clear(this, true, true);
}
