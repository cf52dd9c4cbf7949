/*
 * Switches a document between two stored sets of scale and unit settings. The constructor copies
 * the block into fSides, and Apply installs one side while comparing it with the other to find
 * what changed. Document-wide values come first, because the dimension updates and the layer loop
 * read them back from the document; the drawing size comes last. UndoRedo flips fSideIndex and
 * runs the same path, with fDone deciding whether snap steps are saved or restored.
 */
#include "engine/undo/DocConfigUndoInfo.h"

#include "engine/actions/ChangeScaleAction.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/CScaleTable.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/undo/DimensionUnitChanges.h"

namespace {

// Three pages down and two across give 0x00020003. The casts to uint16_t keep a negative down
// count from spilling its sign into the high half.
int32_t PagesOf(int16_t down, int16_t across)
{
    return int32_t((uint32_t(uint16_t(across)) << 16) | uint16_t(down));
}
int16_t PagesDown(int32_t pages)
{
    return int16_t(uint32_t(pages) & 0xFFFF);
}
int16_t PagesAcross(int32_t pages)
{
    return int16_t(uint32_t(pages) >> 16);
}

// Built-in angle units (0 or less) all count as the full circle of degrees.
int DivisionsPerCircle(int angleUnits)
{
    return angleUnits <= 0 ? 360 : angleUnits;
}

// Cross-multiplies in 64 bits, so no rounding enters: 1:2 and 2:4 are equal because 1 * 4 == 2 *
// 2.
bool SameScale(LongRatio a, LongRatio b)
{
    return int64_t(a.fN) * b.fD == int64_t(b.fN) * a.fD;
}

// A zero denominator yields 0, which Apply tests before dividing by the old scale.
double RatioValue(LongRatio r)
{
    return r.fD ? double(r.fN) / double(r.fD) : 0;
}

constexpr uint16_t kLastMetricCode = 3;
constexpr uint16_t kFirstEnglishCode = 5;

} // namespace

DocConfigUndoInfo::DocConfigUndoInfo(StdFrame* frame, const ControlPB& block)
    : UndoInfo(nullptr)
    , fFrame(frame)
{
    // Index 0 is the state before the change and 1 the state after it; fSideIndex starts at 1, so
    // the first Do applies the new values.
    Side& before = fSides[0];
    Side& after = fSides[1];
    before.fMetric = block.oldMetricUnit;
    after.fMetric = block.isMetricUnit;
    before.fUnits = block.oldUnitVal;
    after.fUnits = block.unitVal;
    before.fPlaces = block.oldPlacesVal;
    after.fPlaces = block.placesVal;
    before.fGrid = block.oldGridVal;
    after.fGrid = block.gridVal;
    before.fHideMetric = block.oldHideMetricsState;
    after.fHideMetric = block.curHideMetricsState;
    before.fScaleCustom = block.oldScaleCustom;
    after.fScaleCustom = block.currentScaleCustom;
    before.fScale = block.oldScaleRatio;
    after.fScale = block.currentScale;
    before.fAngleUnits = block.oldAngleUnitVal;
    after.fAngleUnits = block.newAngleUnitVal;
    before.fAnglePlaces = block.oldAnglePlaces;
    after.fAnglePlaces = block.anglePlacesVal;
    before.fEnglishStd = block.initialEnglishStd;
    after.fEnglishStd = block.curEnglishStd;
    before.fMetricStd = block.initialMetricStd;
    after.fMetricStd = block.curMetricStd;
    before.fDrawingSize = PagesOf(block.oldDrawSizePoint.v, block.oldDrawSizePoint.h);
    after.fDrawingSize = PagesOf(block.curDrawSizePoint.v, block.curDrawSizePoint.h);
}

void DocConfigUndoInfo::Do()
{
    Apply(fSideIndex);
}

void DocConfigUndoInfo::UndoRedo()
{
    // Runs before Do because Apply reads fDone in the layer loop.
    UndoInfo::UndoRedo();
    fSideIndex = fSideIndex == 1 ? 0 : 1;
    Do();
}

