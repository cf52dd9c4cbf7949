#pragma once

#include "engine/geometry/TDynamicArray.h"

class CQLShape;

// The user default that suppresses the alert of ConfirmMoveLinkedObjects.
inline constexpr const char* kSuppressMoveLinkedObjectsAlertKey
    = "SuppressMoveLinkedObjectsAlertKey";

// Before a drag or move: true (and an alert) when the selection is one associative dimension
// glued to another object, which must not move on its own.
bool CheckLinkedAssocDimSelection(const TDynamicArray<CQLShape*>& selection);
// Before moving or aligning several shapes of which some are linked: asks the user, unless
// the alert is suppressed; true when the user cancelled.
bool ConfirmMoveLinkedObjects(const TDynamicArray<CQLShape*>& selection);
