/*
 * Checks what a drag out of a layer offers to other programs and how long it stays able to
 * deliver. The provider turns the layer's selection into a dragging session, which the recorder
 * catches so the test can question it afterwards as a drop target would. Data is fetched from the
 * pasteboard item while the session is open; ending the session calls the completion and cuts the
 * provider off from its layer. The runner is shared by all dragging sessions, so the fixture
 * installs it for each test and removes it again.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/view/QLDraggAndDropProvider.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "platform/appkit/DragSessionRecorder.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

using namespace view_test;

namespace {

class DragOutProvider : public ViewFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it builds the view and layer that the tests drag from.
        ViewFixture::SetUp();
        fRecorder = std::make_shared<DragSessionRecorder>();
        DraggingSession::setRunner(fRecorder);
    }
    void TearDown() override
    {
        // The runner is static, so a recorder left in place would reach into later tests.
        DraggingSession::setRunner(nullptr);
        ViewFixture::TearDown();
    }
    // Builds a text shape, ties it to the layer, fills in its string and only then adds it to the
    // layer. It is not selected; tests do that themselves.
    CQLText* AddText(const QString& string)
    {
        TextParams params;
        params.fFontName = "DejaVu Sans";
        params.fSize = 12;
        auto* text = new CQLText(CoordRect(0, 0, 20, 100), params, 0);
        text->SetSurfaceManager(fLayer);
        text->GetChainTextStorage()->SetAttributedString(AttributedString(string));
        fLayer->AddShape(text, nullptr, Layer::kAddInFront, true);
        return text;
    }
    std::shared_ptr<DragSessionRecorder> fRecorder;
};

} // namespace

TEST_F(DragOutProvider, OneTextOffersSixLazyTypesAndOnlyCopies)
{
    CQLText* text = AddText(QStringLiteral("Door"));
    fLayer->SelectShape(text, false);
    auto provider = std::make_shared<QLDraggAndDropProvider>(fLayer);
    int completions = 0;
    // The callback captures the counter by reference, so the counter must outlive the session,
    // which calls back when it ends.
    ASSERT_TRUE(provider->doDraggAndDropForView(fView, QPointF(10, 10), [&] { ++completions; }));
    ASSERT_NE(fRecorder->last(), nullptr);
    DraggingSession& session = *fRecorder->last();
    EXPECT_EQ(session.sourceOperationMask(DraggingContextOutsideApplication),
        unsigned(DragOperationCopy));
    EXPECT_EQ(
        session.sourceOperationMask(DraggingContextWithinApplication), unsigned(DragOperationCopy));
    Pasteboard& pasteboard = *session.draggingPasteboard();
    ASSERT_EQ(pasteboard.pasteboardItems().size(), 1u);
    PasteboardItem& item = *pasteboard.pasteboardItems()[0];
    // The comparison covers order as well as content. A single text puts rtf, html and string
    // between the three types that other selections offer.
    EXPECT_EQ(item.types(),
        (QStringList {PasteboardTypes::shapes(), PasteboardTypes::libraryItem(),
            PasteboardTypes::rtf(), PasteboardTypes::html(), PasteboardTypes::string(),
            PasteboardTypes::png()}));
    EXPECT_EQ(item.dataForType(PasteboardTypes::string()), QByteArray("Door"));
    EXPECT_FALSE(item.dataForType(PasteboardTypes::shapes()).isEmpty());
    EXPECT_EQ(pasteboard.dataForType(PasteboardTypes::shapes()),
        item.dataForType(PasteboardTypes::shapes()));

    // After the end, late requests produce nothing.
    session.endAt(QPointF(), DragOperationCopy);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(provider->sourceLayer(), nullptr);
    // PNG was offered but not asked for while the session was open, so no earlier answer can stand
    // in for a late one.
    EXPECT_TRUE(item.dataForType(PasteboardTypes::png()).isEmpty());
    // The drag only copies, so the source layer keeps its shape.
    EXPECT_EQ(Layer::CountShapes(fLayer), 1u);
}

TEST_F(DragOutProvider, OtherSelectionsOfferThreeTypesAndNothingSelectedStartsNothing)
{
    CQLText* text = AddText(QStringLiteral("Door"));
    CQLLineShape* line = AddLine(fLayer, 0, 0, 10, 10);
    auto provider = std::make_shared<QLDraggAndDropProvider>(fLayer);
    int completions = 0;
    // Both shapes exist but neither is selected. The call fails, yet the completion still runs
    // once, so a caller can leave its cleanup there in either case.
    EXPECT_FALSE(provider->doDraggAndDropForView(fView, QPointF(), [&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fRecorder->sessions().empty());

    fLayer->SelectShape(text, false);
    // With the line selected the selection is no longer one text alone, and the three text types
    // drop out.
    fLayer->SelectShape(line, false);
    EXPECT_EQ(provider->offeredTypes(),
        (QStringList {
            PasteboardTypes::shapes(), PasteboardTypes::libraryItem(), PasteboardTypes::png()}));
    // Asking the provider directly still yields RTF, even though the type is not offered for this
    // selection.
    EXPECT_TRUE(
        provider->dataOfTextObjectWithAttribute(TextDocumentType::Rtf).startsWith("{\\rtf"));
}
