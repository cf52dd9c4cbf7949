#pragma once

#include "engine/imaging/CGlobalsManager.h"

#include "engine/geometry/CRect.h"

#include <cstdint>
#include <vector>

class BitmapListElem;

// The layer as its shapes reach it through their surface manager: its scale and globals, and
// the repaint of what they cover. engine/document's Layer is the one implementation.
class ShapeLayer : public CGlobalsManager {
public:
    // Asks the view to repaint a surface rectangle.
    virtual void InvalidateRect(const CRect& r) = 0;
    // Asks for a repaint of the selection's marks alone in a surface rectangle.
    virtual void InvalidateSelectionRect(const CRect& r) { InvalidateRect(r); }

    // The document's bitmap list as bitmap shapes use it; a layer without one holds nothing.
    // Null when the id is not in use.
    virtual BitmapListElem* FindBitmapElem(uint32_t id);
    // Stores the element under *id, or under a new id written to *id when another element
    // holds that one; false (and the element left to the caller) without a list.
    virtual bool PutBitmapElem(uint32_t* id, BitmapListElem* element);
    // Gives the element under the id up to the caller; null when none.
    virtual BitmapListElem* TakeBitmapElem(uint32_t id);
};

// While one lives, the shapes' repaints are gathered and asked of their layers when the
// outermost one goes: a few as they were, more than a few as one, their union.
class ShapeInvalidationBatch {
public:
    ShapeInvalidationBatch();
    ~ShapeInvalidationBatch();
    ShapeInvalidationBatch(const ShapeInvalidationBatch&) = delete;
    ShapeInvalidationBatch& operator=(const ShapeInvalidationBatch&) = delete;

    // The innermost batch alive; null when none.
    static ShapeInvalidationBatch* Current();
    // marks: only the selection's marks change in r.
    void Add(ShapeLayer* layer, const CRect& r, bool marks = false);

private:
    struct Asked {
        ShapeLayer* layer;
        bool marks;
        std::vector<CRect> rects; // empty once merged
        CRect all;
    };
    ShapeInvalidationBatch* fOuter;
    std::vector<Asked> fAsked;
};
