// Glyphs drawn through the graphics context: runs logged with their text and colour on the
// recording context, outlines turned by the transform, and pixels from the painter context.
#include <gtest/gtest.h>

#include "platform/graphics/QtGraphicsContext.h"
#include "platform/graphics/RecordingGraphicsContext.h"
#include "platform/text/FontMetrics.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QImage>

#include <cmath>
#include <set>

namespace {

const Font kSans(QStringLiteral("DejaVu Sans"), 20);

struct OneFrame {
    explicit OneFrame(const AttributedString& text)
        : storage(text)
        , container({200, 200})
    {
        container.SetLineFragmentPadding(0);
        manager.AddTextContainer(&container);
        storage.AddLayoutManager(&manager);
    }
    TextStorage storage;
    LayoutManager manager;
    TextContainer container;
};

GRect Bounds(const std::vector<PathElement>& elements)
{
    Path p;
    for (const PathElement& e : elements) {
        if (e.type == PathElementType::MoveToPoint)
            p.MoveToPoint(e.points[0].x, e.points[0].y);
        else if (e.type != PathElementType::CloseSubpath)
            p.AddLineToPoint(e.points[e.PointCount() - 1].x, e.points[e.PointCount() - 1].y);
    }
    return p.GetBoundingBox();
}

} // namespace

