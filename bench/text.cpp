#include <benchmark/benchmark.h>

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QGuiApplication>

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
    while (text.Length() < 50000) {
        TextAttributes a;
        a.font = Font(families[run % 3], 9 + run % 5, run % 4 == 1, run % 7 == 3);
        if (run % 3 == 0)
            a.foregroundColor = TextColor {(run % 5) / 4.0, 0.2, 0.4, 1};
        a.underlineStyle = run % 11 == 0 ? 1 : 0;
        a.paragraphStyle
            = ParagraphStyle {run % 2 ? TextAlignment::Left : TextAlignment::Center, 0};
        QString piece;
        while (piece.size() < 30) {
            seed = seed * 1103515245 + 12345;
            piece += QString::fromLatin1(kWords[(seed >> 16) % 15]);
            piece += (seed >> 8) % 13 == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
        }
        text.Append(piece, a);
        ++run;
    }
    return text;
}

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
        Frame frame(text);
        benchmark::DoNotOptimize(frame.manager.UsedRect(&frame.container));
    }
    state.counters["chars"] = double(text.Length());
}
BENCHMARK(BM_LayOut50K)->Unit(benchmark::kMillisecond);

void BM_TypeOneCharacterIn50K(benchmark::State& state)
{
    Frame frame(StyledText());
    frame.manager.EnsureLayout(&frame.container);
    qsizetype at = frame.storage.Length() / 2;
    for (auto _ : state) {
        frame.storage.ReplaceCharacters({at, 0}, QStringLiteral("x"));
        benchmark::DoNotOptimize(frame.manager.UsedRect(&frame.container));
        benchmark::DoNotOptimize(frame.manager.CharacterRange(&frame.container));
        ++at;
    }
}
BENCHMARK(BM_TypeOneCharacterIn50K)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
