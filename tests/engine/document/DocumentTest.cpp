/*
 * Checks the document as owner of its layers, patterns, colours, drawing defaults and print data,
 * and as the source of change posts. Tests on the fixture record posts in a PostLog and compare
 * them with the state after each call; some also count whole-view redraws. The lifecycle tests
 * build documents directly and look at what the constructor sets up and what Close deletes. An
 * object removed from a list passes to the caller, while whatever is still in the document goes
 * with Close.
 */
#include "DocumentTestSupport.h"

#include "engine/document/DrawingAttributes.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/undo/CUndoManager.h"

#include <gtest/gtest.h>

using namespace document_test;

namespace {

class DocumentTest : public DocumentFixture { };

// Counts its own deletions through a pointer that may be null, which lets the tests tell who
// deletes a pattern and when.
class TestPattern : public CGenericPattern {
public:
    explicit TestPattern(int* deaths = nullptr)
        : fDeaths(deaths)
    {
    }
    ~TestPattern() override
    {
        if (fDeaths)
            ++*fDeaths;
    }
    uint32_t GetID() const override { return kPixelPatternID; }
    void DrawFillPattern(
        IS*, const CQVector&, bool, bool, const CQLShape*, const CQTransform*) override
    {
    }
    int* fDeaths;
};

TEST_F(DocumentTest, SettersPostOnceAndOnlyWhenTheyMust)
{
    PostLog log;
    // These three setters compare first: the document already holds 0 for each, so nothing is
    // posted.
    fDoc.SetDefaultUnits(0);
    fDoc.SetAngleSnap(0);
    fDoc.SetAngleUnits(0);
    EXPECT_TRUE(log.fPosts.empty());

    fDoc.SetDefaultUnits(1028);
    fDoc.SetDefaultUnits(1028);
    fDoc.SetAngleSnap(15);
    fDoc.SetAngleSnap(15);
    EXPECT_EQ(log.Count(kDBDocumentDefUnitsDidChange), 1);
    EXPECT_EQ(log.Count(kDocumentAngleSnapDidChange), 1);
    EXPECT_EQ(fDoc.GetUnits(), 1028);
    EXPECT_EQ(fDoc.GetAngleSnap(), 15);

    // Posted whatever the value.
    const FillModel fill = *fDoc.GetFillModel();
    fDoc.SetFillModel(fill);
    fDoc.SetFillModel(fill);
    fDoc.SetSnapToObject(fDoc.IsSnapToObject());
    fDoc.SetShowGridLines(false);
    fDoc.SetPenAlignment(2);
    fDoc.SetPenEndCap1(3);
    fDoc.SetPenEndCap2Ratio(1.5f);
    fDoc.SetParallelLineOpacity(0.5f);
    EXPECT_EQ(log.Count(kDocumentFillModelDidChange), 2);
    EXPECT_EQ(log.Count(kDocumentSnapToObjectsDidChange), 1);
    EXPECT_EQ(log.Count(kDocumentShowGridLinesDidChange), 1);
    EXPECT_EQ(log.Count(kDocumentPenAlignmentDidChange), 1);
    EXPECT_EQ(log.Count(kDocumentPenEndCap1DidChange), 1);
    EXPECT_EQ(log.Count(kDocumentPenEndCap2RatioDidChange), 1);
    EXPECT_EQ(log.Count(kDocumentParallelLineOpacityDidChange), 1);
    EXPECT_EQ(fDoc.GetPenEndCap1(), 3);
    EXPECT_FLOAT_EQ(fDoc.GetPenEndCap2Ratio(), 1.5f);
    for (const Post& p : log.fPosts)
        EXPECT_EQ(p.object, &fDoc) << p.name;

    log.Clear();
    PenModel pen;
    pen.SetWidth(3);
    // Replacing the whole pen model posts nothing, unlike the setters for single pen attributes
    // above.
    fDoc.SetPenModel(pen);
    EXPECT_TRUE(log.fPosts.empty());
    EXPECT_FLOAT_EQ(fDoc.GetPenModel()->GetWidth(), 3);
}

TEST_F(DocumentTest, AngleUnitsAreStoredCoded)
{
    struct Case {
        int unit;
        int16_t stored;
    };
    // The stored number differs from the unit that callers see: -2 is kept as 512 and 5 as 1029,
    // and the getter turns them back. The 0 must not come first: a fresh document already holds 0,
    // so setting it then would post nothing and the count below would fail.
    for (const Case& c : {Case {-2, 512}, Case {5, 1029}, Case {0, 0}}) {
        PostLog log;
        fDoc.SetAngleUnits(c.unit);
        EXPECT_EQ(fDoc.fUnits.fDefAngleUnits, c.stored);
        EXPECT_EQ(fDoc.GetAngleUnits(), c.unit);
        EXPECT_EQ(log.Count(kDocumentDefAngleUnitsDidChange), 1);
    }
}

TEST_F(DocumentTest, PenColourIsTheDefaultTextColour)
{
    // Type 1 is a colour fill, so its red and its alpha of 0.5 pass to the text colour.
    FillModel red(1, 4, RGBAColor {1, 0, 0, 0.5f});
    fDoc.SetPenFillModel(red);
    const RGBAColor text = fDoc.GetTextParams().fColor;
    EXPECT_EQ(text.red, 1);
    EXPECT_EQ(text.green, 0);
    EXPECT_EQ(text.alpha, 0.5f);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 4);

