/*
 * Base fixture for tests of the drawing view: it builds a document with a fake owner, puts the
 * view into a scroll view and connects it to its engine. SetUp() goes from preferences and
 * factories to the document and then the views; TearDown() releases the views before the document
 * and then resets state shared by the process. A derived fixture that overrides either has to call
 * the base version.
 */
#pragma once

#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLRulerUnit.h"
#include "tests/app/view/FrameTestSupport.h"
#include "tests/support/SharedFollowers.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/document/Layer.h"
#include "engine/dimensions/Units.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/PenModel.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace view_test {

// The platform document's part: an undo manager and print information.
class FakeOwner : public QLCDocumentOwner {
public:
    // Hands out the same manager that tests reach through fUndo, so they can change its grouping
    // or undo directly.
    std::shared_ptr<UndoManager> undoManager() override { return fUndo; }
    DocumentPrintInfo& printInfo() override { return fPrintInfo; }

    std::shared_ptr<UndoManager> fUndo = std::make_shared<UndoManager>();
    DocumentPrintInfo fPrintInfo;
};

// Coordinates come in pairs with the vertical one first. The line is handed to the layer, so
// callers must not delete it.
inline CQLLineShape* AddLine(Layer* layer, float v1, float h1, float v2, float h2)
{
    PenModel pen;
    InitDefaultPenModel(&pen);
    const CoordPoint p(v1, h1);
    const CoordPoint q(v2, h2);
    auto* line = new CQLLineShape(&p, &q, &pen, 0);
    layer->AddShape(line, nullptr, Layer::kAddInFront, true);
    return line;
}

// A new drawing in a drawing view inside a scroll view of 600 x 400, with scripted modifier
// keys, alerts and beeps.
class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_test::StoreApplicationPreferences({});
        InitScreenResolutionUnits(98);
        // Has to come before the document is made: its frame is cast to DocumentFrame below, and
        // the cast gives null for a frame of another type.
        DocumentFrame::InstallFactory();
        fOwner = std::make_shared<FakeOwner>();
        fDocument = std::make_unique<QLCDocument>(fOwner, QStringLiteral("Quillon Document"));
        fFrame = dynamic_cast<DocumentFrame*>(fDocument->document()->GetFrame());
        fLayer = fDocument->activeLayer();
        fScroll = std::make_unique<QLDocumentScrollView>();
        fView = new QLDocumentScreenView();
        // Ownership moves from the unique pointer to a shared one, as the view is given the engine
        // too.
        fEngine = std::shared_ptr<QLCDocumentScreenView>(
            fDocument->createDocumentScreenView().release());
        fScroll->setDocumentView(fView);
        fView->setCDocumentView(fEngine);
        fScroll->resize(600, 400);
    }
    void TearDown() override
    {
        ResetSharedFollowers();
        // fView is a bare pointer into this tree and must not be used from here on.
        fScroll.reset();
        fEngine.reset();
        fDocument.reset();
        CDocument::SetFrameFactory(nullptr);
        QLCDocumentScreenView::resetRulerRegistrationCache();
        QLCDocumentScreenView::setContextMenuProvider(nullptr);
        RulerUnitRegistry::reset();
        ResetLaunchScreenValues();
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }

    ScriptedModifierKeys fKeys;
    // Each guard is declared after its fake and so destroyed before it, which means that no
    // service outlives its guard's hold on it.
    ScopedService<ModifierKeysProvider> fKeysGuard {&AppKitServices::setModifierKeys, &fKeys};
    ScriptedAlertPresenter fAlerts;
    ScopedService<AlertPresenter> fAlertsGuard {&AppKitServices::setAlerts, &fAlerts};
    RecordingBeeper fBeeper;
    ScopedService<Beeper> fBeeperGuard {&AppKitServices::setBeeper, &fBeeper};

    std::shared_ptr<FakeOwner> fOwner;
    std::unique_ptr<QLCDocument> fDocument;
    DocumentFrame* fFrame = nullptr;
    Layer* fLayer = nullptr;
    std::unique_ptr<QLDocumentScrollView> fScroll;
    QLDocumentScreenView* fView = nullptr;
    std::shared_ptr<QLCDocumentScreenView> fEngine;
};

} // namespace view_test
