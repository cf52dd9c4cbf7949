/*
 * Provides the shared ground for tests of dialogs that work on selected shapes: a drawing with
 * undo, a frame with a view, and scripted sheets and alerts. SetUp builds on the print fixture and
 * TearDown undoes it in reverse, so a derived fixture that overrides either has to call it.
 */
#pragma once

#include "engine/document/LayerHelpers.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/UndoManager.h"
#include "tests/ui/print/PrintExportSupport.h"

#include <memory>

namespace dialog_test {

// A view of fixed bounds for the frame.
class FixedBoundsView : public FrameOwnerView {
public:
    CRect GetBounds() const override { return fBounds; }
    void SetNeedsDisplay() override { }
    void SetNeedsDisplayInRect(const CRect&) override { }
    CRect fBounds {0, 0, 500, 400};
};

// The print fixture's drawing with an undo manager, a 400 × 500 view and scripted modal runs
// and alerts.
class SelectionDialogFixture : public print_test::PrintExportFixture {
protected:
    void SetUp() override
    {
        PrintExportFixture::SetUp();
        fPreviousRunner = AppKitServices::setModalRunner(&fRunner);
        fPreviousAlerts = AppKitServices::setAlerts(&fAlerts);
        fUndo = std::make_shared<UndoManager>();
        // Otherwise steps would be grouped by passes of the event loop, and tests that count them
        // could not rely on the number.
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fFrame->SetOwnerView(&fView);
    }
    void TearDown() override
    {
        // The view belongs to this fixture, so the frame must let go of its pointer before the
        // view is destroyed.
        fFrame->SetOwnerView(nullptr);
        AppKitServices::setAlerts(fPreviousAlerts);
        AppKitServices::setModalRunner(fPreviousRunner);
        PrintExportFixture::TearDown();
    }

    // Added to the selection.
    CQLRectangle* AddSelectedRect(const CoordRect& r)
    {
        // The selection is copied, extended and set again as a whole, so shapes selected by
        // earlier calls stay selected.
        ShapeArray selected;
        AppendShapeArray(&fLayer->GetSelection(), &selected);
        CQLRectangle* rect = AddBlackRect(r);
        selected.Append(rect);
        fLayer->SelectShapes(&selected, false);
        return rect;
    }

    FixedBoundsView fView;
    ScriptedModalRunner fRunner;
    ScriptedAlertPresenter fAlerts;
    ModalRunner* fPreviousRunner = nullptr;
    AlertPresenter* fPreviousAlerts = nullptr;
    std::shared_ptr<UndoManager> fUndo;
};

} // namespace dialog_test