    // The text's alpha follows the pen's opacity as well, without a new fill model.
    fDoc.SetPenOpacity(0.25f);
    EXPECT_EQ(fDoc.GetTextParams().fColor.alpha, 0.25f);
    EXPECT_EQ(fDoc.GetPenOpacity(), 0.25f);

    // A pattern has no single colour to pass on, so text becomes black even though the model's own
    // components are 1.
    FillModel pattern(2, 1, RGBAColor {1, 1, 1, 1});
    fDoc.SetPenFillModel(pattern);
    EXPECT_EQ(fDoc.GetTextParams().fColor.red, 0);
    EXPECT_EQ(fDoc.GetTextParams().fColor.blue, 0);
}

TEST_F(DocumentTest, PageBreaksAreStoredAsHidden)
{
    // The attribute holds the opposite of the argument: showing page breaks stores 0.
    fDoc.SetShowPageBreaks(true);
    EXPECT_EQ(fDoc.fAttributes.fHidePageBreaks, 0);
    EXPECT_TRUE(fDoc.IsShowPageBreaks());
    fDoc.SetShowPageBreaks(false);
    EXPECT_EQ(fDoc.fAttributes.fHidePageBreaks, 1);
}

TEST_F(DocumentTest, ActiveLayerChangesPostOnceAndSwapFlags)
{
    Layer* bottom = AddLayer("Bottom");
    Layer* top = AddLayer("Top");
    fDoc.SetActiveLayer(bottom);
    // The creation flags leave the new shape selected, which the switch to another layer has to
    // undo.
    bottom->AddShape(NewLine(0, 0, 1, 1), nullptr, Layer::kCreationFlags, true);
    ASSERT_TRUE(bottom->HasSelection());
    top->fFlags = 0x02; // visible, drawn grey

    PostLog log;
    // Activating the layer that is already active does nothing and posts nothing.
    fDoc.SetActiveLayer(bottom);
    EXPECT_TRUE(log.fPosts.empty());

    fDoc.SetActiveLayer(top);
    EXPECT_EQ(log.Count(kDBDocumentActiveLayerWillChange), 1);
    EXPECT_EQ(log.Count(kDBDocumentActiveLayerDidChange), 1);
    // The first post goes out before the change and the last one after it, with any other posts of
    // the switch in between.
    EXPECT_EQ(log.Names().front(), kDBDocumentActiveLayerWillChange);
    EXPECT_EQ(log.Names().back(), kDBDocumentActiveLayerDidChange);
    EXPECT_EQ(fDoc.GetActiveLayer(), top);
    EXPECT_FALSE(bottom->HasSelection());
    EXPECT_FALSE(bottom->IsActive());
    // Activation adds 0x01 and 0x10 to 0x02, giving 0x13, and keeps the 0x02 in fSavedFlags.
    // Deactivation puts it back and clears the saved value.
    EXPECT_EQ(top->fFlags, 0x13);
    EXPECT_EQ(top->fSavedFlags, 0x02);

    fDoc.SetActiveLayer(bottom);
    EXPECT_EQ(top->fFlags, 0x02);
    EXPECT_EQ(top->fSavedFlags, 0);
}

