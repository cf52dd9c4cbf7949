/*
 * Guards a move against pulling linked shapes apart. Both checks look for links through
 * HasLinkedVertex and show an alert when they find one. They cover separate cases, since one acts
 * on a selection of exactly one shape and the other on two or more. From either, true means that
 * the move should not go ahead.
 */
#include "engine/shapes/MoveLinkedObjects.h"

#include "engine/core/CAlertPresenter.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

namespace {
QString Localized(const char* text)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(text));
}

bool HasLinkedVertex(CQLShape* shape)
{
    const long n = shape->GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        const DBPoint* vertex = shape->GetShapeDBPointConst(i);
        if (vertex && vertex->IsLinked())
            return true;
    }
    return false;
}
} // namespace

bool CheckLinkedAssocDimSelection(const TDynamicArray<CQLShape*>& selection)
{
    if (selection.GetCount() != 1)
        return false;
    CQLShape* shape = selection[0];
    if (!shape || !shape->IsAssociative() || !HasLinkedVertex(shape))
        return false;
    CAlertRequest alert;
    alert.fMessageText = Localized("Cannot perform the operation.");
    alert.fInformativeText = Localized("This object is linked to another, if you wish to move it "
                                       "please break the links or move both objects.");
    CAlertPresenter::Run(alert);
    return true;
}

bool ConfirmMoveLinkedObjects(const TDynamicArray<CQLShape*>& selection)
{
    if (selection.GetCount() <= 1)
        return false;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromUtf8(kSuppressMoveLinkedObjectsAlertKey);
    // The stored choice is read before any vertex is scanned, so a suppressed alert costs no
    // search and the move goes ahead as if confirmed.
    if (defaults.boolForKey(key))
        return false;
    bool linked = false;
    for (CQLShape* shape : selection) {
        if (shape && HasLinkedVertex(shape)) {
            linked = true;
            break;
        }
    }
    if (!linked)
        return false;

    CAlertRequest alert;
    alert.fMessageText = Localized("Objects may change shape.");
    alert.fInformativeText
        = Localized("Some objects are linked to each other. If you wish to move them unchanged "
                    "please break the links or group the objects. If you continue, you can undo "
                    "this later.");
    alert.fShowsSuppressionButton = true;
    alert.fSuppressionButtonTitle = Localized("Do not show this message again");
    alert.fButtons = QStringList {Localized("Continue"), Localized("Cancel")};
    const CAlertResult result = CAlertPresenter::Run(alert);
    // Saved whichever button was pressed, so ticking the box and then cancelling still silences
    // later alerts.
    if (result.fSuppressed)
        defaults.setBool(true, key);
    // Buttons count in the order of fButtons, so 0 is Continue and 1 is Cancel.
    return result.fButton != 0;
}