TEST(GlyphDrawing, RunsAreRecordedWithTheirTextColourAndPositions)
{
    TextAttributes red;
    red.font = kSans;
    red.foregroundColor = TextColor {1, 0, 0, 1};
    TextAttributes underlined;
    underlined.font = kSans;
    underlined.underlineStyle = 1;
    AttributedString text;
    text.Append(QStringLiteral("Hi\n"), red);
    text.Append(QStringLiteral("you"), underlined);
    OneFrame frame(text);

    RecordingGraphicsContext ctx;
    ctx.SetRGBFillColor(0, 1, 0, 1);
    frame.manager.DrawGlyphs(&frame.container, ctx, {10, 20});
    ASSERT_EQ(ctx.Count("DrawGlyphRun"), 2u);
    const FontMetrics m = FontMetrics::For(kSans);

    const RecordedCall* first = nullptr;
    for (const RecordedCall& c : ctx.Calls()) {
        if (c.name == "DrawGlyphRun" && !first)
            first = &c;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "Hi");
    EXPECT_EQ(first->args[0], 2); // glyphs
    EXPECT_EQ(first->args[1], 20); // pixel size
    EXPECT_DOUBLE_EQ(first->args[2], 0);
    EXPECT_DOUBLE_EQ(first->args[3], m.ascent);
    EXPECT_EQ(first->state.fill.color, (std::array<double, 4> {1, 0, 0, 1}));
    // The outlines in device space: shifted to the origin, above the baseline (y down).
    const GRect box = Bounds(first->elements);
    EXPECT_GE(box.MinX(), 10);
    EXPECT_LT(box.MinY(), 20 + m.ascent);
    EXPECT_NEAR(box.MaxY(), 20 + m.ascent, 0.5);

    const RecordedCall* second = ctx.Last("DrawGlyphRun");
    EXPECT_EQ(second->text, "you");
    EXPECT_EQ(second->state.fill.color, (std::array<double, 4> {0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(second->args[3], m.LineHeight() + m.ascent);
    ASSERT_EQ(ctx.Count("FillRect"), 1u); // the underline
    const RecordedCall* underline = ctx.Last("FillRect");
    EXPECT_EQ(underline->args[0], 0); // in text space, moved to the origin by the transform
    EXPECT_GT(underline->args[2], 0);
    EXPECT_EQ(underline->state.ctm.tx, 10);
    EXPECT_NEAR(underline->args[1] + underline->args[3] / 2,
        m.LineHeight() + m.ascent + m.underlinePosition, 1e-9);
    // The caller's state comes back.
    EXPECT_EQ(ctx.SavedStateCount(), 0u);
    EXPECT_EQ(ctx.CurrentState().fill.color, (std::array<double, 4> {0, 1, 0, 1}));
    EXPECT_TRUE(ctx.CurrentState().ctm.IsIdentity());
}

TEST(GlyphDrawing, OutlinesFollowTheTransformAndEmptyRunsDrawNothing)
{
    GlyphRun run;
    run.font = kSans.RawFont();
    run.glyphs = {run.font.glyphIndexesForString(QStringLiteral("H"))[0]};
    run.positions = {{0, 0}};
    run.text = QStringLiteral("H");
    const double capHeight = FontMetrics::For(kSans).capHeight;

    RecordingGraphicsContext ctx;
    ctx.DrawGlyphRun(run);
    GRect box = Bounds(ctx.Last("DrawGlyphRun")->elements);
    EXPECT_GT(box.MinX(), 0);
    EXPECT_NEAR(box.MinY(), -capHeight, 0.5);
    EXPECT_NEAR(box.MaxY(), 0, 1e-9);
    EXPECT_EQ(
        ctx.Last("DrawGlyphRun")->ToString().rfind("DrawGlyphRun(\"H\", 1, 20, 0, 0)", 0), 0u);

    // Mirrored left to right and into a y-up space.
    ctx.ScaleCTM(-1, -1);
    ctx.DrawGlyphRun(run);
    box = Bounds(ctx.Last("DrawGlyphRun")->elements);
    EXPECT_LT(box.MaxX(), 0);
    EXPECT_NEAR(box.MaxY(), capHeight, 0.5);
    EXPECT_TRUE(ctx.IsPathEmpty());

    ctx.ClearLog();
    ctx.DrawGlyphRun(GlyphRun {});
    run.font = QRawFont();
    ctx.DrawGlyphRun(run);
    EXPECT_EQ(ctx.Count("DrawGlyphRun"), 0u);
}

TEST(GlyphDrawing, ThePainterContextPaintsTheGlyphsInTheFillColour)
{
    TextAttributes blue;
    blue.font = Font(QStringLiteral("DejaVu Sans"), 40);
    blue.foregroundColor = TextColor {0, 0, 1, 1};
    OneFrame frame(AttributedString(QStringLiteral("HH"), blue));
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QtGraphicsContext ctx(image, true); // flipped: y down from the top left
        frame.manager.DrawGlyphs(&frame.container, ctx, {5, 5});
    }
    // The stem of the first H: solid blue; above the cap height: white.
    const FontMetrics m = FontMetrics::For(*blue.font);
    const int baseline = int(5 + m.ascent);
    int blueInStem = 0;
    for (int x = 5; x < 20; ++x)
        blueInStem += image.pixelColor(x, baseline - 5) == QColor(0, 0, 255);
    EXPECT_GT(blueInStem, 2);
    EXPECT_EQ(image.pixelColor(10, int(baseline - m.capHeight - 3)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, baseline + 3), QColor(Qt::white));
}

TEST(GlyphDrawing, GlyphsKnowTheirCharactersForOutlines)
{
    TextAttributes a;
    a.font = kSans;
    // Two lines; a combining accent and a character outside the basic plane each make one
    // cluster of two code units.
    OneFrame frame(
        AttributedString(QStringLiteral("He\u0301\nA") + QString::fromUtf8("\xF0\x9D\x90\x80"), a));
    const std::vector<LaidGlyph> glyphs = frame.manager.Glyphs(&frame.container);
    std::vector<TextRange> clusters;
    for (const LaidGlyph& g : glyphs) {
        if (clusters.empty() || !(clusters.back() == g.characters))
            clusters.push_back(g.characters);
        EXPECT_TRUE(g.rawFont.isValid());
        EXPECT_EQ(g.font, kSans);
    }
    // No glyph for the line break.
    const std::vector<TextRange> expected {{0, 1}, {1, 2}, {4, 1}, {5, 2}};
    EXPECT_EQ(clusters, expected);
    // The glyphs sit where the drawn runs put them.
    const auto runs = frame.manager.GlyphRuns(&frame.container);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(glyphs.front().position, runs.front().run.positions.front());
    for (const LaidGlyph& g : glyphs) {
        if (g.characters == TextRange {4, 1}) { // 'A', on the second line
            EXPECT_GT(g.position.y, glyphs.front().position.y);
        }
    }
    EXPECT_FALSE(glyphs.front().rawFont.pathForGlyph(glyphs.front().glyph).isEmpty());
}

// A long wrapped paragraph drawn through a clip (in a scaled space, at an origin) draws the
// lines in the clip and the ones next to them, not the whole text; unclipped, every line.
TEST(GlyphDrawing, OnlyTheLinesInTheClipAreDrawn)
{
    QString words;
    for (int i = 0; i < 400; ++i)
        words += QStringLiteral("word ");
    TextAttributes a;
    a.font = kSans;
    OneFrame frame(AttributedString(words, a));
    const std::size_t lines = frame.manager.LineFragments(&frame.container).size();
    ASSERT_GT(lines, 40u);
    const double h = FontMetrics::For(kSans).LineHeight();

    RecordingGraphicsContext all;
    frame.manager.DrawGlyphs(&frame.container, all, {10, 20});
    EXPECT_EQ(all.Count("DrawGlyphRun"), lines);

    RecordingGraphicsContext clipped;
    clipped.ScaleCTM(2, 2);
    clipped.ClipToRect({0, 20 + 5 * h + 1, 300, 2 * h - 2}); // within lines 5 and 6
    frame.manager.DrawGlyphs(&frame.container, clipped, {10, 20});
    std::set<int> drawn;
    for (const RecordedCall& c : clipped.Calls()) {
        if (c.name == "DrawGlyphRun")
            drawn.insert(int(std::floor(c.args[3] / h)));
    }
    EXPECT_TRUE(drawn.count(5) && drawn.count(6));
    EXPECT_GE(*drawn.begin(), 3);
    EXPECT_LE(*drawn.rbegin(), 8);
    EXPECT_EQ(clipped.SavedStateCount(), 0u);
}
