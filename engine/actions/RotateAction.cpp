/*
 * Turns one visited shape at a time and keeps its stored angle and datum in step. ApplyToShape
 * settles the angle and reference point from the command and fRotAbout, then passes the action
 * itself to the shape's Rotate.
 */
#include "engine/actions/RotateAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/CQLShape.h"

RotateAction::RotateAction(
    int16_t command, Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle)
    : DestructiveAction(command, layer)
    , fAngle(angle)
    , fSinCos(angle)
    , fRotAbout(rotAbout)
    , fRefLongPoint(reference)
{
}

void RotateAction::SetAngle(float angle)
{
    fAngle = angle;
    fSinCos = TSinCos(angle);
}

int RotateAction::ApplyToShape(CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    if (type == 74 || type == 75 || type == 79)
        return 1;
    if (fCmd == kRotateToZero) {
        if (shape->fAngle == 0)
            return 0;
        // Logged before the turn, while the old angle is still there. A shape with an owner turns
        // by the angle the action already holds.
        fLog.push_back({shape->fAngle, TSinCos(shape->fAngle), shape});
        if (!shape->GetOwner()) {
            SetAngle(NormalizeAngle(-shape->fAngle));
            fRotAbout = 1;
        }
    } else if (fCmd == kRotate) {
        if (fRotAbout == 2)
            fRefLongPoint = shape->GetDatum();
    } else {
        return 1;
    }
    shape->Invalidate();
    shape->fAngle = NormalizeAngle(shape->fAngle + fAngle);
    // A sum of 360 is stored as 0, which the zero test above recognizes.
    if (fAngle != 0 && shape->fAngle >= 360)
        shape->fAngle = 0;
    if (fRotAbout == 1) {
        if (fNextCentre == fCentres.size())
            fCentres.push_back(shape->GetRotationCenter());
        fRefLongPoint = fCentres[fNextCentre++];
    }
    shape->Rotate(this);
    // With fRotAbout 2 the datum is the fixed point of the turn, so it needs no update.
    if (fRotAbout != 2) {
        if (shape->GetDatumKind() == 2) {
            CoordPoint d;
            RotatePoint(d, shape->GetDatum(), fSinCos, fRefLongPoint);
            shape->SetDatum(d);
        }
        shape->UpdateDatum();
    }
    shape->Invalidate();
    RefreshAttachedValues(shape);
    return 1;
}