TEST_F(DocumentTest, ActiveLayerRedrawsWhenTheViewChanges)
{
    Layer* a = AddLayer("A");
    Layer* b = AddLayer("B");
    fDoc.SetActiveLayer(a);
    // Cleared here so that redraws from the setup are not counted.
    fView.fWholeViews = 0;
    fDoc.SetActiveLayer(b); // same scale, no shapes
    EXPECT_EQ(fView.fWholeViews, 0);
    b->SetScale(LongRatio {1, 2});
    // B is at 1:2 now and A at 1:1, so the view has to be redrawn even though neither layer has
    // shapes.
    fDoc.SetActiveLayer(a);
    EXPECT_EQ(fView.fWholeViews, 1);
}

TEST_F(DocumentTest, RemovingTheActiveLayerActivatesANeighbour)
{
    Layer* bottom = AddLayer("Bottom");
    Layer* middle = AddLayer("Middle");
    Layer* top = AddLayer("Top");
    fDoc.SetActiveLayer(middle);
    PostLog log;
    fDoc.RemoveLayer(middle);
    // The layer below takes over when there is one.
    EXPECT_EQ(fDoc.GetActiveLayer(), bottom);
    EXPECT_EQ(fDoc.GetLayerCount(), 2);
    EXPECT_EQ(log.Count(kDBDocumentDidRemoveLayer), 1);
    EXPECT_EQ(log.fPosts.back().layerKey, middle);

    // The layer returns to its old place between Bottom and Top without being told where, but it
    // does not become active again.
    fDoc.InsertLayer(middle);
    EXPECT_EQ(bottom->GetNext(), middle);
    EXPECT_EQ(middle->GetNext(), top);
    EXPECT_EQ(fDoc.GetActiveLayer(), bottom);
    EXPECT_EQ(log.Count(kDBDocumentDidAddLayer), 1);

    fDoc.RemoveLayer(bottom);
    // The lowest layer has nothing below it, so the one above becomes active.
    EXPECT_EQ(fDoc.GetActiveLayer(), middle);
    EXPECT_EQ(fDoc.GetFirstLayer(), middle);
    // A removed layer belongs to the caller. Middle went back into the document, so Bottom is the
    // one left to delete.
    delete bottom;
}

TEST_F(DocumentTest, MoveLayer)
{
    Layer* a = AddLayer("A");
    Layer* b = AddLayer("B");
    Layer* c = AddLayer("C");
    PostLog log;
    // The second argument is the layer to sit directly above. B already follows A, so nothing
    // moves and nothing is posted.
    fDoc.MoveLayer(b, a);
    EXPECT_TRUE(log.fPosts.empty());

    fDoc.MoveLayer(a, c); // bottom to top
    EXPECT_EQ(fDoc.GetFirstLayer(), b);
    EXPECT_EQ(fDoc.GetLastLayer(), a);
    EXPECT_EQ(c->GetNext(), a);
    ASSERT_EQ(log.Count(kDBDocumentDidMoveLayer), 1);
    EXPECT_EQ(log.fPosts.back().layerKey, a);
    // The post describes the old position: A was at the bottom, so there was no layer before it.
    EXPECT_FALSE(log.fPosts.back().hasPrevious);

    // Null means the bottom. The order was B, C, A, so the post names B as the previous neighbour
    // and the new order is C, B, A.
    fDoc.MoveLayer(c, nullptr);
    EXPECT_EQ(fDoc.GetFirstLayer(), c);
    EXPECT_EQ(c->GetNext(), b);
    EXPECT_TRUE(log.fPosts.back().hasPrevious);
    EXPECT_EQ(log.fPosts.back().previousLayerKey, b);
}

TEST_F(DocumentTest, MovingALayerRedrawsOnlyWhenStackingChanges)
{
    Layer* a = AddLayer("A");
    Layer* b = AddLayer("B");
    Layer* c = AddLayer("C");
    a->AddShape(NewLine(0, 0, 1, 1), nullptr, Layer::kAddInFront, true);
    // Cleared because adding the shape may already have counted a redraw.
    fView.fWholeViews = 0;
    fDoc.MoveLayer(a, b); // over an empty layer
    EXPECT_EQ(fView.fWholeViews, 0);
    c->AddShape(NewLine(0, 0, 1, 1), nullptr, Layer::kAddInFront, true);
    // A and C both have shapes now, so swapping their order can change what is seen.
    fDoc.MoveLayer(a, c); // over a layer with shapes
    EXPECT_EQ(fView.fWholeViews, 1);
    fDoc.MoveLayer(b, nullptr); // a layer without shapes never redraws
    EXPECT_EQ(fView.fWholeViews, 1);
    fDoc.MoveLayer(a, nullptr); // to the bottom, past c
    EXPECT_EQ(fView.fWholeViews, 2);
}

