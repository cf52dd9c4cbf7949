/*
 * Times one snap query at a random point against a large drawing, either through the layers'
 * indexes or by walking the shapes, on the same data so that the two times compare. The index
 * switch and the guides manager are shared by the whole process, so the benchmark sets the switch
 * before it starts and tidies up both at the end. One untimed query goes first.
 */
#include <benchmark/benchmark.h>

#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "app/tools/framework/Snapping.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>

#include <memory>
#include <random>

// One snap of a point with every snap bit on over 100,000 shapes on five visible layers.
namespace {

constexpr int kShapes = 100000;
constexpr int kLayers = 5;

class Owner : public QLCDocumentOwner {
public:
    std::shared_ptr<UndoManager> undoManager() override { return fUndo; }
    DocumentPrintInfo& printInfo() override { return fPrintInfo; }
    std::shared_ptr<UndoManager> fUndo = std::make_shared<UndoManager>();
    DocumentPrintInfo fPrintInfo;
};

struct Drawing {
    Drawing()
    {
        DocumentFrame::InstallFactory();
        document = std::make_unique<QLCDocument>(owner, QStringLiteral("Quillon Document"));
        CDocument* doc = document->document();
        // The guides and the snap step set below belong to DocumentFrame, so the factory above has
        // to be the one that made this frame.
        frame = dynamic_cast<DocumentFrame*>(doc->GetFrame());
        Layer* first = document->activeLayer();
        std::vector<Layer*> layers {first};
        for (int i = 1; i < kLayers; ++i) {
            Layer* layer = doc->AddNewLayer("Layer " + std::to_string(i + 1), false);
            layer->SetScale(first->GetScaleRatio());
            layers.push_back(layer);
        }
        doc->SetActiveLayer(first);
        doc->SetSnapToObject(true);
        doc->SetSmartSnap(true);
        doc->SetSnapToGuides(true);
        doc->SetShowGuideLines(true);
        frame->fSnapStep = LongRatio {10, 1};
        // Guides alternate between kinds 0 and 1 and lie 500 apart: the fourth, i = 3, is of kind
        // 1 at 1500.
        for (int i = 0; i < 20; ++i)
            frame->GetGuides().Append(FrameGuide {uint8_t(i % 2), float(i * 500)});
        PenModel pen;
        InitDefaultPenModel(&pen);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(0, 20000);
        for (int i = 0; i < kShapes; ++i) {
            const CoordPoint a(coordinate(random), coordinate(random));
            // The ends differ by at most 200 on each axis (20000 / 100), so the lines are short
            // and spread over the drawing.
            const CoordPoint b(a.v + coordinate(random) / 100, a.h + coordinate(random) / 100);
            // Shapes go round the layers in turn, 20,000 to each.
            layers[size_t(i % kLayers)]->AddShape(
                new CQLLineShape(&a, &b, &pen, 0), nullptr, Layer::kAddInFront, false);
        }
    }
    ~Drawing()
    {
        document.reset();
        CDocument::SetFrameFactory(nullptr);
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::unique_ptr<QLCDocument> document;
    DocumentFrame* frame = nullptr;
};

// Argument 1: through the layers' indexes of extents; 0: the walk over every shape.
void BM_SnapEveryBit(benchmark::State& state)
{
    SetSnappingUsesShapeIndex(state.range(0) != 0);
    Drawing drawing;
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    // A seed other than the shapes' 7, so that the query points do not repeat the coordinates the
    // lines were made from.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(0, 20000);
    CoordPoint warm(1, 1);
    PerformSnapRoutines(&warm, 63, false, 0, drawing.frame, &guides); // builds the indexes
    for (auto _ : state) {
        CoordPoint p(coordinate(random), coordinate(random));
        benchmark::DoNotOptimize(PerformSnapRoutines(&p, 63, false, 0, drawing.frame, &guides));
        benchmark::DoNotOptimize(p);
    }
    // The manager outlives this drawing, so its guides are removed while the drawing still exists.
    guides.removeGuides();
    SetSnappingUsesShapeIndex(true);
}
BENCHMARK(BM_SnapEveryBit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