void DocConfigUndoInfo::Apply(int i)
{
    CDocument* document = fFrame ? fFrame->GetDocument() : nullptr;
    if (!document || i < 0 || i > 1)
        return;
    const Side& side = fSides[i];
    // The side being left. Most tests below compare the two sides rather than asking the document
    // what it holds.
    const Side& other = fSides[1 - i];

    // Places and resolution.
    document->fUnits.fDefPlaces = int16_t(side.fPlaces);
    document->fUnits.fDefResolution.v = int16_t(side.fGrid);
    document->fUnits.fDefResolution.h = int16_t(side.fGrid);
    fFrame->SetUnitResolution(int16_t(side.fGrid));

    // The scale list of the unit system, with the custom scale, and the scale's place in it.
    CScaleTable table = *document->GetScaleTable();
    if (side.fMetric)
        table.SetMetric();
    else
        table.SetEnglish();
    if (side.fScaleCustom)
        table.SetCustomScale(side.fScale);
    // Looked up only after the custom scale was entered, so that a custom scale can be found too.
    document->fUnits.fDefScaleIndex = int16_t(table.FindScale(side.fScale, false));
    document->SetScaleTable(table);

    // Has to precede ApplyDimensionUnits, which is handed the units the document reports.
    if (side.fMetric != other.fMetric || side.fUnits != other.fUnits)
        document->SetDefaultUnits(side.fUnits);

    const bool scaleChanged = !SameScale(side.fScale, other.fScale);
    const bool unitsChanged = side.fUnits != other.fUnits;
    const bool hideChanged = side.fHideMetric != other.fHideMetric;
    if (unitsChanged || side.fPlaces != other.fPlaces || hideChanged) {
        ApplyDimensionUnits(document, document->GetUnits(), document->fUnits.fDefPlaces);
        if (hideChanged)
            document->fAttributes.fHideMetricUnits = side.fHideMetric;
    }

    // The parallel-line width keeps its length on the screen across unit systems.
    if (unitsChanged) {
        // With resolutions of 100 for the English unit left and 50 for the metric unit entered, a
        // width of 1.27 becomes 1.27 * 100 / (50 * 2.54) = 1; undo multiplies by the inverse and
        // returns to 1.27. A change within one system leaves the width alone.
        double& width = document->fAttributes.fParallelAttr.fWidth;
        if (side.fUnits <= kLastMetricCode && other.fUnits >= kFirstEnglishCode) {
            width *= double(GetUnitResolution(other.fUnits, false))
                / (double(GetUnitResolution(side.fUnits, false)) * 2.54);
        } else if (side.fUnits >= kFirstEnglishCode && other.fUnits <= kLastMetricCode) {
            width *= (double(GetUnitResolution(other.fUnits, false)) * 2.54)
                / double(GetUnitResolution(side.fUnits, false));
        }
    }

    // Angle units: a change of the divisions per circle invalidates the angle snap.
    if (DivisionsPerCircle(side.fAngleUnits) != DivisionsPerCircle(document->GetAngleUnits()))
        document->SetAngleSnap(0);
    // Set after the comparison above, which needs the units still in force.
    document->SetAngleUnits(side.fAngleUnits);
    document->fUnits.fDefAnglePlaces = side.fAnglePlaces;

    if (side.fEnglishStd != other.fEnglishStd)
        document->fDimensionSettings.fEnglishStd = side.fEnglishStd;
    if (side.fMetricStd != other.fMetricStd)
        document->fDimensionSettings.fMetricStd = side.fMetricStd;
    if (side.fAngleUnits != other.fAngleUnits || side.fAnglePlaces != other.fAnglePlaces)
        ApplyAngleDimUnitsChange(document);

    // Every layer: the new scale, the snap step, its shapes scaled by the change.
    size_t k = 0;
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext(), ++k) {
        const LongRatio old = layer->GetScaleRatio();
        LongRatio scale = old;
        // Compares the terms themselves, unlike SameScale: a layer at 2:4 does not match a side at
        // 1:2 and goes through the scale list instead.
        if (old.fN == other.fScale.fN && old.fD == other.fScale.fD) {
            scale = side.fScale;
        } else {
            // A scale the new list lacks stays as it is.
            const int32_t position = table.FindScale(old, false);
            // The position was found in the local table, the same one handed to SetScaleTable
            // above, so it can index the document's list.
            const LongRatio listed = document->GetScaleTable()->GetScale(position);
            if (position >= 1 && IsValidLongRatio(listed)
                && !LongRatiosEqual(listed, kMissingScale))
                scale = listed;
        }
        layer->SetScaleAndNotify(scale);
        // Steps are stored by the layer's place in the chain, so undo relies on the layers
        // standing in the same order. Layers past the end of the saved list keep their current
        // step.
        if (fDone) {
            if (fSnapIndexes.size() <= k)
                fSnapIndexes.resize(k + 1, layer->GetSnapIndex());
            fSnapIndexes[k] = layer->GetSnapIndex();
            layer->SetSnapIndex(2);
        } else if (k < fSnapIndexes.size()) {
            layer->SetSnapIndex(fSnapIndexes[k]);
        }
        const LongRatio now = layer->GetScaleRatio();
        if (RatioValue(old) != 0) {
            // The factor uses the scale read back from the layer: going from 1:2 to 1:4 gives 0.25
            // / 0.5 = 0.5. An unchanged scale gives 1.
            ChangeScaleAction action(layer, RatioValue(now) / RatioValue(old));
            action.ApplyToLayer(true);
        }
    }

    // A larger scale may enlarge the drawing, never shrink it.
    fFrame->SetDrawingSizeInPages(other.fDrawingSize);
    const Side& before = fSides[0];
    // Undo returns to the earlier page count without conditions, even when that is the smaller
    // one.
    if (i == 0) {
        fFrame->SetDrawingSizeInPages(before.fDrawingSize);
    } else if (scaleChanged
        && (PagesDown(side.fDrawingSize) > PagesDown(before.fDrawingSize)
            || PagesAcross(side.fDrawingSize) > PagesAcross(before.fDrawingSize))) {
        fFrame->SetDrawingSizeInPages(side.fDrawingSize);
    }
}