TEST_F(DocumentTest, NewLayersTakeDefaultsAndSortByName)
{
    PostLog log;
    Layer* unnamed = fDoc.AddNewLayer("", false);
    // An empty name is replaced by a default one.
    EXPECT_EQ(unnamed->GetName(), "Layer");
    EXPECT_EQ(unnamed->fFlags, 0xBF);
    EXPECT_EQ(unnamed->GetDocument(), &fDoc);
    EXPECT_EQ(log.Count(kLayerDidChangeScale), 0); // the default entry is 1:1
    EXPECT_EQ(log.Count(kDBDocumentDidAddLayer), 1);
    EXPECT_EQ(log.fPosts.back().layerKey, unnamed);

    fDoc.fUnits.fDefScaleIndex = 12; // 1:48
    // The second argument asks for a place by name; false above did not.
    Layer* m = fDoc.AddNewLayer("M", true);
    EXPECT_EQ(log.Count(kLayerDidChangeScale), 1);
    EXPECT_EQ(m->GetScaleRatio().fD, 48);
    // Goes before the first layer, because B sorts below the L of its default name. MM follows M,
    // as its prefix.
    Layer* b = fDoc.AddNewLayer("B", true);
    Layer* mm = fDoc.AddNewLayer("MM", true);
    Layer* z = fDoc.AddNewLayer("Z", true);
    // "Layer" first; then by bytes, the shorter first.
    std::vector<Layer*> order;
    for (Layer* l = fDoc.GetFirstLayer(); l; l = l->GetNext())
        order.push_back(l);
    EXPECT_EQ(order, (std::vector<Layer*> {b, unnamed, m, mm, z}));
    EXPECT_EQ(fDoc.GetLayerCount(), 5);
}

TEST_F(DocumentTest, PatternInsertionRenumbersTheDefaults)
{
    for (int i = 0; i < 4; ++i)
        fDoc.InsertPattern(new TestPattern, uint64_t(i));
    fDoc.GetFillModel()->fFillType = 2;
    // Fill indexes count from 1 and list positions from 0: the fill uses position 2 and the pen
    // position 1.
    fDoc.GetFillModel()->fFillIndex = 3;
    fDoc.GetPenModel()->fFillType = 2;
    fDoc.GetPenModel()->fFillIndex = 2;
    fDoc.fAttributes.fParallelAttr.fFillModel = FillModel(1, 3, RGBAColor {});

    PostLog log;
    auto* inserted = new TestPattern;
    // The pattern at position 2 moves to 3, so the fill's index rises from 3 to 4 and goes on
    // naming the same pattern. The pen's pattern lies before the insertion and keeps its index.
    fDoc.InsertPattern(inserted, 2);
    EXPECT_EQ((*fDoc.GetPatternList())[2], inserted);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 4);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 2);
    EXPECT_EQ(fDoc.fAttributes.fParallelAttr.fFillModel.fFillIndex, 3); // a colour, untouched
    ASSERT_EQ(log.Count(kDBDocumentPatternDidAdd), 1);
    EXPECT_EQ(log.fPosts.back().index, 2);
}

