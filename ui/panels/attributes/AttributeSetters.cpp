/*
 * Turns a panel's choice of fill, pen or parallel-line attribute into either an undo record or a
 * new document default. Most setters run the same steps: find the document, validate the index,
 * drop locked shapes from the selection, then branch on whether a selection remains. The opacity
 * setters skip the step that drops locked shapes, and the parallel-line setters work on the
 * unlocked selected walls instead of the whole selection. The line-width functions convert between
 * table indices and widths.
 */
#include "ui/panels/attributes/AttributeSetters.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/undo/ChangeFillPenUndoInfo.h"
#include "engine/undo/ParallelLineFillModelUndoInfo.h"
#include "engine/undo/ParallelLineOpacityUndoInfo.h"
#include "engine/undo/TransformCommands.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kLineWidths[kLineWidthCount] = {0.24f, 0.48f, 0.72f, 1, 2, 3, 5, 7, 9, 11, 13};
constexpr int kDashCount = 16;

// Drops the locked shapes from the selection; true when that left nothing (the setter stops).
bool StopForLocks(Layer* layer)
{
    // Remembered before the deselection to tell two empty selections apart. With two locked shapes
    // selected, had is true and nothing remains, so the setter stops; with nothing selected from
    // the start the answer is false and the setter goes on to the document default.
    const bool had = layer->HasSelection();
    Layer::DeselectLockedShapes(layer);
    return had && !layer->HasSelection();
}

// The fill model a kind and stored index give, or false when the index names no entry.
bool MakeFillModel(CDocument* document, int kind, int stored, int noneIndex, FillModel& out)
{
    // Starting from a fresh model means kind 0 needs just its index and a pattern fill carries no
    // colour from an earlier use of out.
    out = FillModel();
    switch (kind) {
    case 0:
        out.fFillIndex = noneIndex;
        return true;
    case 1: {
        const auto& colors = document->GetColors();
        // Stored indices are 1-based: with three colours 1 to 3 pass, and 3 reads colors[2]. The
        // test for values below 1 is needed because 0 would pass the size comparison and then read
        // before the first entry.
        if (stored < 1 || uint64_t(stored) > colors.size())
            return false;
        const ColorInfo& entry = colors[size_t(stored - 1)];
        out.fFillType = 1;
        out.fFillIndex = stored;
        out.fRed = entry.fRed;
        out.fGreen = entry.fGreen;
        out.fBlue = entry.fBlue;
        return true;
    }
    case 2:
        if (stored < 1 || uint64_t(stored) > document->GetPatternList()->GetCount())
            return false;
        out.fFillType = 2;
        out.fFillIndex = stored;
        return true;
    default:
        return false;
    }
}

CDocument* DocumentOf(Layer* layer)
{
    // A null layer becomes a null document here, which is how the setters come to ignore it.
    return layer ? layer->GetDocument() : nullptr;
}

// The unlocked selected walls, in selection order.
ShapeArray SelectedWalls(Layer* layer)
{
    ShapeArray walls;
    for (CQLShape* shape : layer->GetSelection()) {
        // Locked walls are passed over but stay selected, unlike in StopForLocks.
        if (dynamic_cast<CQLWall*>(shape) && !shape->IsLocked())
            walls.Append(shape);
    }
    return walls;
}

template <typename Record, typename... Args>
void PerformOnSelection(Layer* layer, Args&&... args)
{
    // The layer must not be null and callers check that something is selected. Each record's
    // constructor takes the selection first, then args in the order given.
    PerformUndoInfoOnLayer(layer, new Record(layer->GetSelection(), args...));
}

} // namespace

void ApplyFillIndex(Layer* layer, int kind, int index)
{
    CDocument* document = DocumentOf(layer);
    FillModel fill;
    // StopForLocks comes last because it changes the selection: an index that names no entry
    // returns before any shape is deselected.
    if (!document || !MakeFillModel(document, kind, index, 0, fill) || StopForLocks(layer))
        return;
    if (layer->HasSelection()) {
        PerformOnSelection<ChangeFillModelUndoInfo>(layer, fill);
        return;
    }
    // SetFillModel replaces the whole model, so the current opacity is copied in first; otherwise
    // choosing a colour would also reset the default opacity.
    fill.fOpacity = document->GetFillOpacity();
    document->SetFillModel(fill);
}

void ApplyPenFillIndex(Layer* layer, int kind, int index)
{
    CDocument* document = DocumentOf(layer);
    FillModel fill;
    // The index is 0-based here, so 0 asks for stored entry 1. For kind 0 the index is ignored and
    // the model gets 1 as its index, where ApplyFillIndex uses 0.
    if (!document || !MakeFillModel(document, kind, index + 1, 1, fill) || StopForLocks(layer))
        return;
    if (layer->HasSelection()) {
        PerformOnSelection<ChangePenFillModelUndoInfo>(layer, fill);
        return;
    }
    fill.fOpacity = document->GetPenOpacity();
    document->SetPenFillModel(fill);
}

void ApplyParallelLineFillIndex(Layer* layer, int kind, int index)
{
    // Selected walls take the band fill as one undoable change; without any the document's
    // parallel-line default changes.
    CDocument* document = DocumentOf(layer);
    FillModel fill;
    if (!document || !MakeFillModel(document, kind, index + 1, 1, fill))
        return;
    // A selection without an unlocked wall counts as no walls, so the document default is what
    // changes then.
    if (const ShapeArray walls = SelectedWalls(layer); walls.GetCount()) {
        PerformUndoInfoOnLayer(layer, new ParallelLineFillModelUndoInfo(layer, walls, fill));
        return;
    }
    document->SetParallelLineFillModel(fill);
}

