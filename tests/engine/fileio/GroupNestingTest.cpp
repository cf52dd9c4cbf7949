/*
 * The tests build one line wrapped in a chosen number of groups and check that file reading,
 * pasting, selecting, painting and grouping agree on the limit kMaxGroupNesting. Nest makes the
 * drawing in a layer of the fixture's document; the first test sends it through bytes into a
 * second document and repeats the work there. The second test starts from a selection, because
 * grouping acts on what is selected in the layer. The last one needs no shapes: it runs the depth
 * count over a plain map of numbers.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/actions/GroupCommands.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/SelectCommonAction.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/fileio/ShapesPasteboardLayer.h"
#include "engine/imaging/PrintingIS.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "platform/graphics/RecordingGraphicsContext.h"

using namespace document_test;
using shape_test::StreamBytes;
using shape_test::StreamOf;

namespace {

// Close has to come before the delete, and holding both here means that a failed ASSERT or the
// continue in the depth loop still ends the document properly. A unique_ptr does not call its
// deleter for null, so a refused read needs no test here.
struct DocCloser {
    void operator()(CDocument* d) const
    {
        d->Close();
        delete d;
    }
};
using DocPtr = std::unique_ptr<CDocument, DocCloser>;

// Nest puts a single line in the drawing, so one painting of it should add one StrokePath, however
// many groups surround the line.
int StrokesDrawn(const RecordingGraphicsContext& ctx)
{
    int n = 0;
    for (const RecordedCall& c : ctx.Calls())
        n += c.name == "StrokePath" ? 1 : 0;
    return n;
}

struct GroupNesting : DocumentFixture {
    // A line inside depth groups, each the only member of the next; answers the outermost.
    CQLShape* Nest(Layer* layer, long depth, float v = 10)
    {
        std::vector<CQLGroupShape*> groups;
        // Each group joins the one before it and is also appended to the layer, so the layer lists
        // the outermost group first and the line last. With depth 2 the list is outer group, inner
        // group, line: depth + 1 shapes, the count the tests expect.
        for (long i = 0; i < depth; ++i) {
            auto* group = new CQLGroupShape;
            if (!groups.empty())
                groups.back()->AddShape(group);
            groups.push_back(group);
            layer->AppendShape(group);
        }
        CQLLineShape* line = NewLine(v, 10, v, 60);
        line->SetSurfaceManager(layer);
        if (!groups.empty())
            groups.back()->AddShape(line);
        layer->AppendShape(line);
        // The walk is backwards so that the innermost group is recalculated first and a group's
        // member is up to date before the group itself.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            (*it)->RecalcExtents();
        // With depth 0 there is no group and the line itself is the answer; the grouping test uses
        // this for its second shape.
        return groups.empty() ? static_cast<CQLShape*>(line) : groups.front();
    }
};

} // namespace

// Up to the bound a drawing opens, selects all, paints, prints, saves and pastes; one level
// deeper it is refused where it enters, by the reader's own error for nesting and by the paste.
TEST_F(GroupNesting, DrawingsUpToTheBoundWorkAndDeeperOnesAreRefused)
{
    // A changed limit stops the test here. The failure text checked in
    // EveryFailureCodeGivesAnError also spells out 256, so the two have to move together.
    ASSERT_EQ(kMaxGroupNesting, 256);
    const long depths[] = {1, 100, kMaxGroupNesting, kMaxGroupNesting + 1, 1000};
    Layer* source = AddLayer("Layer 1");
    Layer* target = AddLayer("Layer 2");
    for (const long depth : depths) {
        Layer::Clear(source, true, true);
        Layer::Clear(target, true, true);
        CQLShape* top = Nest(source, depth);
        // The count gives up one past the limit: 257 and 1000 groups both answer 257, which is
        // enough to tell that a drawing is too deep.
        EXPECT_EQ(ContainerNestingDepth({top}), std::min(depth, kMaxGroupNesting + 1));
        const bool fits = depth <= kMaxGroupNesting;
        QLMemoryStream out;
        // Writing succeeds even for the drawings that are too deep; that is what gives the reader
        // bytes with 257 and 1000 levels to refuse.
        ASSERT_EQ(WriteNativeDocument(&out, &fDoc), 0);
        const std::vector<uint8_t> bytes = StreamBytes(out);

        source->DeselectAll();
        source->SelectShape(top, false);
        const QByteArray blob = EncodeSelectedShapes(source);
        std::unique_ptr<ShapesPasteboardLayer> pasted = DecodeShapesBlob(blob, target);
        EXPECT_EQ(pasted != nullptr, fits) << depth;
        if (pasted) {
            EXPECT_EQ(Layer::CountShapes(pasted.get()), uint64_t(depth + 1));
        }

        short code = 0;
        QLMemoryStream in = StreamOf(bytes);
        DocPtr doc(ReadNativeDocument(&in, false, &code));
        // A refused file leaves nothing to select or paint, so the round ends after the error code
        // is checked.
        if (!fits) {
            EXPECT_FALSE(doc) << depth;
            EXPECT_EQ(code, kErrNestedTooDeep) << depth;
            continue;
        }
        ASSERT_TRUE(doc) << depth << " " << code;
        Layer* layer = doc->GetFirstLayer();
        ASSERT_EQ(Layer::CountShapes(layer), uint64_t(depth + 1));
        CQLShape* read = layer->GetFirstShape();
        EXPECT_EQ(ContainerNestingDepth({read}), depth);
        EXPECT_EQ(read->ComputeExtents(), top->ComputeExtents());

        SelectCommonAction all(108, layer, CoordRect(-1e6f, -1e6f, 1e6f, 1e6f));
        all.ApplyToLayer(true);
        // The layer lists depth + 1 shapes, yet selecting everything must give one selected shape:
        // the outermost group stands for its members.
        EXPECT_EQ(layer->GetSelection().GetCount(), 1u) << depth;
        EXPECT_TRUE(read->IsSelected());
        EXPECT_EQ(read->GetPenModel().GetWidth(), top->GetPenModel().GetWidth());

        // Painted on screen and on paper, through the frame and the layer's own redraw.
        StdFrame* frame = doc->GetFrame();
        ASSERT_TRUE(frame);
        RecordingGraphicsContext screen;
        ZoomedTransformedScaledQuartzIS paint(screen, 1, layer->GetDrawingScale());
        frame->Draw(&paint, CRect(0, 0, 400, 400), 0, false);
        // The paper context collects both this frame drawing and the redraw action below, which
        // share one printing surface; together they must leave exactly one stroke.
        RecordingGraphicsContext paper;
        PrintingIS print(false, false, paper, 1, 1);
        frame->Draw(&print, CRect(0, 0, 400, 400), 0, false);
        RedrawParams params;
        params.fDocUpdateRect = CoordRect(-1e6f, -1e6f, 1e6f, 1e6f);
        RedrawAction redraw(layer, &params, &print, true);
        EXPECT_TRUE(redraw.ApplyToLayer(true));
        EXPECT_EQ(StrokesDrawn(paper), 1) << depth;

        QLMemoryStream again;
        ASSERT_EQ(WriteNativeDocument(&again, doc.get()), 0);
        QLMemoryStream reopen = StreamOf(StreamBytes(again));
        DocPtr saved(ReadNativeDocument(&reopen, false, &code));
        ASSERT_TRUE(saved) << depth;
        EXPECT_EQ(ContainerNestingDepth({saved->GetFirstLayer()->GetFirstShape()}), depth);
    }
}

// Grouping stops one level short of the bound's excess: a group at the bound is made, one
// past it is refused and leaves the layer as it was.
TEST_F(GroupNesting, GroupingPastTheBoundIsRefused)
{
    Layer* layer = AddLayer("Layer 1");
    // Grouping adds one level above the deepest selected shape: 255 + 1 = 256 is still allowed,
    // 256 + 1 = 257 is not.
    for (const long depth : {kMaxGroupNesting - 1, kMaxGroupNesting}) {
        Layer::Clear(layer, true, true);
        CQLShape* top = Nest(layer, depth);
        CQLShape* other = Nest(layer, 0, 80);
        const uint64_t before = Layer::CountShapes(layer);
        layer->DeselectAll();
        layer->SelectShape(top, false);
        layer->SelectShape(other, false);
        int cannot = -1;
        CQLShape* group = GroupSelectedShapes(layer, false, &cannot);
        if (depth < kMaxGroupNesting) {
            ASSERT_TRUE(group) << depth;
            EXPECT_EQ(ContainerNestingDepth({group}), kMaxGroupNesting);
            // Members stay in the layer's list when they are grouped, so the count grows by the
            // new group alone.
            EXPECT_EQ(Layer::CountShapes(layer), before + 1);
        } else {
            EXPECT_FALSE(group);
            EXPECT_EQ(cannot, 2);
            EXPECT_EQ(Layer::CountShapes(layer), before);
            // Null owners show that the refusal came before either shape was put into a group.
            EXPECT_EQ(top->GetOwner(), nullptr);
            EXPECT_EQ(other->GetOwner(), nullptr);
        }
    }
}

// The depth counts the longest chain, a shape shared by two groups once, and a loop of
// damaged data not at all.
TEST(GroupNestingDepth, LongestChainSharedMembersAndLoops)
{
    // Number 9 is a member of 3 but has no entry, so it counts as a plain shape; 5 has an entry
    // with no members and counts as an empty group, one level deep.
    const std::unordered_map<int, std::vector<int>> groups {
        {1, {2, 3}}, {2, {4}}, {3, {4, 9}}, {4, {5}}, {5, {}}, {6, {7}}, {7, {6}}};
    const auto members = [&groups](int n, std::vector<int>& out) {
        const auto it = groups.find(n);
        if (it == groups.end())
            return false;
        out.insert(out.end(), it->second.begin(), it->second.end());
        return true;
    };
    EXPECT_EQ(NestingDepth(std::vector<int> {9}, members), 0);
    EXPECT_EQ(NestingDepth(std::vector<int> {5}, members), 1);
    // From 3 the chain is 3, 4, 5; from 1 it is 1, 3, 4, 5 and so four levels. Group 4 is reached
    // through both 2 and 3 without adding to the depth.
    EXPECT_EQ(NestingDepth(std::vector<int> {3, 1}, members), 4);
    EXPECT_EQ(NestingDepth(std::vector<int> {6}, members), 2);
    // With a limit of 2 the true depth of 4 is reported as 3, one past the limit.
    EXPECT_EQ(NestingDepth(std::vector<int> {1}, members, 2), 3);
}
