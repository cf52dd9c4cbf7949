/*
 * Times text layout, typing and spelling on generated text that is the same in each run. The
 * layout benchmarks wire a storage, a layout manager and a container together without a document,
 * while the chain and spelling benchmarks build a document with text shapes. Setup is kept before
 * the loops, and some of the cleanup between iterations is done with the timer paused. The
 * document benchmarks also set process-wide objects, such as the shared spell checker, which they
 * clear before returning.
 */
#include <benchmark/benchmark.h>

#include "app/view/QLTextEditorFactory.h"
#include "app/view/QLTextView.h"
#include "engine/actions/TextEditMode.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/text/CQLText.h"
#include "engine/undo/SpellCheckSearch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ScriptedSpellChecker.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QWidget>

#include <memory>

// 50 KB of styled text (runs of three fonts, bold, italic, colours and underline about
// every 30 characters, paragraphs of about 400) laid out in a fixed frame 400 points wide.
namespace {

AttributedString StyledText()
{
    static const char* const kWords[] = {"drawing", "line", "frame", "text", "scale", "layer",
        "dimension", "arc", "wall", "the", "of", "a", "polygon", "symbol", "sheet"};
    const QString families[]
        = {QStringLiteral("Lucida Grande"), QStringLiteral("Helvetica"), QStringLiteral("Times")};
    AttributedString text;
    unsigned seed = 1;
    int run = 0;
    // The length is tested between pieces, so the text can end a little over 50,000: a piece is at
    // most 29 + 10 = 39 characters long.
    while (text.Length() < 50000) {
        TextAttributes a;
        // The cycles of 3, 5, 4 and 7 repeat together only after 420 runs. Run 5, for example, is
        // Times at size 9 with the first flag set and the second clear.
        a.font = Font(families[run % 3], 9 + run % 5, run % 4 == 1, run % 7 == 3);
        // The same test as for the first family, so the colour falls on the Lucida Grande runs.
        if (run % 3 == 0)
            a.foregroundColor = TextColor {(run % 5) / 4.0, 0.2, 0.4, 1};
        a.underlineStyle = run % 11 == 0 ? 1 : 0;
        a.paragraphStyle
            = ParagraphStyle {run % 2 ? TextAlignment::Left : TextAlignment::Center, 0};
        QString piece;
        while (piece.size() < 30) {
            // Unsigned arithmetic wraps, which the generator relies on; different bits of the seed
            // pick the word and the separator.
            seed = seed * 1103515245 + 12345;
            piece += QString::fromLatin1(kWords[(seed >> 16) % 15]);
            piece += (seed >> 8) % 13 == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
        }
        text.Append(piece, a);
        ++run;
    }
    return text;
}

// A text system whose parts are joined by address in the constructor, so a Frame must stay where
// it was built: do not copy or move it.
struct Frame {
    explicit Frame(const AttributedString& text)
        : storage(text)
        , container({400, TextContainer::kTextUnlimited})
    {
        container.SetLineFragmentPadding(0);
        manager.AddTextContainer(&container);
        storage.AddLayoutManager(&manager);
    }
    TextStorage storage;
    LayoutManager manager;
    TextContainer container;
};

void BM_LayOut50K(benchmark::State& state)
{
    const AttributedString text = StyledText();
    for (auto _ : state) {
        auto frame = std::make_unique<Frame>(text);
        benchmark::DoNotOptimize(frame->manager.UsedRect(&frame->container));
        // Tearing the frame down is not part of laying it out.
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
    state.counters["chars"] = double(text.Length());
}
BENCHMARK(BM_LayOut50K)->Unit(benchmark::kMillisecond);

void BM_TypeOneCharacterIn50K(benchmark::State& state)
{
    Frame frame(StyledText());
    // Laid out in full first, so that the loop measures only what one inserted character sets off.
    frame.manager.EnsureLayout(&frame.container);
    const qsizetype length = frame.storage.Length();
    qsizetype at = length / 2;
    for (auto _ : state) {
        frame.storage.ReplaceCharacters({at, 0}, QStringLiteral("x"));
        benchmark::DoNotOptimize(frame.manager.UsedRect(&frame.container));
        benchmark::DoNotOptimize(frame.manager.CharacterRange(&frame.container));
        // Take it out again (untimed) and type at another place next time.
        state.PauseTiming();
        frame.storage.DeleteCharacters({at, 1});
        // Left undone, the deletion's layout would be paid for in the next timed part.
        frame.manager.EnsureLayout(&frame.container);
        at = (at + 997) % length;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeOneCharacterIn50K)->Unit(benchmark::kMicrosecond);

// One paragraph of n characters, words and spaces and no line break, laid out, drawn and hit
// in a frame 400 points wide and in one without a width limit: the times and the memory
// should grow in proportion to n.
void BM_OneLongLine(benchmark::State& state)
{
    const qsizetype n = qsizetype(state.range(0));
    const bool unlimited = state.range(1) != 0;
    QString line;
    line.reserve(n);
    while (line.size() < n)
        line += QStringLiteral("drawing line ");
    // The piece has 13 characters, so 65,536 is passed at 5042 * 13 = 65,546 and cut back to size.
    line.truncate(n);
    AttributedString text;
    text.Append(line, TextAttributes());
    for (auto _ : state) {
        auto frame = std::make_unique<Frame>(text);
        // Set before the first layout query, so that the text is not laid out at 400 points first.
        if (unlimited)
            frame->container.SetSize({TextContainer::kTextUnlimited, TextContainer::kTextUnlimited});
        benchmark::DoNotOptimize(frame->manager.UsedRect(&frame->container));
        benchmark::DoNotOptimize(frame->manager.GlyphRuns(&frame->container).size());
        benchmark::DoNotOptimize(frame->manager.CaretRect(n / 2, nullptr));
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_OneLongLine)
    ->ArgsProduct({{1 << 16, 1 << 18, 1 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A chain of ten fixed frames sharing the 50 KB text, the middle one open in the editor; one
// keystroke is the character typed and the whole chain laid out again.
void BM_KeystrokeInTenFrameChain(benchmark::State& state)
{
    UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
    InstallTextLayerServices();
    QLTextEditorFactory::install();
    auto document = std::make_unique<CDocument>();
    Layer* layer = document->AddNewLayer("Chain", false);
    document->SetActiveLayer(layer);
    std::vector<CQLText*> frames;
    for (int i = 0; i < 10; ++i) {
        auto* text
            = new CQLText(CoordRect(i * 2000.0f, 0, i * 2000.0f + 1800, 1500), TextParams(), 1);
        layer->AddShape(text, nullptr, Layer::kAddInFront, true);
        frames.push_back(text);
    }
    frames[0]->GetTextStorage()->SetAttributedString(StyledText());
    // Linked in order, so that the text set in the first frame flows on through the tenth.
    for (int i = 1; i < 10; ++i)
        CQLText::LinkText(frames[size_t(i) - 1], frames[size_t(i)], false);
    LayoutManager* manager = frames[0]->GetLayoutManager();
    manager->EnsureLayoutAll();
    QWidget documentView;
    CQLText* edited = frames[4];
    const TextRange shown = manager->CharacterRange(edited->GetTextContainer());
    // An empty range in the middle of the text the fifth frame shows: with location 12000 and
    // length 3000 it is at 13500.
    const TextRange caret {shown.location + shown.length / 2, 0};
    EnterTextEditMode(edited, &documentView, true, nullptr, &caret);
    // Looked up after entering edit mode, which opens the editor through the factory installed
    // above.
    QLTextView* view = QLTextEditorFactory::editorOf(edited);
    for (auto _ : state) {
        // Nothing takes the characters out again, so the text grows by one each iteration and the
        // count reported below includes them.
        view->insertText(QStringLiteral("x"));
        manager->EnsureLayoutAll();
        benchmark::DoNotOptimize(manager->CharacterRange(frames[9]->GetTextContainer()));
    }
    state.counters["chars"] = double(frames[0]->GetTextStorage()->Length());
    // Editing ends while the frame and the parent widget still exist, then the document closes,
    // and the shared settings go last.
    ExitTextEditMode(edited);
    document->Close();
    SetTextEditorFactory(nullptr);
    UserDefaults::setStandardUserDefaults(nullptr);
}
BENCHMARK(BM_KeystrokeInTenFrameChain)->Unit(benchmark::kMillisecond);

// Answers the search with no text being edited and does nothing with tools, so that the search
// alone is timed; beeps are counted, not sounded.
class QuietHost : public SpellCheckHost {
public:
    CQLText* EditedText() override { return nullptr; }
    void FinishCurrentTool() override { }
    void ChangeTool(int, CQLText*) override { }
    void CheckSpellingInEditor(CQLText*) override { }
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// A search through 1,000 texts on four layers that finds nothing (every text checked once).
void BM_SpellPassOverThousandTexts(benchmark::State& state)
{
    static const char* const kWords[] = {"drawing", "line", "frame", "text", "scale", "layer",
        "dimension", "arc", "wall", "the", "of", "a", "polygon", "symbol", "sheet"};
    QStringList words;
    for (const char* w : kWords)
        words << QString::fromLatin1(w);
    // Given the same words the texts are made of, so that no text has a misspelling for the search
    // to stop at.
    ScriptedSpellChecker checker(words);
    SpellChecker::SetShared(&checker);
    auto document = std::make_unique<CDocument>();
    std::vector<Layer*> layers;
    for (int l = 0; l < 4; ++l)
        layers.push_back(document->AddNewLayer("Layer", false));
    document->SetActiveLayer(layers[0]);
    unsigned seed = 7;
    for (int i = 0; i < 1000; ++i) {
        QString chars;
        for (int w = 0; w < 12; ++w) {
            seed = seed * 1103515245 + 12345;
            chars += QString::fromLatin1(kWords[(seed >> 16) % 15]) + QLatin1Char(' ');
        }
        auto* text = new CQLText(CoordRect(0, 0, 400, 2000), TextParams(), 1);
        text->GetTextStorage()->Replace({0, 0}, AttributedString(chars));
        layers[size_t(i) % 4]->AddShape(text, nullptr, Layer::kAddInFront, true);
    }
    QuietHost host;
    // The beeps add up over all iterations, so the counter is a total and not a figure per pass.
    for (auto _ : state)
        FindNextMisspelledText(document.get(), &host);
    state.counters["beeps"] = host.beeps;
    document->Close();
    // The shared setting points at the local checker, so it is cleared before that goes out of
    // scope.
    SpellChecker::SetShared(nullptr);
}
BENCHMARK(BM_SpellPassOverThousandTexts)->Unit(benchmark::kMillisecond);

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
