/*
 * Checks that CDocument gets its frame from an installed factory function, and falls back to a
 * plain StdFrame when there is no factory or the factory returns null. RecordingFrame notes what
 * reaches its overrides, while sMade counts factory calls. The factory is a static setting of
 * CDocument, so TearDown clears it for the next test. The last test feeds odd page counts to the
 * plain frame and expects at least one page each way.
 */
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

// A frame of the window side as the engine sees it: it records what reached its overrides.
class RecordingFrame : public StdFrame {
public:
    RecordingFrame(CDocument* document, const DrawingSize& size, bool showGrid, bool prefs)
        : StdFrame(document, size, showGrid, prefs)
        , fMadeWithPrefs(prefs)
    {
    }
    // Passes the value on after noting it, so the base frame still computes its page counts.
    void SetDrawingSizeInPages(int32_t pages) override
    {
        fSizes.push_back(pages);
        StdFrame::SetDrawingSizeInPages(pages);
    }
    // Four different sides make this rect recognizable when a layer's transform is compared with
    // it.
    CoordRect GetVisibleRectInLayerUnits() override { return CoordRect(1, 2, 3, 4); }

    bool fMadeWithPrefs;
    std::vector<int32_t> fSizes;
};

// The factory is a plain function pointer without a context argument, so its call count has to
// live outside it.
int sMade = 0;

StdFrame* MakeRecordingFrame(
    CDocument* document, const DrawingSize& size, bool showGrid, bool prefs)
{
    ++sMade;
    return new RecordingFrame(document, size, showGrid, prefs);
}

StdFrame* MakeNothing(CDocument*, const DrawingSize&, bool, bool)
{
    ++sMade;
    return nullptr;
}

class FrameFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLaunchScreenValues();
        sMade = 0;
    }
    void TearDown() override
    {
        CDocument::SetFrameFactory(nullptr);
        fDoc.Close();
    }
    CDocument fDoc;
};

TEST_F(FrameFactory, CreateFrameUsesTheInstalledFactoryAndSetsTheSizeThroughIt)
{
    EXPECT_EQ(CDocument::GetFrameFactory(), nullptr);
    CDocument::SetFrameFactory(&MakeRecordingFrame);
    EXPECT_EQ(CDocument::GetFrameFactory(), &MakeRecordingFrame);
    fDoc.CreateFrame(DrawingSize {0x00020001, 28}, true, true);

    auto* frame = dynamic_cast<RecordingFrame*>(fDoc.GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(sMade, 1);
    EXPECT_EQ(frame->GetDocument(), &fDoc);
    EXPECT_TRUE(frame->fMadeWithPrefs);
    EXPECT_EQ(frame->GetUnitResolution(), 28);
    // A virtual call from the StdFrame constructor could not reach the override, so this entry
    // shows that the size is set once the frame is fully built.
    EXPECT_EQ(frame->fSizes, std::vector<int32_t> {0x00020001});
    EXPECT_EQ(frame->GetPagesAcross(), 2);

    // The layers' visible area comes from the override.
    Layer* layer = fDoc.AddNewLayer("Layer 1", false);
    EXPECT_EQ(layer->GetTransform(), CoordRect(1, 2, 3, 4));

    // Without a factory, or with one that makes nothing, the plain frame.
    CDocument::SetFrameFactory(nullptr);
    fDoc.CreateFrame(DrawingSize {}, false, false);
    // typeid compares the exact dynamic type; a dynamic_cast to StdFrame would accept a
    // RecordingFrame too.
    EXPECT_EQ(typeid(*fDoc.GetFrame()), typeid(StdFrame));
    CDocument::SetFrameFactory(&MakeNothing);
    fDoc.CreateFrame(DrawingSize {}, false, false);
    // One call to each of the two factories; the creation without a factory in between added none.
    EXPECT_EQ(sMade, 2);
    EXPECT_EQ(typeid(*fDoc.GetFrame()), typeid(StdFrame));
}

TEST_F(FrameFactory, PageCountsBelowOneAreOnePage)
{
    // A stored size of no pages: the page rectangles divide by the pages across.
    fDoc.CreateFrame(DrawingSize {0, 72}, false, false);
    StdFrame* frame = fDoc.GetFrame();
    EXPECT_EQ(frame->GetPagesDown(), 1);
    EXPECT_EQ(frame->GetPagesAcross(), 1);
    // Built without CreateFrame, which shows that the constructor alone raises 0 to one page each
    // way.
    EXPECT_EQ(
        StdFrame(&fDoc, DrawingSize {0, 72}, false, false).GetDrawingSizeInPages(), 0x00010001);

    // The default page is 730 x 552 points.
    struct Case {
        // Pages across are in the high 16 bits and pages down in the low 16, the reverse of the
        // field order below. A low half of 0xFFFF counts as -1 and becomes 1, while a high half of
        // 0xFFFF is a large count and is capped at 3.
        int32_t pages;
        int16_t down, across;
    };
    const Case cases[] = {
        {0, 1, 1}, // none stored
        {int32_t(0xFFFF0000u | 0xFFFFu), 1, 3}, // -1 down; 65535 across is capped
        {(5 << 16) | 1, 1, 3}, // 5 x 552 >= 1225: 1224 / 552 + 1
        {(2 << 16) | 1, 1, 2}, // 1104 < 1225
        {(1 << 16) | 4, 2, 1}, // 1224 / 730 + 1
        {0x8000, 1, 1}, // -32768 down
    };
    for (const Case& c : cases) {
        frame->SetDrawingSizeInPages(c.pages);
        EXPECT_EQ(frame->GetPagesDown(), c.down) << c.pages;
        EXPECT_EQ(frame->GetPagesAcross(), c.across) << c.pages;
    }
    frame->SetDrawingSizeInPages(0);
    const CRect size = fDoc.GetPageSize();
    EXPECT_GT(size.bottom, 0);
    EXPECT_GT(size.right, 0);
}

} // namespace
