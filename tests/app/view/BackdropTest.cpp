// The drawing view keeps a picture of itself while a tool's feedback lies over it.
#include "tests/app/view/ViewTestSupport.h"
#include "tests/support/ViewPictures.h"

#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "platform/appkit/ActionSender.h"
#include "platform/graphics/WindowGraphicsContext.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <functional>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

using namespace view_test;

class BackdropTest : public ViewFixture {
protected:
    QImage shown() { return fView->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage fullRepaint() { return view_pictures::FullRepaint(fView); }
    // A fixed frame, which shows its outline while selected.
    CQLText* AddText(float top, float left)
    {
        TextParams params;
        params.fFontName = "DejaVu Sans";
        params.fSize = 12;
        auto* text = new CQLText(CoordRect(top, left, top + 40, left + 160), params, 1);
        text->SetSurfaceManager(fLayer);
        text->GetChainTextStorage()->SetAttributedString(AttributedString(QStringLiteral("Note")));
        fLayer->AddShape(text, nullptr, Layer::kAddInFront, true);
        return text;
    }
    static void SetRed(CQLShape* shape, float red) { shape->fPenModel.fRed = red; }
    // Whether what the view's own paints leave on screen (no grab, which paints all of it)
    // comes to show the picture.
    bool PaintsAs(const QImage& picture)
    {
        return QTest::qWaitFor([&] { return view_pictures::ShownOver(fView) == picture; }, 10000);
    }
};

// A change of nothing but the selection draws the selection's marks anew over the kept
// picture, not the shapes under them (a line recoloured without telling the view keeps its
// old colour), but a text frame, which shows its outline while selected, is drawn anew. Shape
// by shape and, past a few hundred shapes, over the whole view at once; with or without a
// tool's feedback. A change of selection that may come with others draws the shapes too.
TEST_F(BackdropTest, AChangeOfSelectionAloneDrawsTheMarksAnewNotTheShapesUnderThem)
{
    bool first = true;
    for (const int lines : {2, 700}) {
        for (const bool keeps : {false, true}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, keeps " << keeps);
            if (!first) {
                TearDown();
                SetUp();
            }
            first = false;
            for (int i = 2; i < lines; ++i)
                AddLine(fLayer, 10.0f + float(i % 40), 300, 20.0f + float(i % 40), 500);
            CQLLineShape* line = AddLine(fLayer, 20, 20, 120, 200);
            CQLText* text = AddText(200, 40);
            fScroll->show();
            fEngine->scrollToDocumentArea();
            fView->setKeepsBackdrop(keeps);
            ASSERT_TRUE(PaintsAs(fullRepaint()));
            const auto alone = [](const std::function<void()>& change) {
                return [change] {
                    SelectionOnlyChange only;
                    change();
                };
            };
            const std::vector<std::pair<const char*, std::function<void()>>> steps = {
                {"select the line", alone([&] { fLayer->SelectShape(line, true); })},
                {"select all", [&] { fEngine->selectAll(ActionSender()); }},
                {"deselect the line", alone([&] { fLayer->DeselectShape(line, true); })},
                {"select none", [&] { fEngine->selectNone(ActionSender()); }},
                {"select the text", alone([&] { fLayer->SelectShape(text, true); })},
                {"select all again", [&] { fEngine->selectAll(ActionSender()); }},
                {"select none again", [&] { fEngine->selectNone(ActionSender()); }},
            };
            for (const auto& [name, step] : steps) {
                SCOPED_TRACE(name);
                // Red while the view paints what the step asked for: what it draws anew is red.
                SetRed(line, 1);
                step();
                const QImage recoloured = fullRepaint();
                SetRed(line, 0);
                const QImage expected = fullRepaint();
                SetRed(line, 1);
                ASSERT_NE(recoloured, expected);
                EXPECT_TRUE(PaintsAs(expected));
                SetRed(line, 0);
            }
            // Selected as part of another change, the line shows as it is.
            SetRed(line, 1);
            fLayer->SelectShape(line, true);
            EXPECT_TRUE(PaintsAs(fullRepaint()));
        }
    }
}

TEST_F(BackdropTest, RepaintsFromThePictureUntilTheDrawingMarksItForDisplay)
{
    CQLLineShape* line = AddLine(fLayer, 20, 20, 120, 200);
    AddLine(fLayer, 150, 40, 60, 300);
    fScroll->show();
    fEngine->scrollToDocumentArea();
    const QImage before = shown();

    fView->setKeepsBackdrop(true);
    EXPECT_EQ(shown(), before);

    // A change the view is not told of stays out of the picture: the repaint under the
    // feedback draws nothing anew.
    line->SetShapePoint(1, CoordPoint(70, 110));
    const QImage changed = fullRepaint();
    ASSERT_NE(changed, before);
    EXPECT_EQ(shown(), before);

    // Marked for display, the picture takes the drawing as a full repaint shows it.
    fView->SetNeedsDisplay();
    EXPECT_EQ(shown(), changed);

    // A part marked for display is drawn anew; the rest stays as the picture has it.
    line->SetShapePoint(1, CoordPoint(120, 200));
    const QImage back = fullRepaint();
    const QPointF o = fView->viewOrigin();
    const int w = fView->width();
    const int h = fView->height();
    fView->SetNeedsDisplayInRect(CRect(int(o.y()), int(o.x()), int(o.y()) + h / 2, int(o.x()) + w));
    const QImage partly = shown();
    EXPECT_EQ(partly.copy(0, 0, w, h / 2), back.copy(0, 0, w, h / 2));
    EXPECT_EQ(partly.copy(0, h / 2, w, h - h / 2), changed.copy(0, h / 2, w, h - h / 2));
    fView->SetNeedsDisplay();
    EXPECT_EQ(shown(), back);

    // Let go, the view draws as before.
    fView->setKeepsBackdrop(false);
    EXPECT_EQ(shown(), back);
}

TEST_F(BackdropTest, AScrollOrResizeDrawsThePictureAnew)
{
    for (int i = 0; i < 20; ++i)
        AddLine(fLayer, 10.0f + 30 * i, 10, 20.0f + 30 * i, 900);
    fScroll->show();
    fEngine->scrollToDocumentArea();
    fView->setKeepsBackdrop(true);
    shown();
    fScroll->resize(500, 300);
    const QImage resized = shown();
    EXPECT_EQ(resized, fullRepaint());
    fView->ScrollPoint(40, 60);
    EXPECT_EQ(shown(), fullRepaint());
}

TEST_F(BackdropTest, ThePictureIsTheViewsOwnPaints)
{
    for (int i = 0; i < 20; ++i)
        AddLine(fLayer, 10.0f + 30 * i, 10, 20.0f + 30 * i, 900);
    CQLLineShape* line = AddLine(fLayer, 20, 20, 120, 200);
    fScroll->show();
    fEngine->scrollToDocumentArea();
    const QImage before = shown();

    // Painted before the feedback came, the picture needs nothing drawn anew under it.
    line->SetShapePoint(1, CoordPoint(70, 110));
    fView->setKeepsBackdrop(true);
    EXPECT_EQ(shown(), before);
    // Marked for display while no feedback lies over the view, a part is drawn anew for the
    // picture too.
    fView->setKeepsBackdrop(false);
    fView->SetNeedsDisplay();
    const QImage changed = shown();
    ASSERT_EQ(changed, fullRepaint());
    line->SetShapePoint(1, CoordPoint(120, 200));
    fView->setKeepsBackdrop(true);
    EXPECT_EQ(shown(), changed);
    fView->SetNeedsDisplay();
    EXPECT_EQ(shown(), fullRepaint());
}

} // namespace
