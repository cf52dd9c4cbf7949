/*
 * Runs QLPColorManager against a real CDocument whose single pattern list mixes gradients and
 * pixel patterns, while the manager addresses each kind by its own ordinal. The fixture builds the
 * document, an undo manager the tests can step by hand, and a delegate that logs what it hears. A
 * typical test edits through the manager, then compares three views of the result: the document's
 * list, the manager's arrays and the delegate log. Undo, redo and previews are checked the same
 * way, and the last test runs the manager with no document at all.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "ui/panels/attributes/QLPColorManager.h"

#include <QStringList>

#include <memory>

using namespace edit_test;

namespace {

// Makes a one-pixel opaque pattern; the grey value merely sets one apart from another. The caller
// gets a bare new object, which the fixture passes straight to InsertPattern.
CPixelPattern* Pixel(uint8_t grey)
{
    const uint8_t pixel[4] = {grey, grey, grey, 255};
    return new CPixelPattern(8, 1, 1, 0.0f, pixel);
}

// Gradients told apart by their angle.
CGradientPattern* Gradient(float angle)
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {1, 0, 0, 1, 0});
    stops.Append(GradientStop {0, 0, 1, 1, 1});
    return new CGradientPattern(1, stops, angle, 0.5, 0.5);
}

// The engine gradient is only a temporary: the panel gradient is returned by value, made before
// the unique_ptr frees its source.
QLPGradient PanelGradient(float angle)
{
    std::unique_ptr<CGradientPattern> g(Gradient(angle));
    return *QLPGradient::gradientFromGradientPattern(*g);
}

// Gives -1 for an entry that is not a gradient, so a pixel pattern at that position fails an angle
// comparison instead of crashing. The position itself is not checked and must lie inside the list.
float AngleAt(CDocument& doc, uint64_t position)
{
    auto* g = dynamic_cast<CGradientPattern*>((*doc.GetPatternList())[position]);
    return g ? g->fAngle : -1;
}

// Turns each callback into one line such as "+gradient 1", so a test can compare kind, index and
// order of all notifications with a single list.
class Recorder : public QLPColorManagerDelegate {
public:
    void colorManagerDidAddColorAtIndex(QLPColorManager*, int64_t i) override { Log("+color", i); }
    void colorManagerDidRemoveColorAtIndex(QLPColorManager* m, int64_t i) override
    {
        Log("-color", i);
        // Asks the manager from inside the callback, which shows whether its array had already
        // shrunk when the delegate was told.
        countAtRemoval = m->numberOfColors();
    }
    void colorManagerDidChangeColorAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("~color", i);
    }
    void colorManagerDidAddGradientAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("+gradient", i);
    }
    void colorManagerDidRemoveGradientAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("-gradient", i);
    }
    void colorManagerDidChangeGradientAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("~gradient", i);
    }
    void colorManagerDidAddPatternAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("+pattern", i);
    }
    void colorManagerDidRemovePatternAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("-pattern", i);
    }
    void colorManagerDidChangePatternAtIndex(QLPColorManager*, int64_t i) override
    {
        Log("~pattern", i);
    }

    void Log(const char* what, int64_t i) { log << QStringLiteral("%1 %2").arg(what).arg(i); }
    QStringList log;
    // Stays -1 until a colour removal is heard, a value no real count can have.
    int64_t countAtRemoval = -1;
};

// The pattern list [pixel A, gradient B (angle 10), pixel C, gradient D (angle 40)] and the
// colours red, green, blue.
class ColorManager : public ::testing::Test {
protected:
    ColorManager()
    {
        // Set before the first edit. The tests count on one undo() taking back exactly one edit
        // made through the manager.
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
        fDoc.InsertColor(ColorInfo(1, 0, 0), 0);
        fDoc.InsertColor(ColorInfo(0, 1, 0), 1);
        fDoc.InsertColor(ColorInfo(0, 0, 1), 2);
        fDoc.InsertPattern(Pixel(1), 0);
        fDoc.InsertPattern(Gradient(10), 1);
        fDoc.InsertPattern(Pixel(3), 2);
        fDoc.InsertPattern(Gradient(40), 3);
        // The manager and its delegate come after the document is filled, so the log starts empty
        // in each test.
        fManager = std::make_unique<QLPColorManager>(&fDoc);
        fManager->setDelegate(&fRecorder);
    }
    ~ColorManager() override
    {
        // The manager must go while the document is still open, because its destruction may put a
        // previewed pattern back into the list. If a test has already reset it, this does nothing.
        fManager.reset();
        fDoc.Close();
    }

    // Reads the manager's array, not the document. Together with AngleAt it shows whether the two
    // agree.
    std::vector<float> GradientAngles()
    {
        std::vector<float> angles;
        for (const QLPGradient& g : fManager->gradients())
            angles.push_back(float(g.linearAngle()));
        return angles;
    }

    // Shared with the CUndoManager built in the constructor, so a test can call undo() and redo()
    // on the very stack the document uses.
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CDocument fDoc;
    Layer* fLayer = nullptr;
    Recorder fRecorder;
    std::unique_ptr<QLPColorManager> fManager;
};

TEST_F(ColorManager, OrdinalsAndListPositions)
{
    struct Case {
        const char* what;
        int64_t got;
        int64_t expected;
    };
    // The list is A, B, C, D at positions 0 to 3. Only gradient B lies before position 3, giving
    // 1, and both lie before position 4, giving 2. In the other direction an ordinal past the last
    // entry gives the list's count, 4, which is the position for appending.
    QLPColorManager& m = *fManager;
    const Case cases[] = {
        {"gradient before position 3", m.gradientIndexForPatternIndex(3), 1},
        {"gradients in the list", m.gradientIndexForPatternIndex(4), 2},
        {"position of gradient 0", m.patternIndexForGradientIndex(0), 1},
        {"position of gradient 1", m.patternIndexForGradientIndex(1), 3},
        {"gradient 2 is past the end", m.patternIndexForGradientIndex(2), 4},
        {"pixel patterns before position 3", m.pixelPatternIndexForPatternIndex(3), 2},
        {"position of pixel pattern 1", m.patternIndexForPixelPatternIndex(1), 2},
        {"pixel pattern 2 is past the end", m.patternIndexForPixelPatternIndex(2), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(GradientAngles(), (std::vector<float> {10, 40}));
    EXPECT_EQ(m.numberOfPixelPatterns(), 2);
    EXPECT_EQ(m.numberOfColors(), 3);
    EXPECT_EQ(m.colorAtIndex(1), QColor::fromRgbF(0, 1, 0, 1));
}

TEST_F(ColorManager, InsertingByOrdinalGoesBeforeThatEntryOrAtTheEnd)
{
    fManager->gradients(); // built before the edit, then kept in step
    fManager->insertGradient(PanelGradient(25), 1);
    EXPECT_EQ(AngleAt(fDoc, 3), 25); // before D
    EXPECT_EQ(AngleAt(fDoc, 4), 40);
    EXPECT_EQ(GradientAngles(), (std::vector<float> {10, 25, 40}));

    // Ordinal 3 equals the number of gradients, so the new one goes to the end of the whole list:
    // A, B, C, 25, D, 70.
    fManager->insertGradient(PanelGradient(70), 3);
    EXPECT_EQ(fDoc.GetPatternList()->GetCount(), 6u);
    EXPECT_EQ(AngleAt(fDoc, 5), 70);

    fManager->insertPixelPattern(*QLPPixelPattern::newPat(), 0);
    EXPECT_NE(dynamic_cast<CPixelPattern*>((*fDoc.GetPatternList())[0]), nullptr);
    EXPECT_EQ(fManager->numberOfPixelPatterns(), 3);
    // The log carries ordinals within a kind, not list positions: the first gradient went to
    // position 3 but is reported as 1.
    EXPECT_EQ(fRecorder.log, (QStringList {"+gradient 1", "+gradient 3", "+pattern 0"}));

    // Out of bounds: nothing.
    fManager->insertGradient(PanelGradient(1), 5);
    fManager->insertGradient(PanelGradient(1), -1);
    fManager->removePixelPatternAtIndex(3);
    // With four gradients, 5 is one beyond the append position, and with three pixel patterns the
    // last removable ordinal is 2. The count therefore stays at 7.
    EXPECT_EQ(fDoc.GetPatternList()->GetCount(), 7u);
}

TEST_F(ColorManager, ArraysFollowUndoAndRedoOfARemoval)
{
    EXPECT_EQ(fManager->numberOfColors(), 3);
    fManager->removeColorAtIndex(1);
    // The delegate heard of it, with the array already changed, before the call returned.
    EXPECT_EQ(fRecorder.log, QStringList {"-color 1"});
    EXPECT_EQ(fRecorder.countAtRemoval, 2);
    EXPECT_EQ(fManager->colors(),
        (std::vector<QColor> {QColor::fromRgbF(1, 0, 0, 1), QColor::fromRgbF(0, 0, 1, 1)}));

    // Undoing a removal reaches the delegate as an addition at the same index, and redo as another
    // removal; the full log at the end of the test spells this out.
    fUndo->undo();
    EXPECT_EQ(fManager->numberOfColors(), 3);
    EXPECT_EQ(fManager->colorAtIndex(1), QColor::fromRgbF(0, 1, 0, 1));
    fUndo->redo();
    EXPECT_EQ(fManager->numberOfColors(), 2);
    EXPECT_EQ(fManager->colorAtIndex(1), QColor::fromRgbF(0, 0, 1, 1));

    fManager->removeGradientAtIndex(0);
    EXPECT_EQ(GradientAngles(), (std::vector<float> {40}));
    EXPECT_EQ(fManager->numberOfPixelPatterns(), 2);
    fUndo->undo();
    EXPECT_EQ(GradientAngles(), (std::vector<float> {10, 40}));
    fUndo->redo();
    EXPECT_EQ(GradientAngles(), (std::vector<float> {40}));
    EXPECT_EQ(fRecorder.log,
        (QStringList {
            "-color 1", "+color 1", "-color 1", "-gradient 0", "+gradient 0", "-gradient 0"}));
}

TEST_F(ColorManager, ColoursAreStoredInSrgbWithoutAlpha)
{
    // A hue of 0.5 is 180 degrees, so red is 0 and green and blue are 1. The alpha of 0.25 is
    // dropped, and the colour reads back fully opaque.
    QColor hsv = QColor::fromHsvF(0.5f, 1.0f, 1.0f, 0.25f); // cyan
    fManager->insertColor(hsv, 3);
    const ColorInfo& stored = fDoc.GetColors()[3];
    EXPECT_FLOAT_EQ(stored.fRed, 0);
    EXPECT_FLOAT_EQ(stored.fGreen, 1);
    EXPECT_FLOAT_EQ(stored.fBlue, 1);
    EXPECT_EQ(fManager->colorAtIndex(3).alphaF(), 1.0f);

    fManager->modifyColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.1f), 0);
    // QColor keeps 16-bit components, so 0.5 comes back as about 0.500008; an exact float
    // comparison would fail.
    EXPECT_NEAR(fDoc.GetColors()[0].fRed, 0.5f, 1e-4);
    EXPECT_EQ(fRecorder.log, (QStringList {"+color 3", "~color 0"}));
}

TEST_F(ColorManager, CommittedPreviewUndoesToTheOriginal)
{
    // The pointer is kept, so the check after undo proves that the same object returned and not
    // merely one with an equal angle.
    CGenericPattern* original = (*fDoc.GetPatternList())[3];
    fManager->gradients();
    fManager->updatePreviewWithGradient(PanelGradient(55), 1);
    fManager->updatePreviewWithGradient(PanelGradient(60), 1);
    EXPECT_EQ(AngleAt(fDoc, 3), 60);
    // A preview is silent: neither the delegate nor the array hears of it.
    EXPECT_TRUE(fRecorder.log.isEmpty());
    EXPECT_EQ(GradientAngles(), (std::vector<float> {10, 40}));

    // The commit uses the angle already on show, 60. Undo must still lead back to 40, not to 60 or
    // to the earlier preview's 55.
    fManager->modifyGradient(PanelGradient(60), 1);
    EXPECT_EQ(AngleAt(fDoc, 3), 60);
    EXPECT_EQ(GradientAngles(), (std::vector<float> {10, 60}));
    fUndo->undo();
    EXPECT_EQ((*fDoc.GetPatternList())[3], original);
    EXPECT_EQ(GradientAngles(), (std::vector<float> {10, 40}));
    fUndo->redo();
    EXPECT_EQ(AngleAt(fDoc, 3), 60);
}

TEST_F(ColorManager, PreviewPutsTheOriginalBackBeforeOtherEdits)
{
    CGenericPattern* original = (*fDoc.GetPatternList())[1];
    fManager->updatePreviewWithGradient(PanelGradient(55), 0);
    fManager->restorePreview();
    EXPECT_EQ((*fDoc.GetPatternList())[1], original);

    // A removal while previewing takes the original away, and undo brings it back.
    fManager->updatePreviewWithGradient(PanelGradient(55), 0);
    fManager->removeGradientAtIndex(0);
    // Four patterns less one: the previewed gradient does not stay behind in place of the removed
    // one.
    EXPECT_EQ(fDoc.GetPatternList()->GetCount(), 3u);
    fUndo->undo();
    EXPECT_EQ((*fDoc.GetPatternList())[1], original);

    // A preview left open goes with the manager, which puts the original back.
    fManager->updatePreviewWithGradient(PanelGradient(55), 0);
    fManager.reset();
    EXPECT_EQ((*fDoc.GetPatternList())[1], original);
}

TEST_F(ColorManager, OnlyItsOwnDocumentCountsAndAGoneDelegateIsNotCalled)
{
    CDocument other;
    other.InsertColor(ColorInfo(1, 1, 1), 0);
    EXPECT_EQ(fManager->numberOfColors(), 3);
    EXPECT_TRUE(fRecorder.log.isEmpty());
    other.Close();

    {
        Recorder shortLived;
        fManager->setDelegate(&shortLived);
    }
    // The recorder died at the end of the block, and the manager now reports no delegate. The
    // removal that follows must still update the array with nobody to tell.
    EXPECT_EQ(fManager->delegate(), nullptr);
    fManager->removeColorAtIndex(0);
    EXPECT_EQ(fManager->numberOfColors(), 2);
}

TEST_F(ColorManager, ApplyingToAnEmptySelectionSetsTheDefaultFill)
{
    EXPECT_FALSE(fManager->canApplyPatternGradientToSelected());
    // Gradient 1 is D at list position 3 and the fill index becomes 4; pixel pattern 1 is C at
    // position 2 and gives 3. The stored index is thus the list position plus one, not the
    // ordinal.
    fManager->applyToSelected(1);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 2);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 4);
    fManager->applyPatToSelected(1);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 3);
}

TEST(ColorManagerWithoutDocument, IsEmptyAndDoesNothing)
{
    QLPColorManager m(nullptr);
    EXPECT_TRUE(m.colors().empty());
    EXPECT_TRUE(m.gradients().empty());
    EXPECT_TRUE(m.pixelPatterns().empty());
    EXPECT_EQ(m.numberOfGradients(), 0);
    EXPECT_EQ(m.gradientIndexForPatternIndex(3), 0);
    EXPECT_EQ(m.patternIndexForGradientIndex(1), 0);
    EXPECT_EQ(m.pixelPatternIndexForPatternIndex(3), 0);
    EXPECT_EQ(m.patternIndexForPixelPatternIndex(1), 0);
    // None of these calls has a result to check; the test needs them to return normally and leave
    // the manager empty.
    m.insertColor(Qt::red, 0);
    m.removeColorAtIndex(0);
    m.insertGradient(PanelGradient(1), 0);
    m.modifyGradient(PanelGradient(1), 0);
    m.updatePreviewWithGradient(PanelGradient(1), 0);
    m.insertPixelPattern(*QLPPixelPattern::newPat(), 0);
    m.applyToSelected(0);
    m.applyPatToSelected(0);
    EXPECT_FALSE(m.canApplyPatternGradientToSelected());
    EXPECT_FALSE(m.canApplyPixelPatternToSelected());
    EXPECT_TRUE(m.documentColors().empty());
}

} // namespace