TEST_F(DocumentTest, PatternRemovalRenumbersTheDefaults)
{
    int deaths = 0;
    for (int i = 0; i < 6; ++i)
        fDoc.InsertPattern(new TestPattern(&deaths), uint64_t(i));
    fDoc.GetFillModel()->fFillType = 2;
    fDoc.GetFillModel()->fFillIndex = 3;
    fDoc.GetPenModel()->fFillType = 2;
    fDoc.GetPenModel()->fFillIndex = 5;
    fDoc.fAttributes.fParallelAttr.fFillModel = FillModel(2, 2, RGBAColor {});

    // Fetched before the removal, since afterwards the document no longer knows the pattern and
    // the caller must delete it.
    CGenericPattern* removed = (*fDoc.GetPatternList())[2];
    PostLog log;
    // Position 2 is index 3. The fill named that pattern and drops to type 0, the pen's 5 becomes
    // 4, and the band's 2 lies before the gap and stays.
    fDoc.RemovePattern(2);
    EXPECT_EQ(fDoc.GetPatternList()->GetCount(), 5u);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 0);
    EXPECT_EQ(fDoc.GetPenModel()->fFillType, 2);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 4);
    EXPECT_EQ(fDoc.fAttributes.fParallelAttr.fFillModel.fFillIndex, 2);
    ASSERT_EQ(log.Count(kDBDocumentPatternWillRemove), 1);
    EXPECT_EQ(log.fPosts.back().index, 2);
    EXPECT_EQ(deaths, 0); // the caller keeps it
    delete removed;

    auto* replacement = new TestPattern(&deaths);
    CGenericPattern* old = (*fDoc.GetPatternList())[0];
    // Swaps the pointer in place; the old pattern is left to the caller, as with RemovePattern.
    fDoc.ModifyPattern(replacement, 0);
    EXPECT_EQ((*fDoc.GetPatternList())[0], replacement);
    delete old;
    EXPECT_EQ(deaths, 2);
    fDoc.Close();
    // Five patterns are still in the list, and with the two deleted by hand that makes seven: the
    // six originals and the replacement.
    EXPECT_EQ(deaths, 7);
}

TEST_F(DocumentTest, ColourListWithIndexes)
{
    PostLog log;
    ColorInfo grey;
    grey.fRed = grey.fGreen = grey.fBlue = 0.5f;
    ColorInfo black;
    black.fRed = black.fGreen = black.fBlue = 0;
    fDoc.InsertColor(grey, 0);
    // Inserting at 0 pushes the grey to position 1.
    fDoc.InsertColor(black, 0);
    ASSERT_EQ(fDoc.GetColors().size(), 2u);
    EXPECT_EQ(fDoc.GetColors()[1].fRed, 0.5f);
    EXPECT_EQ(log.fPosts.back().index, 0);

    ColorInfo red;
    red.fGreen = red.fBlue = 0;
    // Marks the entry to show that ModifyColor replaces the three components and leaves the
    // reserved words alone.
    fDoc.fColors[1].fReserved[0] = 7;
    fDoc.ModifyColor(red, 1);
    EXPECT_EQ(fDoc.GetColors()[1].fGreen, 0);
    EXPECT_EQ(fDoc.GetColors()[1].fReserved[0], 7);
    EXPECT_EQ(log.fPosts.back().name, kDBDocumentColorDidChange);

    fDoc.RemoveColor(0);
    EXPECT_EQ(log.fPosts.back().name, kDBDocumentColorWillRemove);
    EXPECT_EQ(fDoc.GetColors().size(), 1u);
    EXPECT_EQ(fDoc.GetColors()[0].fRed, 1);

    int code = 0;
    try {
        // The list holds one colour, so index 4 is out of range and throws instead of being
        // ignored.
        fDoc.RemoveColor(4);
    } catch (const LException& e) {
        code = e.GetErrorCode();
    }
    EXPECT_EQ(code, -50);
}

TEST_F(DocumentTest, PageSize)
{
    Layer* layer = AddLayer("Plan");
    fDoc.SetActiveLayer(layer);
    // No print settings: a page of 730 by 552 points, one page.
    const float scale = layer->GetDrawingScale();
    // Points become drawing units by 254 / 72 times the layer's drawing scale. The cast to int32_t
    // cuts off the fraction, so the expected values have to be computed in the same order and in
    // float.
    CRect size = fDoc.GetPageSize();
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.bottom, int32_t(730.0f * 254.0f * scale / 72.0f));
    EXPECT_EQ(size.right, int32_t(552.0f * 254.0f * scale / 72.0f));

    // Ten pages across are capped at 1224 points.
    fDoc.GetFrame()->fPagesAcross = 10;
    size = fDoc.GetPageSize();
    // Ten pages of 552 points would be 5520, well over the cap.
    EXPECT_EQ(size.right, int32_t(1224.0f * 254.0f * scale / 72.0f));

    // The document takes the print info over; the test keeps the pointer to change the page
    // rectangle in place.
    auto* info = new PrintInfo(nullptr, nullptr);
    // The order is top, left, bottom, right, so this rectangle has no height and the default page
    // of 730 points is used instead.
    info->fAdjustedPageRect = CRect(0, 0, 0, 500);
    fDoc.SetPrintInfo(info);
    EXPECT_EQ(fDoc.GetAdjustedPageRect().bottom, 730);
    info->fAdjustedPageRect = CRect(-10, -20, 700, 500);
    EXPECT_EQ(fDoc.GetAdjustedPageRect().right, 500);
    fDoc.GetFrame()->fPagesAcross = 1;
    // The height runs from -10 to 700, which is 710 points.
    EXPECT_EQ(fDoc.GetPageSize().bottom, int32_t(710.0f * 254.0f * scale / 72.0f));

    // A scale of 1:2 doubles the drawing: the unit ratio halves, the denominator doubles.
    layer->SetScale(LongRatio {1, 2});
    // Read again after SetScale, because the layer's drawing scale changes with its ratio.
    const float half = layer->GetDrawingScale();
    EXPECT_EQ(fDoc.GetPageSize().bottom, int32_t(710.0f * 254.0f * half * 2.0f / 72.0f));
}

