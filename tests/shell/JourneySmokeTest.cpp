#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"

using namespace shell_test;

namespace {

class JourneySmokeTest : public JourneyTest { };

// The rectangle tool's letter, then a drag in the drawing: one shape more in the active layer.
TEST_F(JourneySmokeTest, ALetterAndADragDrawAShape)
{
    QLDocument* document = LaunchWithDrawing();
    ASSERT_NE(document, nullptr);
    QLDocumentScreenView* view = DrawingViewOf(document);
    ASSERT_NE(view, nullptr);
    WindowOf(document)->show();
    view->setFocus();
    Layer* layer = document->cDocument()->document()->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const uint64_t before = Layer::CountShapes(layer);
    std::vector<Step> steps = DrawRectangle(view, QPoint(120, 120), QPoint(220, 180));
    Play(std::move(steps));
    EXPECT_EQ(Layer::CountShapes(layer), before + 1);
}

} // namespace
