// Drawing with the tools' letters through the assembled program, with real Qt input events.

#include "tests/shell/JourneySupport.h"

#include "app/tools/framework/QLOverlayView.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/QtEventSource.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <cmath>
#include <limits>
#include <ostream>

using namespace shell_test;

namespace {

class DrawingJourneyTest : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        fDocument = LaunchWithDrawing();
        ASSERT_NE(fDocument, nullptr);
        fView = DrawingViewOf(fDocument);
        ASSERT_NE(fView, nullptr);
        WindowOf(fDocument)->show();
        fView->setFocus();
        Settle();
        // No click of an earlier journey continues into this one's first.
        if (auto* source = dynamic_cast<QtEventSource*>(&AppKitServices::eventSource()))
            source->clickCounter().reset();
    }

    Layer* ActiveLayer() const
    {
        QLCDocument* c = fDocument->cDocument();
        return c && c->document() ? c->document()->GetActiveLayer() : nullptr;
    }
    std::vector<CQLShape*> Shapes() const
    {
        std::vector<CQLShape*> shapes;
        if (Layer* layer = ActiveLayer())
            for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
                shapes.push_back(s);
        return shapes;
    }

    // Scrolls the drawing, so that view and widget coordinates differ by more.
    void ScrollBy(QPointF delta)
    {
        QLDocumentScrollView* scroll = fView->enclosingScrollView();
        ASSERT_NE(scroll, nullptr);
        const QPointF before = fView->viewOrigin();
        scroll->scrollDocumentPointToTopLeft(scroll->documentVisibleRect().topLeft() + delta);
        Settle();
        ASSERT_NE(fView->viewOrigin(), before);
    }

    // A point of the drawing view in view-widget coordinates, away from its edges.
    QPoint At(int x, int y) const { return fView->rect().center() + QPoint(x, y); }

    // How far the nearest point of the stroked lines of the tool's overlay lies from a point of
    // the drawing view (widget coordinates), in pixels; -1 without an overlay.
    double StrokeDistanceFromPointer(QPoint inView) const
    {
        auto* overlay = fView->window()->findChild<QLOverlayView*>();
        if (!overlay || !overlay->renderingDelegate())
            return -1;
        RecordingGraphicsContext context;
        overlay->renderingDelegate()->overlayViewDrawRect(overlay, QRectF(overlay->rect()), context);
        QWidget* top = fView->window();
        const QPointF pointer = overlay->mapFrom(top, fView->mapTo(top, inView));
        double best = std::numeric_limits<double>::infinity();
        for (const RecordedCall& call : context.Calls()) {
            if (call.name != "StrokePath")
                continue;
            for (const PathElement& e : call.elements)
                for (int i = 0; i < e.PointCount(); ++i) {
                    const GPoint& p = e.points[i];
                    best = std::min(best, std::hypot(p.x - pointer.x(), p.y - pointer.y()));
                }
        }
        return best;
    }

    QLDocument* fDocument = nullptr;
    QLDocumentScreenView* fView = nullptr;
};

// The clicked sketches go through four points: a line of four vertices, a Bézier of three
// anchors (seven points), a wall of three segments.
struct LetterCase {
    const char* letters; // typed in turn: a letter again picks its type's next tool
    bool byDrag; // else clicks finished by a double-click
    long vertices;
};

void PrintTo(const LetterCase& c, std::ostream* out)
{
    *out << '"' << c.letters << '"';
}

class DrawingByLetterJourney : public DrawingJourneyTest,
                               public ::testing::WithParamInterface<LetterCase> {
};

// Each creation tool draws one shape from its letter: a drag, or clicks ended by a
// double-click whose point stays the last vertex.
TEST_P(DrawingByLetterJourney, AddsOneShape)
{
    const LetterCase c = GetParam();
    QWidget* v = fView;
    const QPoint a = At(-60, -40), b = At(20, -40), m = At(20, 30), d = At(-40, 50);
    std::vector<Step> steps;
    for (const char* l = c.letters; *l; ++l)
        steps.push_back(Letter(v, *l));
    if (c.byDrag) {
        const auto drag = Drag(v, a, m);
        steps.insert(steps.end(), drag.begin(), drag.end());
    } else {
        steps.insert(steps.end(),
            {Move(v, a), Press(v, a), Move(v, b), Release(v, b), Move(v, m), Press(v, m),
                Release(v, m), Move(v, d), Press(v, d), Release(v, d), DoubleClick(v, d)});
    }
    // Ends a sketch the double-click left running.
    steps.push_back(Key(v, Qt::Key_Escape));
    Play(steps);
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 1u) << c.letters;
    EXPECT_EQ(shapes.front()->GetNumShapePoints(), c.vertices) << c.letters;
}

INSTANTIATE_TEST_SUITE_P(Letters, DrawingByLetterJourney,
    ::testing::Values(LetterCase {"l", true, 2}, LetterCase {"u", true, 4},
        LetterCase {"w", true, 6}, LetterCase {"ww", false, 16}, LetterCase {"y", false, 4},
        LetterCase {"b", false, 7}),
    [](const ::testing::TestParamInfo<LetterCase>& info) { return std::string(info.param.letters); });

// The guide lines of the arc (centre to radius) and of the Bézier (the dragged handle) end at
// the pointer, in a drawing scrolled away from its first position.
TEST_F(DrawingJourneyTest, GuideLinesFollowThePointer)
{
    QWidget* v = fView;
    ScrollBy(QPointF(150, 120));
    for (const char letter : {'a', 'b'}) {
        const QPoint from = At(-50, -30), to = At(40, 25);
        double distance = -1;
        std::vector<Step> steps {Letter(v, letter)};
        // A Bézier shows the handles of its current anchor from the second anchor on.
        if (letter == 'b')
            steps.insert(steps.end(), {Move(v, At(-90, 40)), Press(v, At(-90, 40)),
                                          Release(v, At(-90, 40))});
        const auto drag = Drag(v, from, to);
        steps.insert(steps.end(), drag.begin(), drag.end() - 1);
        steps.push_back([&] { distance = StrokeDistanceFromPointer(to); });
        steps.push_back(drag.back());
        steps.push_back(Key(v, Qt::Key_Escape));
        Play(steps);
        EXPECT_GE(distance, 0) << "letter " << letter << ": no overlay while dragging";
        EXPECT_LE(distance, 2) << "letter " << letter;
    }
}

// The in-place text editor sits where the drawing was clicked while the user types, in a
// drawing scrolled away from its first position.
TEST_F(DrawingJourneyTest, TextEditorOpensAtTheClick)
{
    QWidget* v = fView;
    ScrollBy(QPointF(150, 120));
    const QPoint click = At(-80, -60);
    QRect editor;
    Play({Letter(v, 't'), Move(v, click), Press(v, click), Release(v, click),
        UntilEditingText(),
        [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wq")); },
        [&] {
            if (auto* w = fView->findChild<QWidget*>(QStringLiteral("textScrollView")))
                editor = w->geometry();
        },
        Key(v, Qt::Key_Escape)});
    ASSERT_FALSE(editor.isNull()) << "no text editor";
    EXPECT_TRUE(editor.adjusted(-2, -2, 2, 2).contains(click))
        << "editor at " << editor.x() << ", " << editor.y() << " size " << editor.width() << " x "
        << editor.height() << "; click at " << click.x() << ", " << click.y();
    ASSERT_EQ(Shapes().size(), 1u);
}

} // namespace