void ApplyFillOpacity(Layer* layer, float percent)
{
    CDocument* document = DocumentOf(layer);
    if (!document)
        return;
    // Percent becomes a fraction, 25 giving 0.25. Without StopForLocks, locked shapes stay in the
    // selection that the record covers.
    if (layer->HasSelection())
        PerformOnSelection<ChangeFillOpacityUndoInfo>(layer, percent / 100.0f);
    else
        document->SetFillOpacity(percent / 100.0f);
}

void ApplyPenOpacity(Layer* layer, float percent)
{
    CDocument* document = DocumentOf(layer);
    if (!document)
        return;
    if (layer->HasSelection())
        PerformOnSelection<ChangePenOpacityUndoInfo>(layer, percent / 100.0f);
    else
        document->SetPenOpacity(percent / 100.0f);
}

void ApplyParallelLineOpacity(Layer* layer, float percent)
{
    CDocument* document = DocumentOf(layer);
    if (!document)
        return;
    // Locked walls are left out here, because SelectedWalls filters them.
    if (const ShapeArray walls = SelectedWalls(layer); walls.GetCount()) {
        PerformUndoInfoOnLayer(
            layer, new ParallelLineOpacityUndoInfo(layer, walls, percent / 100.0f));
        return;
    }
    document->SetParallelLineOpacity(percent / 100.0f);
}

void ApplyPenWidth(Layer* layer, float width)
{
    CDocument* document = DocumentOf(layer);
    if (!document || StopForLocks(layer))
        return;
    if (layer->HasSelection())
        PerformOnSelection<ChangePenWidthUndoInfo>(layer, width);
    else
        document->GetPenModel()->SetWidth(width);
}

float LineWidthForIndex(int index)
{
    // Index 4 gives 2 points; -1, 11 and kOtherLineWidthIndex all fall back to 1.
    return index >= 0 && index < kLineWidthCount ? kLineWidths[index] : 1.0f;
}

void ApplyLineWidthIndex(Layer* layer, int index)
{
    ApplyPenWidth(layer, LineWidthForIndex(index));
}

int LineWidthIndexForWidth(float width)
{
    // The first three table entries are fractions without an exact float form, so they match
    // within 0.001: 0.2405 gives index 0. From 1 up the entries are whole numbers and must match
    // exactly, so 4 gives kOtherLineWidthIndex. Both loops rely on the fractions filling exactly
    // positions 0 to 2.
    if (width < 1) {
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(width - kLineWidths[i]) <= 0.001f)
                return i;
        }
        return kOtherLineWidthIndex;
    }
    for (int i = 3; i < kLineWidthCount; ++i) {
        if (width == kLineWidths[i])
            return i;
    }
    return kOtherLineWidthIndex;
}

void ApplyLineStyleIndex(Layer* layer, int index)
{
    CDocument* document = DocumentOf(layer);
    if (!document || !document->fDashTable || index < 1 || index > kDashCount
        || StopForLocks(layer))
        return;
    // Index 3 takes table entry 2. The document default below stores the dash and also this
    // 0-based position, so the two must be set together.
    const DashStyle& dash = document->fDashTable[index - 1];
    if (layer->HasSelection()) {
        PerformOnSelection<ChangePenDashUndoInfo>(layer, dash);
        return;
    }
    document->GetPenModel()->SetDash(dash);
    document->fAttributes.fDashIndex = int16_t(index - 1);
}

void SetPenBorderPosition(Layer* layer, int position)
{
    CDocument* document = DocumentOf(layer);
    if (!document || StopForLocks(layer))
        return;
    if (layer->HasSelection())
        PerformOnSelection<ChangePenBorderPositionUndoInfo>(layer, position);
    else
        document->SetPenAlignment(position);
}

namespace {

void ApplyEndCap(Layer* layer, int kind, int whichEnd)
{
    CDocument* document = DocumentOf(layer);
    if (!document || StopForLocks(layer))
        return;
    // A nonzero whichEnd means cap 1 and zero means cap 2. This record takes the kind before the
    // end, while the ratio record takes the end before the ratio; swapped numbers would still
    // compile.
    if (layer->HasSelection())
        PerformOnSelection<ChangePenEndCapUndoInfo>(layer, kind, whichEnd);
    else if (whichEnd)
        document->SetPenEndCap1(kind);
    else
        document->SetPenEndCap2(kind);
}

void ApplyEndCapRatio(Layer* layer, float ratio, int whichEnd)
{
    CDocument* document = DocumentOf(layer);
    if (!document || StopForLocks(layer))
        return;
    if (layer->HasSelection())
        PerformOnSelection<ChangePenEndCapRatioUndoInfo>(layer, whichEnd, ratio);
    else if (whichEnd)
        document->SetPenEndCap1Ratio(ratio);
    else
        document->SetPenEndCap2Ratio(ratio);
}

} // namespace

void ApplyPenEndCap1(Layer* layer, int kind)
{
    ApplyEndCap(layer, kind, 1);
}

void ApplyPenEndCap2(Layer* layer, int kind)
{
    ApplyEndCap(layer, kind, 0);
}

void ApplyPenEndCap1Ratio(Layer* layer, float ratio)
{
    ApplyEndCapRatio(layer, ratio, 1);
}

void ApplyPenEndCap2Ratio(Layer* layer, float ratio)
{
    ApplyEndCapRatio(layer, ratio, 0);
}