TEST(DocumentLifecycle, CloseDeletesEveryLayerWhateverItsFlags)
{
    int deaths = 0;
    {
        CDocument doc;
        Layer* shown = doc.AddNewLayer("Shown", false);
        Layer* bare = doc.AddNewLayer("Bare", false);
        doc.SetActiveLayer(shown);
        shown->AddShape(new TestShape(20, {}, &deaths), nullptr, Layer::kAddInFront, true);
        bare->AddShape(new TestShape(20, {}, &deaths), nullptr, Layer::kAddInFront, true);
        auto* group = new TestShape(51, {}, &deaths);
        group->fContainer = true;
        auto* member = new TestShape(20, {}, &deaths);
        // The member is reachable twice, through its group and through the layer's own list, and
        // must still be deleted just once: four shapes, four deaths.
        group->fMembers = {member};
        member->SetOwner(group);
        bare->AddShape(group, nullptr, Layer::kAddInFront, true);
        bare->AddShape(member, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        // Close must reach the shapes of a layer with no flags set; skipping such layers would
        // leak them.
        bare->fFlags = 0; // as a file may give it
        doc.fDashTable = new DashStyle[16];
        doc.SetUndoManager(new CUndoManager(nullptr));
        const QByteArray format("format");
        StoredPrintData data {&format, nullptr};
        doc.SetPrintInfo(new PrintInfo(data.fPageFormat, data.fPrintSettings));
        doc.Close();
        EXPECT_EQ(deaths, 4);
        // After Close the document reports no layers, no active layer and no print info, so no
        // pointer to a deleted object is handed out.
        EXPECT_EQ(doc.GetLayerCount(), 0);
        EXPECT_EQ(doc.GetFirstLayer(), nullptr);
        EXPECT_EQ(doc.GetActiveLayer(), nullptr);
        EXPECT_EQ(doc.GetPrintInfo(), nullptr);
    }
}

TEST(DocumentLifecycle, BitmapListIsTheDocumentsAndGoesWithClose)
{
    struct CountedElem : BitmapListElem {
        CountedElem(int* deaths)
            : BitmapListElem(new BitmapImage, 1)
            , fDeaths(deaths)
        {
        }
        ~CountedElem() override { ++*fDeaths; }
        void Release() override
        {
            EXPECT_NE(fImage, nullptr); // released once, before deletion
            BitmapListElem::Release();
        }
        int* fDeaths;
    };

    // A layer outside a document has no bitmap list of its own to offer.
    Layer bare;
    EXPECT_EQ(bare.GetBitmapList(), nullptr);

    int deaths = 0;
    CDocument doc;
    Layer* layer = doc.AddNewLayer("Images", false);
    // The layer hands out the document's list itself, so both ways of adding share one numbering:
    // 0 and then 1.
    ASSERT_EQ(layer->GetBitmapList(), doc.GetBitmapList());
    EXPECT_EQ(layer->GetBitmapList()->Add(new CountedElem(&deaths)), 0u);
    EXPECT_EQ(doc.GetBitmapList()->Add(new CountedElem(&deaths)), 1u);
    doc.Close();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(doc.GetBitmapList()->Count(), 0u);
}

TEST(DocumentLifecycle, ResetAttributesShowGuidesWithEndMarksSix)
{
    DrawingAttributes a;
    // Most fields start away from their default, so the checks below show what the reset writes.
    a.fShowGuideLines = 0;
    a.fPrintBackground = 1;
    a.fSmartSnap = 1;
    a.fDimEndMark1 = 2;
    a.fDimEndMark2 = 3;
    a.fDimEndCapRatio1 = 40;
    a.fHideMetricUnits = 0;
    a.fCarriedValue2 = 7;
    ResetDrawingAttributes(&a);
    EXPECT_EQ(a.fShowGuideLines, 1);
    EXPECT_EQ(a.fDimEndMark1, 6);
    EXPECT_EQ(a.fDimEndMark2, 6);
    EXPECT_EQ(a.fPrintBackground, 0);
    // The reset turns smart snap off, whereas InitDrawingAttributes turns it on; the two are not
    // interchangeable.
    EXPECT_EQ(a.fSmartSnap, 0);
    EXPECT_EQ(a.fDimEndCapRatio1, 100);
    EXPECT_EQ(a.fHideMetricUnits, 1);
    // Not touched by the reset, though InitDrawingAttributes would set it to 2.
    EXPECT_EQ(a.fCarriedValue2, 7);

    // A document a file reader fills starts from the same defaults.
    CDocument bare;
    EXPECT_TRUE(bare.IsShowGuideLines());
    EXPECT_EQ(bare.fAttributes.fDimEndMark1, 6);
    EXPECT_EQ(bare.fAttributes.fDimEndMark2, 6);
}

TEST(DocumentLifecycle, ReaderDocumentStartsEmpty)
{
    CDocument bare;
    EXPECT_EQ(bare.GetFrame(), nullptr);
    EXPECT_EQ(bare.GetPrintInfo(), nullptr);
    EXPECT_EQ(bare.GetLayerCount(), 0);
    EXPECT_EQ(bare.fUnits.fDefResolution.h, 96);
    EXPECT_EQ(bare.fUnits.fDefScaleIndex, 4);
    EXPECT_EQ(bare.fUnits.fDefSnapIndex, 4);
    // 15 sets the bits of all four interface colours, so such a document uses its own.
    // InitDrawingAttributes sets 0 instead.
    EXPECT_EQ(bare.fAttributes.fInterfaceColorFlags, 15);
    EXPECT_EQ(bare.fAttributes.fHideMetricUnits, 1);
    // The ratio is stored as a percentage, 100, and returned as a factor.
    EXPECT_FLOAT_EQ(bare.GetDimEndCap1Ratio(), 1.0f);
    EXPECT_EQ(bare.fInterfaceColors[2].fGreen, 1.0f);
    EXPECT_EQ(bare.GetTextParams().fFontName, "Lucida Grande");

    const QByteArray format = FlattenPageLayout(DefaultPageLayout());
    // With a page format but no print settings, the format is kept byte for byte and the settings
    // fall back to the defaults.
    const StoredPrintData data {&format, nullptr};
    CDocument read(&data);
    ASSERT_NE(read.GetPrintInfo(), nullptr);
    EXPECT_EQ(read.GetPrintInfo()->fPageFormatData, format);
    EXPECT_EQ(read.GetPrintInfo()->GetPrintSettings(), DefaultPrintSettings());
    read.Close();
}

TEST(DocumentLifecycle, DefaultResolutionByUnitFamily)
{
    CDocument doc;
    // Stays at 72 throughout, so the unit alone decides: 1028 returns it unchanged, 0x4002 gives
    // 60, and the metric unit 2 gives 72 * 2.54 = 182.88.
    doc.fUnits.fDefResolution.h = 72;
    doc.fUnits.fDefUnits = 1028;
    EXPECT_DOUBLE_EQ(CDocument::GetDefResolution(&doc), 72);
    doc.fUnits.fDefUnits = 0x4002;
    EXPECT_DOUBLE_EQ(CDocument::GetDefResolution(&doc), 60);
    doc.fUnits.fDefUnits = 2;
    EXPECT_DOUBLE_EQ(CDocument::GetDefResolution(&doc), 72 * 2.54);
}

TEST(DocumentLifecycle, ScaleTableCopiesTypeAndCustomScale)
{
    CDocument doc;
    CScaleTable table;
    table.SetMetric();
    table.SetCustomScale(LongRatio {1, 12});
    // Both the table type and the custom entry have to come across from the caller's local table.
    doc.SetScaleTable(table);
    EXPECT_EQ(doc.GetScaleTable()->GetTableType(), CScaleTable::kMetricTable);
    EXPECT_TRUE(doc.GetScaleTable()->HasCustomScale());
}

} // namespace
