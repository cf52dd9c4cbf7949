/*
 * Translates the indices a colour panel uses into the stored indices of the attribute setters, and
 * works out which attribute groups the panel can offer. The public setters go through applyColor
 * or applyPatternEntry, which validate the index, and then through apply, which picks the setter
 * for the target. The active layer is looked up anew on each call, so nothing about the selection
 * is kept. The availability methods read the same selection that the setters change.
 */
#include "ui/panels/attributes/QLColorAttributeUtils.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/PatternList.h"
#include "engine/shapes/CQLShape.h"
#include "ui/panels/attributes/AttributeSetters.h"

namespace {

constexpr int kNoFill = 0;
constexpr int kColorFill = 1;
constexpr int kPatternFill = 2;

} // namespace

void QLColorAttributeAvailability::setAll(bool on)
{
    fillIsEnabled = fillShow = on;
    parallelIsEnabled = parallelShow = on;
    penIsEnabled = penShow = on;
}

bool QLColorAttributeAvailability::allOn() const
{
    return fillIsEnabled && fillShow && parallelIsEnabled && parallelShow && penIsEnabled
        && penShow;
}

QLColorAttributeUtils::QLColorAttributeUtils(CDocument* document)
    : fDocument(document)
{
}

QLColorAttributeUtils::~QLColorAttributeUtils() = default;

Layer* QLColorAttributeUtils::activeLayer() const
{
    // Null without a document or an active layer; the setters accept that and do nothing.
    return fDocument ? fDocument->GetActiveLayer() : nullptr;
}

void QLColorAttributeUtils::apply(Target target, int kind, int storedIndex)
{
    Layer* layer = activeLayer();
    switch (target) {
    case Target::kFill:
        ApplyFillIndex(layer, kind, storedIndex);
        break;
    case Target::kParallelLine:
        // The parallel-line and pen setters take a 0-based index and add 1 themselves. Stored
        // index 5 goes out as 4 and is looked up as 5 again; passing it unchanged would pick the
        // next entry.
        ApplyParallelLineFillIndex(layer, kind, storedIndex - 1);
        break;
    case Target::kPen:
        ApplyPenFillIndex(layer, kind, storedIndex - 1);
        break;
    }
}

void QLColorAttributeUtils::applyColor(Target target, int index)
{
    if (!fDocument)
        return;
    if (index == 0) {
        // For kind 0 the setters supply their own none index and ignore this one; the values
        // passed merely agree with theirs.
        apply(target, kNoFill, target == Target::kFill ? 0 : 1);
        return;
    }
    if (index < 0 || uint64_t(index) > fDocument->GetColors().size())
        return;
    apply(target, kColorFill, index);
}

void QLColorAttributeUtils::applyPatternEntry(Target target, int index, bool gradients)
{
    if (!fDocument)
        return;
    if (index == 0) {
        apply(target, kNoFill, target == Target::kFill ? 0 : 1);
        return;
    }
    // Zero has been handled above and negatives stop here, so index - 1 can't wrap around when it
    // becomes unsigned.
    if (index < 0)
        return;
    const auto& list = *fDocument->GetPatternList();
    const uint64_t n = uint64_t(index - 1);
    // Gradients and pixel patterns share one list, while the panel counts each sort by itself.
    // With the list pattern, gradient, pattern, gradient, gradient index 2 gives n = 1 and
    // position 3, which is stored as 4.
    const uint64_t position
        = gradients ? GetGradientListIndex(n, list) : GetPixelPatternListIndex(n, list);
    // A position outside the list names no entry and is dropped before 1 is added.
    if (position >= list.GetCount())
        return;
    apply(target, kPatternFill, int(position + 1));
}

void QLColorAttributeUtils::setFillColorIndex(int index)
{
    applyColor(Target::kFill, index);
}

void QLColorAttributeUtils::setFillGradientIndex(int index)
{
    applyPatternEntry(Target::kFill, index, true);
}

void QLColorAttributeUtils::setFillPatternIndex(int index)
{
    applyPatternEntry(Target::kFill, index, false);
}

void QLColorAttributeUtils::setParallelLineColorIndex(int index)
{
    applyColor(Target::kParallelLine, index);
}

void QLColorAttributeUtils::setParallelLineGradientIndex(int index)
{
    applyPatternEntry(Target::kParallelLine, index, true);
}

void QLColorAttributeUtils::setParallelLinePatternIndex(int index)
{
    applyPatternEntry(Target::kParallelLine, index, false);
}

void QLColorAttributeUtils::setPenColorIndex(int index)
{
    applyColor(Target::kPen, index);
}

void QLColorAttributeUtils::setPenGradientIndex(int index)
{
    applyPatternEntry(Target::kPen, index, true);
}

void QLColorAttributeUtils::setPenPatternIndex(int index)
{
    applyPatternEntry(Target::kPen, index, false);
}

// --- Availability

void QLColorAttributeUtils::updateAttribureAvailability(
    QLColorAttributeAvailability& availability, CQLShape* forShape) const
{
    if (!forShape)
        return;
    const bool unlocked = !forShape->IsLocked();
    // Support alone shows a group, while enabling it also takes an unlocked shape. A locked shape
    // with a fill therefore gives fillShow without fillIsEnabled, and an unlocked one later in the
    // selection can still add the latter.
    auto add = [&](int kind, bool& enabled, bool& show) {
        if (!forShape->SupportsAttribute(kind))
            return;
        show = true;
        if (unlocked)
            enabled = true;
    };
    add(CQLShape::kFillAttribute, availability.fillIsEnabled, availability.fillShow);
    add(CQLShape::kParallelFillAttribute, availability.parallelIsEnabled,
        availability.parallelShow);
    add(CQLShape::kPenColorAttribute, availability.penIsEnabled, availability.penShow);
}

void QLColorAttributeUtils::fillAvailability(QLColorAttributeAvailability& availability) const
{
    // Cleared first because the shapes can only turn flags on; without an active layer everything
    // stays off.
    availability.setAll(false);
    Layer* layer = activeLayer();
    if (!layer)
        return;
    const ShapeArray& selection = layer->GetSelection();
    if (selection.GetCount() == 0) {
        // With nothing selected the setters change the document defaults, so every group is
        // offered.
        availability.setAll(true);
        return;
    }
    for (CQLShape* shape : selection) {
        updateAttribureAvailability(availability, shape);
        // Once all flags are on, the remaining shapes can't change the result, which spares a walk
        // through a large selection.
        if (availability.allOn())
            break;
    }
}

QLColorAttributeAvailability QLColorAttributeUtils::attributeAvailablity() const
{
    QLColorAttributeAvailability availability;
    fillAvailability(availability);
    return availability;
}
