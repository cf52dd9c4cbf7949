/*
 * Reduces a selection to the one angle a dialog can show. The array is filtered in place first, so
 * the caller's array shrinks too; the count that is left then decides which shape, if any,
 * supplies the angle.
 */
#include "engine/actions/RotationSettings.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/LayerHelpers.h"
#include "engine/shapes/CQLShape.h"

#include <cmath>

namespace {

void SetAngle(RotateDialogSettings* settings, float angle, bool oneObject)
{
    settings->fAngle = angle;
    // Whole seconds, carried upwards.
    long total = std::lround(double(angle) * 3600.0);
    // The remainder comes after rounding: 359.9999 degrees rounds to 1296000 seconds and becomes
    // 0, not 360. A negative angle is lifted by one turn, so -90 gives 270.
    total %= 360L * 3600L;
    if (total < 0)
        total += 360L * 3600L;
    // For 30.5125 degrees the total is 109845, which splits into 30 degrees, 30 minutes and 45
    // seconds.
    settings->fDegrees = int16_t(total / 3600);
    settings->fMinutes = int16_t((total / 60) % 60);
    settings->fSeconds = int16_t(total % 60);
    settings->fSavedDegrees = settings->fDegrees;
    settings->fSavedMinutes = settings->fMinutes;
    settings->fSavedSeconds = settings->fSeconds;
    settings->fOneObject = oneObject ? 1 : 0;
}

bool IsText(CQLShape* s)
{
    return s->fShapeType == kDimensionTextKind;
}

} // namespace

bool GetSelectionRotationSettings(ShapeArray* shapes, RotateDialogSettings* settings)
{
    if (!shapes || !settings)
        return false;
    RemoveShapesIf(shapes, IsAttachedValueShape);
    const uint64_t n = shapes->GetCount();
    if (n == 1) {
        CQLShape* s = (*shapes)[0];
        // A lone dimension text leaves the settings untouched, unlike the false return at the end,
        // which zeroes them first.
        if (IsText(s))
            return false;
        SetAngle(settings, s->fAngle, true);
        return true;
    }
    if (n == 2) {
        CQLShape* a = (*shapes)[0];
        CQLShape* b = (*shapes)[1];
        const bool linePair
            = (a->fShapeType == kDimensionLineKind && QueryDimensionLineText(a) == b)
            || (b->fShapeType == kDimensionLineKind && QueryDimensionLineText(b) == a);
        if (linePair)
            SetAngle(settings, a->fAngle, true);
        else if (IsText(a) != IsText(b))
            SetAngle(settings, IsText(a) ? b->fAngle : a->fAngle, true);
        else
            SetAngle(settings, 0, false);
        return true;
    }
    SetAngle(settings, 0, false);
    return false;
}
