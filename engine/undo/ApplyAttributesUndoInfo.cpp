/*
 * Pastes one set of attributes onto the targets and can give back the old ones, with fState
 * choosing what Do performs. The first run captures and then goes straight on to apply; later runs
 * alternate between restoring and applying. Snapshots form a flat list that doesn't name its
 * shapes, so restoring must visit the targets and members in capture order and use up exactly the
 * entries capture made. This holds only while the targets, the group structure and the locks are
 * as they were at capture.
 */
#include "engine/undo/ApplyAttributesUndoInfo.h"

#include "engine/shapes/CQLShape.h"

namespace {

constexpr int32_t kGroupShapeType = 51;

bool IsGroup(CQLShape* shape)
{
    return shape->fShapeType == kGroupShapeType;
}

ShapeAttributes Skipped()
{
    ShapeAttributes skipped;
    skipped.fSkip = 1;
    return skipped;
}

// Walks the group depth first. A group holding a line, a locked circle and an inner group of two
// boxes gives four entries: line, skipped, box, box. The unlocked inner group adds no entry of its
// own.
void CaptureMembers(CQLShape* group, std::vector<ShapeAttributes>& out)
{
    const long count = group->GetShapeCount();
    for (long i = 0; i < count; ++i) {
        CQLShape* member = group->GetShape(i);
        // A locked inner group also ends here, so one placeholder stands for everything inside it.
        if (!member || member->IsLocked()) {
            out.push_back(Skipped());
        } else if (IsGroup(member)) {
            CaptureMembers(member, out);
        } else {
            ShapeAttributes attributes;
            member->GetAttributes(&attributes);
            out.push_back(attributes);
        }
    }
}

// Passes over the same members that capture marks as skipped, but needs no placeholders because
// every shape gets the same attributes.
void ApplyToMembers(CQLShape* group, const ShapeAttributes& attributes, Layer* layer)
{
    const long count = group->GetShapeCount();
    for (long i = 0; i < count; ++i) {
        CQLShape* member = group->GetShape(i);
        if (!member || member->IsLocked())
            continue;
        if (IsGroup(member))
            ApplyToMembers(member, attributes, layer);
        else
            member->SetAttributes(attributes, layer);
    }
}

// Hands out the snapshots in capture order; a skipped one is used up without being applied.
class Restorer {
public:
    // The index is held by reference, so the record's own fSnapshotIndex moves forward as entries
    // are used.
    Restorer(const std::vector<ShapeAttributes>& snapshots, int32_t& index, Layer* layer)
        : fSnapshots(snapshots)
        , fIndex(index)
        , fLayer(layer)
    {
    }
    void Shape(CQLShape* shape)
    {
        if (IsGroup(shape)) {
            // Uses up the single placeholder that capture stored for a locked group; without this,
            // every later shape would get its neighbour's attributes.
            if (shape->IsLocked())
                Next();
            else
                Members(shape);
            return;
        }
        if (const ShapeAttributes* snapshot = Next(); snapshot && !snapshot->fSkip)
            shape->SetAttributes(*snapshot, fLayer);
    }

private:
    // Mirrors CaptureMembers branch by branch; a change to one must be made in the other.
    void Members(CQLShape* group)
    {
        const long count = group->GetShapeCount();
        for (long i = 0; i < count; ++i) {
            CQLShape* member = group->GetShape(i);
            if (!member || member->IsLocked()) {
                Next();
            } else if (IsGroup(member)) {
                Members(member);
            } else if (const ShapeAttributes* snapshot = Next(); snapshot && !snapshot->fSkip) {
                member->SetAttributes(*snapshot, fLayer);
            }
        }
    }
    // Returns null once the list is used up, and callers then leave the shape as it is. The index
    // moves only when an entry is handed out.
    const ShapeAttributes* Next()
    {
        if (fIndex < 0 || size_t(fIndex) >= fSnapshots.size())
            return nullptr;
        return &fSnapshots[size_t(fIndex++)];
    }

    const std::vector<ShapeAttributes>& fSnapshots;
    int32_t& fIndex;
    Layer* fLayer;
};

} // namespace

ApplyAttributesUndoInfo::ApplyAttributesUndoInfo(Layer* layer)
    : UndoInfo(layer)
{
}

// Capture, apply and restore each ask again, so an override must return the same shapes in the
// same order every time.
std::vector<CQLShape*> ApplyAttributesUndoInfo::Targets()
{
    return std::vector<CQLShape*>(fShapes.begin(), fShapes.end());
}

void ApplyAttributesUndoInfo::Do()
{
    const std::vector<CQLShape*> targets = Targets();
    if (fState == kCapture) {
        fSnapshots.clear();
        for (CQLShape* shape : targets) {
            if (!shape)
                continue;
            if (!IsGroup(shape)) {
                ShapeAttributes attributes;
                shape->GetAttributes(&attributes);
                fSnapshots.push_back(attributes);
            } else if (shape->IsLocked()) {
                fSnapshots.push_back(Skipped());
            } else {
                CaptureMembers(shape, fSnapshots);
            }
        }
        // Leads into the apply branch below, so the first Do both captures and pastes.
        fState = kApply;
    }
    if (fState == kApply) {
        for (CQLShape* shape : targets) {
            if (!shape)
                continue;
            if (!IsGroup(shape))
                shape->SetAttributes(fAttributes, fLayer);
            else if (!shape->IsLocked())
                ApplyToMembers(shape, fAttributes, fLayer);
        }
    } else {
        // Each restore starts again at the first entry; the snapshots stay in place for later
        // undos.
        fSnapshotIndex = 0;
        Restorer restorer(fSnapshots, fSnapshotIndex, fLayer);
        for (CQLShape* shape : targets) {
            if (shape)
                restorer.Shape(shape);
        }
    }
}

void ApplyAttributesUndoInfo::UndoRedo()
{
    UndoInfo::UndoRedo();
    // The state is switched before Do reads it: kApply becomes kRestore, and the next call turns
    // it back. Do must have run once, or there would be no snapshots to restore.
    fState = fState == kApply ? kRestore : kApply;
    Do();
}
