/*
 * Checks the model behind the attribute panel, which reads the value shared by a selection, writes
 * new ones through index and value setters, and tells a delegate what to refresh. Getters follow
 * one pattern: no selection gives the document's default, one shape gives its own value, and
 * several shapes are walked with unlocked ones put before locked ones. While observing, changes to
 * the document, the active layer, its selection and the selected shapes reach the delegate as
 * separate calls. The tests log these calls as text and compare whole lists, so a missing, extra
 * or misplaced refresh fails. Random edits also compare the getters with a plainly written walk.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "ui/panels/attributes/QLPGeneralAttributeUtils.h"

#include <QStringList>

#include <memory>
#include <random>

using namespace edit_test;

namespace {

// Turns each callback into one line of text. A test can then check in one comparison which
// refreshes came, with what values and in what order.
class Recorder : public QLPGeneralAttributeUtilsDelegete {
public:
    void updateFill() override { log << "fill"; }
    void updateFillOpacity(float v) override { Log("fillOpacity", v); }
    void updateParallelLine() override { log << "parallel"; }
    void updateParallelLineOpacity(float v) override { Log("parallelOpacity", v); }
    void updatePen() override { log << "pen"; }
    void updatePenOpacity(float v) override { Log("penOpacity", v); }
    void updateLineWidth(int i) override { Log("lineWidth", i); }
    void updateLineStyle(int i) override { Log("lineStyle", i); }
    void updateEndCap1(int k) override { Log("endCap1", k); }
    void updateEndCap2(int k) override { Log("endCap2", k); }
    void updateEndCap1Ratio(float r) override { Log("endCap1Ratio", r); }
    void updateEndCap2Ratio(float r) override { Log("endCap2Ratio", r); }
    void updateAvailability(const QLPGeneralAttributeAvailability& a) override
    {
        // Each pair is show, then enabled, written as 1 or 0: "pen 10" would be a pen section that
        // is shown but disabled. The parallel-line flags are not written, so tests check those on
        // the struct.
        log << QStringLiteral("availability fill %1%2 pen %3%4 stroke %5%6 end %7%8")
                   .arg(a.fillShow)
                   .arg(a.fillIsEnabled)
                   .arg(a.penShow)
                   .arg(a.penIsEnabled)
                   .arg(a.strokeShow)
                   .arg(a.strokeEnabled)
                   .arg(a.endMarkShow)
                   .arg(a.endMarkEnabled);
    }
    void patternsDidChange() override { log << "patterns"; }

    // Whole numbers pass through double and still print without a decimal point, so index 4 gives
    // "lineWidth 4" and an opacity of one half gives "penOpacity 0.5".
    void Log(const char* what, double v) { log << QStringLiteral("%1 %2").arg(what).arg(v); }
    int Count(const QString& entry) const { return int(log.count(entry)); }
    QStringList log;
};

// The grey level only makes one pixel pattern differ from another.
CPixelPattern* Pixel(uint8_t grey)
{
    const uint8_t pixel[4] = {grey, grey, grey, 255};
    return new CPixelPattern(8, 1, 1, 0.0f, pixel);
}

// Runs from red to blue; the angle is what makes two gradients differ.
CGradientPattern* Gradient(float angle)
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {1, 0, 0, 1, 0});
    stops.Append(GradientStop {0, 0, 1, 1, 1});
    return new CGradientPattern(1, stops, angle, 0.5, 0.5);
}

// The first byte holds the number of segments and the lengths follow, counting up from first + 1.
// Dash(3, 0) is 3, 1, 2, 3 and Dash(3, 1) is 3, 2, 3, 4: the same count, but a different dash. The
// seg array needs room for count + 1 bytes.
DashStyle Dash(uint8_t count, uint8_t first)
{
    DashStyle d;
    d.seg[0] = count;
    for (int i = 1; i <= count; ++i)
        d.seg[i] = uint8_t(first + i);
    return d;
}

// Colours red, green, blue; patterns [pixel A, gradient B, pixel C, gradient D]; a dash table
// whose entry i has i segments.
class AttributeUtils : public ::testing::Test {
protected:
    AttributeUtils()
    {
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
        fDoc.fDashTable = new DashStyle[16];
        for (int i = 0; i < 16; ++i)
            fDoc.fDashTable[i] = Dash(uint8_t(i), 0);
        fDoc.InsertColor(ColorInfo(1, 0, 0), 0);
        fDoc.InsertColor(ColorInfo(0, 1, 0), 1);
        fDoc.InsertColor(ColorInfo(0, 0, 1), 2);
        fDoc.InsertPattern(Pixel(1), 0);
        fDoc.InsertPattern(Gradient(10), 1);
        fDoc.InsertPattern(Pixel(3), 2);
        fDoc.InsertPattern(Gradient(40), 3);
        fUtils = std::make_unique<QLPGeneralAttributeUtils>(&fDoc);
        // Setting the delegate does not start observing; a test that wants refreshes calls
        // Observe().
        fUtils->setDelegate(&fRecorder);
    }
    ~AttributeUtils() override
    {
        // The utilities hold a pointer to the document, so they must go before it is closed.
        // Member order alone would destroy them only after this body had run.
        fUtils.reset();
        fDoc.Close();
    }

    // By default adds an unlocked, selected line. Shapes selected earlier stay selected, so
    // repeated calls build up a selection.
    CQLShape* Add(bool filled = false, bool locked = false, bool select = true)
    {
        CQLShape* s = nullptr;
        if (filled) {
            auto* shape = new CQLFillShape;
            shape->fShapeType = 20;
            s = shape;
        } else {
            s = NewLine(0, 0, 10, 10);
        }
        fLayer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        if (select)
            fLayer->SelectShape(s, false);
        // Locking comes last, so the shape is added and selected while it is still unlocked.
        s->SetLocked(locked);
        return s;
    }
    void Observe()
    {
        fUtils->startObserving();
        // Starts the test with an empty log, so later comparisons hold only what the test itself
        // caused.
        fRecorder.log.clear();
    }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CDocument fDoc;
    Layer* fLayer = nullptr;
    // Declared before the utilities that point to it, so it outlives them.
    Recorder fRecorder;
    std::unique_ptr<QLPGeneralAttributeUtils> fUtils;
};

TEST_F(AttributeUtils, MixedValuesOverTheSelection)
{
    QLPGeneralAttributeUtils& u = *fUtils;
    CQLShape* a = Add(true);
    CQLShape* b = Add(true);
    CQLShape* locked = Add(true, true);
    a->SetFillOpacity(0.5f);
    b->SetFillOpacity(0.5f);
    locked->SetFillOpacity(0.2f);
    // The locked shape's 0.2 does not count while unlocked shapes are there, and those agree on
    // 0.5.
    EXPECT_FLOAT_EQ(u.fillOpacity(), 0.5f);
    b->SetFillOpacity(0.7f);
    // Minus one is the answer for mixed values.
    EXPECT_EQ(u.fillOpacity(), -1);
    b->SetFillOpacity(0.5f); // the pair that differed no longer does
    EXPECT_FLOAT_EQ(u.fillOpacity(), 0.5f);

    // Only locked shapes count: they must agree.
    a->SetLocked(true);
    b->SetLocked(true);
    a->SetFillOpacity(0.2f);
    b->SetFillOpacity(0.3f);
    // All three are locked now, at 0.2, 0.3 and 0.2, so they disagree until the next line sets the
    // odd one back.
    EXPECT_EQ(u.fillOpacity(), -1);
    b->SetFillOpacity(0.2f);
    EXPECT_FLOAT_EQ(u.fillOpacity(), 0.2f);

    // Lines have no fill: none counts. One line alone reports its own value.
    fLayer->DeselectAll();
    CQLShape* line1 = Add();
    CQLShape* line2 = Add();
    EXPECT_EQ(u.fillOpacity(), 0);
    fLayer->DeselectShape(line2, false);
    // A single shape is asked directly, without the test for fill support that made the two lines
    // above give 0.
    EXPECT_EQ(u.fillOpacity(), line1->GetFillOpacity());
    fLayer->SelectShape(line2, false);

    // End-mark ratios: the first unlocked shape decides; locked ones must agree, else 0.
    line1->SetPenEndCap1Ratio(1.5);
    line2->SetPenEndCap1Ratio(2);
    EXPECT_FLOAT_EQ(u.endcap1Ratio(), 1.5f);
    line1->SetLocked(true);
    // With the first line locked, the second is the first unlocked one and its 2 is the answer.
    EXPECT_FLOAT_EQ(u.endcap1Ratio(), 2);
    line2->SetLocked(true);
    // Both are locked, at 1.5 and 2. Ratios report disagreement as 0, not as the -1 used for
    // opacity and width.
    EXPECT_EQ(u.endcap1Ratio(), 0);

    // Widths and dashes.
    line1->SetLocked(false);
    line2->SetLocked(false);
    line1->SetPenWidth(0.2405f);
    line2->SetPenWidth(0.2405f);
    EXPECT_EQ(u.lineWidthIndex(), 0);
    line1->SetPenWidth(4);
    EXPECT_EQ(u.lineWeight(), -1);
    // Mixed widths give -1, which keeps them apart from the 12 below, where the widths agree on 4
    // but no table entry has that width.
    EXPECT_EQ(u.lineWidthIndex(), -1);
    line2->SetPenWidth(4);
    EXPECT_EQ(u.lineWidthIndex(), 12);
    line1->SetPenDash(Dash(3, 0));
    line2->SetPenDash(Dash(3, 0));
    // The getter gives the 0-based table position, 3, while setLineStyleIndex() needs 4 to choose
    // that same entry.
    EXPECT_EQ(u.lineStyleIndex(), 3);
    line2->SetPenDash(Dash(3, 1));
    // Both dashes have three segments, so the lengths must be compared as well as the count.
    EXPECT_EQ(u.lineStyleIndex(), -1);
    line1->SetPenDash(Dash(3, 1));
    EXPECT_EQ(u.lineStyleIndex(), -1); // equal, but not in the table
    line1->SetPenEndCap1(5);
    line2->SetPenEndCap1(-3);
    EXPECT_EQ(u.endcap1(), -1);
    line2->SetPenEndCap1(5);
    EXPECT_EQ(u.endcap1(), 5);
}

// With a document and no selection the getters fall back to its defaults: the width of 2 is table
// entry 4, and the dash equals entry 3. Without a document they give fixed answers, 0 for
// opacities and ratios and -1 for widths, styles and end marks.
TEST_F(AttributeUtils, DefaultsWithNothingSelectedAndNoDocument)
{
    fDoc.SetFillOpacity(0.25f);
    fDoc.GetPenModel()->SetDash(Dash(3, 0));
    fDoc.GetPenModel()->SetWidth(2);
    EXPECT_FLOAT_EQ(fUtils->fillOpacity(), 0.25f);
    EXPECT_EQ(fUtils->lineStyleIndex(), 3);
    EXPECT_EQ(fUtils->lineWidthIndex(), 4);
    EXPECT_FLOAT_EQ(fUtils->parallelLineOpacity(), fDoc.GetParallelLineOpacity());
    // Shapes without parallel-line attributes leave the default.
    Add();
    Add();
    EXPECT_FLOAT_EQ(fUtils->parallelLineOpacity(), fDoc.GetParallelLineOpacity());

    QLPGeneralAttributeUtils none(nullptr);
    EXPECT_EQ(none.fillOpacity(), 0);
    EXPECT_EQ(none.penOpacity(), 0);
    EXPECT_EQ(none.parallelLineOpacity(), 0);
    EXPECT_EQ(none.lineWeight(), -1);
    EXPECT_EQ(none.lineWidthIndex(), -1);
    EXPECT_EQ(none.lineStyleIndex(), -1);
    EXPECT_EQ(none.endcap1(), -1);
    EXPECT_EQ(none.endcap2Ratio(), 0);
    EXPECT_FALSE(none.colorForPenColorIndex(1).has_value());
    // Setters, observing and refreshing must all be harmless calls when there is no document.
    none.setFillColorIndex(1);
    none.setLineWeight(3);
    none.startObserving();
    none.updateAll();
    none.endObserving();
    EXPECT_TRUE(none.documentGradients().empty());
    const QLPGeneralAttributeAvailability a = none.attributeAvailablity();
    // No document hides every section, unlike an empty selection in a document, which shows them.
    EXPECT_FALSE(a.fillShow || a.penShow || a.strokeShow || a.endMarkShow);
}

// The walk's shortcuts against the rule written out plainly, over random edits.
TEST_F(AttributeUtils, RememberedWalksAgreeWithAPlainWalk)
{
    // Four of the twelve are filled shapes and the rest lines. None is selected at first; the
    // random steps choose the selection.
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 12; ++i)
        shapes.push_back(Add(i % 3 == 0, false, false));
    // The expected width: the default for no selection, the shape's own for one, otherwise the
    // value the unlocked shapes share. Locked shapes decide only when no unlocked one is there.
    auto plain = [&]() -> float {
        const ShapeArray& selection = fLayer->GetSelection();
        if (selection.GetCount() == 0)
            return float(fDoc.GetPenModel()->GetWidth());
        if (selection.GetCount() == 1)
            return selection[0]->GetPenWidth();
        bool haveUnlocked = false, haveLocked = false, lockedMixed = false;
        float unlocked = 0, locked = 0;
        for (CQLShape* s : selection) {
            const float w = s->GetPenWidth();
            if (!s->IsLocked()) {
                // Two unlocked shapes that differ settle the answer at once, whatever follows.
                if (haveUnlocked && w != unlocked)
                    return -1;
                haveUnlocked = true;
                unlocked = w;
            } else if (!haveLocked) {
                haveLocked = true;
                locked = w;
            } else if (w != locked) {
                // Only noted, not returned: an unlocked shape later in the walk would still make
                // the locked ones irrelevant.
                lockedMixed = true;
            }
        }
        // Widths 2 unlocked with 1 and 3 locked give 2; 1 and 3 locked alone give -1.
        return haveUnlocked ? unlocked : haveLocked ? (lockedMixed ? -1 : locked) : -1;
    };
    // The end-mark ratio: the first unlocked line decides, locked ones must agree.
    auto plainRatio = [&]() -> float {
        const ShapeArray& selection = fLayer->GetSelection();
        if (selection.GetCount() == 0)
            return fDoc.GetPenEndCap1Ratio();
        if (selection.GetCount() == 1)
            return selection[0]->GetPenEndCap1Ratio();
        bool haveLocked = false, lockedMixed = false;
        float locked = 0;
        for (CQLShape* s : selection) {
            // Filled shapes have no end marks and are passed over. The single-shape case above
            // makes no such test.
            if (!s->SupportsAttribute(CQLShape::kEndMarkAttribute))
                continue;
            const float r = s->GetPenEndCap1Ratio();
            if (!s->IsLocked())
                return r;
            // Comparing with the previous locked ratio is enough, because once a difference is
            // noted it stays noted.
            if (haveLocked && r != locked)
                lockedMixed = true;
            haveLocked = true;
            locked = r;
        }
        // Mixed locked ratios and a selection without end marks both give 0.
        return haveLocked && !lockedMixed ? locked : 0;
    };
    // A second model that never observes answers every getter by walking.
    QLPGeneralAttributeUtils walking(&fDoc);
    // Compares the model under test with the one that never observes, so a remembered answer that
    // was not dropped after an edit shows up as a difference.
    auto same = [&](QLPGeneralAttributeUtils& u) {
        const QLPGeneralAttributeAvailability a = u.attributeAvailablity();
        const QLPGeneralAttributeAvailability b = walking.attributeAvailablity();
        return u.fillOpacity() == walking.fillOpacity() && u.penOpacity() == walking.penOpacity()
            && u.lineStyleIndex() == walking.lineStyleIndex() && u.endcap2() == walking.endcap2()
            && u.endcap2Ratio() == walking.endcap2Ratio()
            && u.parallelLineOpacity() == walking.parallelLineOpacity()
            && a.fillIsEnabled == b.fillIsEnabled && a.fillShow == b.fillShow
            && a.penIsEnabled == b.penIsEnabled && a.strokeEnabled == b.strokeEnabled
            && a.endMarkEnabled == b.endMarkEnabled && a.endMarkShow == b.endMarkShow;
    };
    // A fixed seed repeats the same edits on each run, so a reported step can be reached again.
    std::mt19937 random(7);
    // The first pass runs without observing and the second with it. Selection, locks and values
    // carry over, so the second starts from an already mixed state.
    for (bool observing : {false, true}) {
        if (observing)
            Observe();
        for (int step = 0; step < 3000; ++step) {
            CQLShape* s = shapes[random() % shapes.size()];
            // Cases 3, 4 and 5 have no label of their own and fall to the default, which makes
            // width changes the most frequent edit.
            switch (random() % 9) {
            case 6:
                // Only two values are used, so agreeing and mixed selections both come up often.
                s->SetFillOpacity(random() % 2 ? 0.5f : 1.0f);
                break;
            case 7:
                s->SetPenEndCap2(int(random() % 2));
                break;
            case 8: // a run of lock changes
                for (int n = 0; n < 5; ++n) {
                    CQLShape* t = shapes[random() % shapes.size()];
                    t->SetLocked(!t->IsLocked());
                    // Checked after each flip, not just after the run, as a wrong answer could be
                    // hidden by the next lock change.
                    ASSERT_EQ(fUtils->lineWeight(), plain()) << "step " << step;
                    ASSERT_EQ(fUtils->endcap1Ratio(), plainRatio()) << "step " << step;
                    ASSERT_TRUE(same(*fUtils)) << "step " << step;
                }
                break;
            case 0:
                if (fLayer->IsInSelection(s))
                    fLayer->DeselectShape(s, false);
                else
                    fLayer->SelectShape(s, false);
                break;
            case 1:
                s->SetLocked(!s->IsLocked());
                break;
            case 2:
                s->SetPenEndCap1Ratio(double(1 + random() % 2));
                break;
            default:
                // Widths are 1 or 2, so one edit can make a selection mixed or bring it back into
                // agreement.
                s->SetPenWidth(float(1 + random() % 2));
                break;
            }
            ASSERT_EQ(fUtils->lineWeight(), plain())
                << "step " << step << " observing " << observing;
            ASSERT_EQ(fUtils->endcap1Ratio(), plainRatio()) << "step " << step;
            ASSERT_TRUE(same(*fUtils)) << "step " << step << " observing " << observing;
        }
    }
}

// Gradients and pixel patterns share one list, but each setter counts only its own kind, from 1.
// The ordinal has to be turned into a list position: gradient 2 is the fourth entry, pixel pattern
// 2 the third.
TEST_F(AttributeUtils, IndexSettersMapOrdinalsToTheLists)
{
    QLPGeneralAttributeUtils& u = *fUtils;
    u.setFillGradientIndex(2); // gradient D, list position 4
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 2);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 4);
    u.setFillPatternIndex(2); // pixel C, position 3
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 3);
    u.setFillColorIndex(3);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 1);
    EXPECT_EQ(fDoc.GetFillModel()->fBlue, 1);
    u.setPenGradientIndex(1); // gradient B, position 2
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 2);
    // Pen colours count from 1 here, so 2 is green and is stored as 2.
    u.setPenColorIndex(2);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 2);
    EXPECT_EQ(fDoc.GetPenModel()->fGreen, 1);
    u.setParallelLinePatternIndex(1);
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel.fFillIndex, 1);
    // Index 0 means no colour. It stores kind 0 with index 1 for a parallel line, but with index 0
    // for the fill below.
    u.setParallelLineColorIndex(0);
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel.fFillType, 0);
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel.fFillIndex, 1);
    u.setFillColorIndex(0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 0);

    // Ordinals and indices naming no entry, negative ones too, change nothing.
    const FillModel fill = *fDoc.GetFillModel();
    const PenModel pen = *fDoc.GetPenModel();
    for (int index : {4, -1, -2, 100}) {
        u.setFillColorIndex(index);
        u.setPenColorIndex(index);
        u.setParallelLineColorIndex(index);
    }
    // Ordinal 3 is refused although the list has four entries, because there are only two of each
    // kind.
    for (int index : {3, -1, 9}) {
        u.setFillGradientIndex(index);
        u.setFillPatternIndex(index);
        u.setPenGradientIndex(index);
        u.setPenPatternIndex(index);
        u.setParallelLineGradientIndex(index);
    }
    // Styles run from 1 to 16, so 0 and 17 lie just outside on either side.
    for (int index : {0, 17, -1})
        u.setLineStyleIndex(index);
    EXPECT_EQ(*fDoc.GetFillModel(), fill);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, pen.fFillIndex);
    EXPECT_EQ(fDoc.GetPenModel()->fDash.seg[0], pen.fDash.seg[0]);
    u.setLineStyleIndex(4);
    EXPECT_EQ(fDoc.GetPenModel()->fDash.seg[0], 3);

    // The way back from a list position to an ordinal, with both counted from 0. Position 3 is the
    // second gradient, so it gives gradient 1 and pattern -1; a position outside the list gives -1
    // for both.
    int64_t gradient = 0, pattern = 0;
    struct Case {
        int64_t position, gradient, pattern;
    } cases[] = {{0, -1, 0}, {1, 0, -1}, {2, -1, 1}, {3, 1, -1}, {4, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        u.gradientIndex(&gradient, &pattern, c.position);
        EXPECT_EQ(gradient, c.gradient) << c.position;
        EXPECT_EQ(pattern, c.pattern) << c.position;
    }
    // Either result may be left out by passing null; the other is still written.
    u.gradientIndex(nullptr, &pattern, 2);
    EXPECT_EQ(pattern, 1);
    EXPECT_EQ(u.colorForPenColorIndex(2), QColor::fromRgbF(0, 1, 0, 1));
    // Index 0 and an index past the last colour both give opaque black.
    EXPECT_EQ(u.colorForPenColorIndex(0), QColor::fromRgbF(0, 0, 0, 1));
    EXPECT_EQ(u.colorForPenColorIndex(4), QColor::fromRgbF(0, 0, 0, 1));
}

TEST_F(AttributeUtils, SettersOverASelection)
{
    CQLShape* locked = Add(false, true);
    CQLShape* a = Add();
    CQLShape* b = Add();
    fUtils->setLineWeight(3);
    // The setter takes the locked shape out of the selection and changes the other two under one
    // record.
    EXPECT_FALSE(fLayer->IsInSelection(locked));
    EXPECT_EQ(fUndo->undoCount(), 1);
    EXPECT_EQ(fUndo->undoActionName(), "Pen Change");
    EXPECT_EQ(a->GetPenWidth(), 3);
    EXPECT_EQ(b->GetPenWidth(), 3);
    fUtils->setLineWidthIndex(11);
    EXPECT_EQ(a->GetPenWidth(), 1);
    // Setters take opacity in percent and getters give a fraction, so 40 comes back as 0.4.
    fUtils->setPenOpacity(40);
    EXPECT_FLOAT_EQ(fUtils->penOpacity(), 0.4f);
    // End marks may be negative, and the sign must survive the round trip.
    fUtils->setEndcap2(-2);
    EXPECT_EQ(fUtils->endcap2(), -2);
    fUtils->setEndcap2Ratio(2.5f);
    EXPECT_FLOAT_EQ(fUtils->endcap2Ratio(), 2.5f);

    // All locked: the colour changes nothing, the opacity reaches every shape.
    fLayer->DeselectAll();
    CQLShape* c = Add(true, true);
    CQLShape* d = Add(true, true);
    // Counted here because the setters above have already made records.
    const int records = fUndo->undoCount();
    fUtils->setFillOpacity(30);
    EXPECT_EQ(fUndo->undoCount(), records + 1);
    EXPECT_EQ(fUndo->undoActionName(), "Fill Change");
    EXPECT_FLOAT_EQ(c->GetFillOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(d->GetFillOpacity(), 0.3f);
    // Selected again, so the colour setter starts from two locked shapes whatever the opacity
    // setter left behind.
    fLayer->SelectShape(c, false);
    fLayer->SelectShape(d, false);
    fUtils->setFillColorIndex(2);
    EXPECT_EQ(fUndo->undoCount(), records + 1);
    // The locked shapes were deselected, leaving nothing to change and so no record.
    EXPECT_EQ(fLayer->GetSelectionCount(), 0u);
}

// A section is shown when some selected shape supports it, and enabled when some unlocked one
// does. With nothing selected, everything is available.
TEST_F(AttributeUtils, AvailabilityIsTheUnionOverTheSelection)
{
    QLPGeneralAttributeAvailability a = fUtils->attributeAvailablity();
    EXPECT_TRUE(a.fillIsEnabled && a.fillShow && a.parallelIsEnabled && a.parallelShow
        && a.penIsEnabled && a.strokeEnabled && a.endMarkEnabled && a.endMarkShow);

    Add(true, true); // a locked filled shape
    a = fUtils->attributeAvailablity();
    EXPECT_TRUE(a.fillShow);
    EXPECT_FALSE(a.fillIsEnabled);
    EXPECT_TRUE(a.penShow);
    EXPECT_FALSE(a.penIsEnabled);
    EXPECT_FALSE(a.parallelShow);
    EXPECT_FALSE(a.endMarkShow);

    Add(); // an unlocked line
    a = fUtils->attributeAvailablity();
    EXPECT_TRUE(a.fillShow);
    // The line is unlocked but has no fill, and the only shape with a fill is locked, so the fill
    // stays shown and disabled.
    EXPECT_FALSE(a.fillIsEnabled);
    EXPECT_TRUE(a.penIsEnabled);
    EXPECT_TRUE(a.strokeEnabled);
    EXPECT_TRUE(a.endMarkShow && a.endMarkEnabled);
    EXPECT_FALSE(a.parallelShow || a.parallelIsEnabled);

    // The base class reports its six flags only.
    const QLColorAttributeAvailability colors
        = static_cast<QLColorAttributeUtils&>(*fUtils).attributeAvailablity();
    EXPECT_TRUE(colors.fillShow && colors.penIsEnabled);
}

// Over a large mixed selection, in many orders, the panel shows the union a plain walk of
// every shape finds, however early the walk can stop.
TEST_F(AttributeUtils, AvailabilityOfALargeMixedSelectionIsThePlainUnion)
{
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        fLayer->DeselectAll();
        // Between 200 and 499 shapes.
        const int count = 200 + int(random() % 300);
        for (int i = 0; i < count; ++i) {
            // Some rounds without walls, some nearly all locked: then no walk stops early.
            const unsigned kind = random() % (round % 3 == 0 ? 2 : 3);
            // Usually three shapes in four are locked. In rounds 1, 5 and 9 only about one in 400
            // is unlocked, so the walk may have to go far, or to the end, to find it.
            const bool locked = random() % (round % 4 == 1 ? 400 : 4) != 0;
            if (kind == 2) {
                auto* wall = new CQLWall;
                fLayer->AddShape(wall, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
                fLayer->SelectShape(wall, false);
                wall->SetLocked(locked);
            } else {
                Add(kind == 1, locked);
            }
        }
        QLPGeneralAttributeAvailability plain;
        for (CQLShape* shape : fLayer->GetSelection()) {
            const bool unlocked = !shape->IsLocked();
            // Show needs only support; enabled also needs the shape to be unlocked. Once set,
            // neither flag is cleared by a later shape.
            auto add = [&](int kind, bool& enabled, bool& show) {
                if (shape->SupportsAttribute(kind)) {
                    show = true;
                    enabled = enabled || unlocked;
                }
            };
            add(CQLShape::kFillAttribute, plain.fillIsEnabled, plain.fillShow);
            add(CQLShape::kParallelFillAttribute, plain.parallelIsEnabled, plain.parallelShow);
            add(CQLShape::kPenColorAttribute, plain.penIsEnabled, plain.penShow);
            add(CQLShape::kStrokeAttribute, plain.strokeEnabled, plain.strokeShow);
            add(CQLShape::kEndMarkAttribute, plain.endMarkEnabled, plain.endMarkShow);
        }
        const QLPGeneralAttributeAvailability a = fUtils->attributeAvailablity();
        // Names the round in the message when one of the checks below fails.
        SCOPED_TRACE(round);
        EXPECT_EQ(a.fillShow, plain.fillShow);
        EXPECT_EQ(a.fillIsEnabled, plain.fillIsEnabled);
        EXPECT_EQ(a.parallelShow, plain.parallelShow);
        EXPECT_EQ(a.parallelIsEnabled, plain.parallelIsEnabled);
        EXPECT_EQ(a.penShow, plain.penShow);
        EXPECT_EQ(a.penIsEnabled, plain.penIsEnabled);
        EXPECT_EQ(a.strokeShow, plain.strokeShow);
        EXPECT_EQ(a.strokeEnabled, plain.strokeEnabled);
        EXPECT_EQ(a.endMarkShow, plain.endMarkShow);
        EXPECT_EQ(a.endMarkEnabled, plain.endMarkEnabled);
    }
}

TEST_F(AttributeUtils, UpdateAllRunsInItsOrder)
{
    CQLShape* line = Add();
    line->SetPenWidth(2);
    line->SetPenEndCap1(3);
    fUtils->updateAll();
    // Thirteen entries, with availability last; later tests take a log of size 13 as a full
    // refresh. The values come from the selected line: width 2 is table entry 4, and its own fill
    // opacity is 0.
    EXPECT_EQ(fRecorder.log,
        (QStringList {"fill", "fillOpacity 0", "parallel", "parallelOpacity 1", "pen",
            "penOpacity 1", "lineWidth 4", "lineStyle 0", "endCap1 3", "endCap2 0",
            "endCap1Ratio 1", "endCap2Ratio 1", "availability fill 00 pen 11 stroke 11 end 11"}));
}

TEST_F(AttributeUtils, ObservingTwoLinesRefreshesOncePerChange)
{
    CQLShape* a = Add();
    CQLShape* b = Add();
    CQLShape* other = Add(false, false, false);
    Observe();
    EXPECT_TRUE(fUtils->isObservingShape(a));
    EXPECT_FALSE(fUtils->isObservingShape(other));

    fUtils->setPenColorIndex(1);
    // One change over both lines: one refresh of the pen, once both have it, and nothing else.
    EXPECT_EQ(fRecorder.log, (QStringList {"pen"}));
    fRecorder.log.clear();
    fUtils->setLineWeight(5);
    // Width 5 is table entry 6. The two lines together cause one entry; a refresh after the first
    // line alone would have logged -1 for mixed widths.
    EXPECT_EQ(fRecorder.log, (QStringList {"lineWidth 6"}));
    fRecorder.log.clear();
    fUndo->undo();
    // Undo is followed like any other change, also with one refresh: both lines are back at width
    // 1, entry 3.
    EXPECT_EQ(fRecorder.log, (QStringList {"lineWidth 3"}));

    // A shape outside the selection is not followed.
    fRecorder.log.clear();
    other->SetPenWidth(9);
    EXPECT_TRUE(fRecorder.log.isEmpty());

    // A new selection is followed, and everything is refreshed.
    fLayer->SelectShape(other, false);
    EXPECT_EQ(fRecorder.log.size(), 13);
    EXPECT_EQ(fRecorder.log.front(), "fill");
    EXPECT_EQ(fRecorder.log.back(), "availability fill 00 pen 11 stroke 11 end 11");
    fRecorder.log.clear();
    other->SetPenWidth(8);
    // The third line is 8 wide and the other two are 1, so the panel shows mixed.
    EXPECT_EQ(fRecorder.log, QStringList {"lineWidth -1"});
    fRecorder.log.clear();
    a->SetLocked(true);
    // A lock changes which shapes count and what is enabled, so everything is refreshed and not
    // just one value.
    EXPECT_EQ(fRecorder.log.size(), 13);

    // Document defaults are followed too.
    fLayer->DeselectAll();
    // Emptying the selection is itself a change the panel hears about, so the log is cleared
    // before the defaults are tested.
    fRecorder.log.clear();
    fUtils->setPenOpacity(50);
    fUtils->setEndcap1(2);
    fDoc.SetFillOpacity(0.5f);
    // With nothing selected the two setters change the document's defaults, and a direct change to
    // the document is heard in the same way.
    EXPECT_EQ(fRecorder.log, (QStringList {"penOpacity 0.5", "endCap1 2", "fillOpacity 0.5"}));

    fUtils->endObserving();
    EXPECT_EQ(fUtils->observer(), nullptr);
    fRecorder.log.clear();
    fDoc.SetFillOpacity(0.2f);
    // A shape that is no longer selected and a document default are both changed; neither may be
    // heard after observing has ended.
    b->SetPenWidth(4);
    EXPECT_TRUE(fRecorder.log.isEmpty());
}

TEST_F(AttributeUtils, DispatchByName)
{
    Add();
    Observe();
    // Each name must lead to its one refresh and no other. The three pattern names share a single
    // callback.
    struct Case {
        const char* name;
        const char* refresh;
    } cases[] = {
        {kDocumentFillModelDidChange, "fill"},
        {kDocumentFillOpacityDidChange, "fillOpacity 0"},
        {kDocumentPenFillModelDidChange, "pen"},
        {kDocumentPenOpacityDidChange, "penOpacity 1"},
        {kDocumentParallelLineFillModelDidChange, "parallel"},
        {kDocumentParallelLineOpacityDidChange, "parallelOpacity 1"},
        {kDBDocumentPatternDidAdd, "patterns"},
        {kDBDocumentPatternWillRemove, "patterns"},
        {kDBDocumentPatternDidChange, "patterns"},
        {kDocumentPenEndCap1DidChange, "endCap1 0"},
        {kDocumentPenEndCap2DidChange, "endCap2 0"},
        {kDocumentPenEndCap1RatioDidChange, "endCap1Ratio 1"},
        {kDocumentPenEndCap2RatioDidChange, "endCap2Ratio 1"},
    };
    CQLPNotificationCenter* center = CQLPNotificationCenter::GetInstance();
    for (const Case& c : cases) {
        fRecorder.log.clear();
        // Posted by hand with nothing really changed, so the logged value is the one the selected
        // line has now, such as its fill opacity of 0.
        center->PostNotification(c.name, &fDoc, nullptr);
        EXPECT_EQ(fRecorder.log, QStringList {c.refresh}) << c.name;
    }
    // Another sender, and names not in the table, are not heard.
    fRecorder.log.clear();
    CDocument other;
    // The name is in the table but the sender is a different document, so the sender has to be
    // part of the match.
    center->PostNotification(kDocumentFillModelDidChange, &other, nullptr);
    center->PostNotification(kDocumentPenAlignmentDidChange, &fDoc, nullptr);
    EXPECT_TRUE(fRecorder.log.isEmpty());
}

TEST_F(AttributeUtils, ActiveLayerChangeMovesTheSelectionWatch)
{
    Add();
    Observe();
    Layer* second = fDoc.AddNewLayer("Second", false);
    fDoc.SetActiveLayer(second);
    // Drops whatever the change of layer itself sent, so that only the old layer's change is
    // tested next.
    fRecorder.log.clear();
    fLayer->DeselectAll(); // the old layer is no longer watched
    EXPECT_TRUE(fRecorder.log.isEmpty());
    CQLShape* s = NewLine(0, 0, 5, 5);
    second->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    second->SelectShape(s, false);
    // Adding the shape without selecting it sends nothing; the selection that follows sends one
    // full refresh.
    EXPECT_EQ(fRecorder.log.size(), 13);
    EXPECT_TRUE(fUtils->isObservingShape(s));
}

TEST_F(AttributeUtils, PatternChangesDropTheCachedPatternsOnly)
{
    // These first reads fill the stored lists, so the sizes read later show which of them were
    // dropped.
    EXPECT_EQ(fUtils->documentGradients().size(), 2u);
    EXPECT_EQ(fUtils->documentPatterns().size(), 2u);
    EXPECT_EQ(fUtils->documentColors().size(), 3u);
    Observe();
    fDoc.InsertPattern(Gradient(70), 4);
    fDoc.InsertColor(ColorInfo(1, 1, 0), 3);
    // Both a gradient and a colour were added, but only the pattern change is passed on.
    EXPECT_EQ(fRecorder.log, QStringList {"patterns"});
    EXPECT_EQ(fUtils->documentGradients().size(), 3u);
    EXPECT_EQ(fUtils->documentColors().size(), 3u); // colours are kept until set up again
    fUtils->setupColorManager();
    EXPECT_EQ(fUtils->documentColors().size(), 4u);
}

TEST_F(AttributeUtils, TheDelegateIsNotOwnedAndNothingOutlivesTheUtilities)
{
    Add();
    {
        // Lives only to the end of this block, while the utilities go on observing after it.
        auto shortLived = std::make_unique<Recorder>();
        fUtils->setDelegate(shortLived.get());
        fUtils->startObserving();
        fUtils->setLineWeight(2);
        // The log holds this entry alone, so neither setting the delegate nor starting to observe
        // sends a refresh of its own.
        EXPECT_EQ(shortLived->log, QStringList {"lineWidth 4"});
    }
    // The delegate has gone: nothing is sent to it.
    EXPECT_EQ(fUtils->delegate(), nullptr);
    // Still observed, so the change is noticed with no delegate there to receive it.
    fUtils->setLineWeight(3);

    // Destroyed while observing: its registrations go with it.
    fUtils->setDelegate(&fRecorder);
    // The document and the layer live on and change below. A registration left behind would call
    // into a destroyed object.
    fUtils.reset();
    fDoc.SetFillOpacity(0.1f);
    fLayer->DeselectAll();
    EXPECT_TRUE(fRecorder.log.isEmpty());
}

} // namespace
