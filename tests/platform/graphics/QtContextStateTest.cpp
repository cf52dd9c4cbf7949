


// What the Qt contexts hand their painter: only what changed, and yet the same pixels as when
// the whole state is given again for every call.
#include <gtest/gtest.h>

#include "tests/support/ImageDifference.h"

#include "platform/graphics/QtGraphicsContext.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <string_view>
#include <vector>

namespace {

// A paint engine that keeps its own state, as the PDF engine does, and notes what it is told.
class StateEngine : public QPaintEngine {
public:
    // The state in force at one drawn path, with the update counters as they stood then. Equal
    // counters in two records mean that the engine was told nothing new between those two draws.
    struct Draw {
        QPen pen;
        QBrush brush;
        QTransform transform;
        int penUpdates;
        int transformUpdates;
    };

    // With all features claimed, the painter leaves pens, brushes and transforms to the engine
    // instead of emulating them, so they arrive in updateState.
    StateEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // The painter calls this ahead of a draw with flags for what has changed. Values without their
    // flag are not taken over, so the members hold what the engine was last told, just as an
    // engine with its own state would.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen) {
            // Counts every pen handed over, even one equal to the last. That is how needless
            // updates become visible, which comparing the pens themselves would not show.
            ++penUpdates;
            pen = state.pen();
        }
        if (state.state() & DirtyBrush)
            brush = state.brush();
        if (state.state() & DirtyTransform) {
            ++transformUpdates;
            transform = state.transform();
        }
    }
    void drawPath(const QPainterPath&) override
    {
        drawn.push_back({pen, brush, transform, penUpdates, transformUpdates});
    }
    // Pure virtual in QPaintEngine, so it has to be defined even though the test draws no pixmaps.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }

    std::vector<Draw> drawn;
    int penUpdates = 0;
    int transformUpdates = 0;
    QPen pen;
    QBrush brush;
    QTransform transform;
};

class StateDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to return a pointer through which the painter
    // can change the engine.
    mutable StateEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100;
        // 100 pixels over 35 mm come to about 72 dots per inch, which agrees with the 72 that the
        // default case returns for the resolution queries.
        case PdmWidthMM:
        case PdmHeightMM:
            return 35;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this metric as a fixed-point number, so a ratio of 1 has to be multiplied by
        // the scale. A plain 1 here would mean a ratio close to zero.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 72;
        }
    }
};

// One line the way a shape draws it: a bracket, the pen set in full, a stroke.
void StrokeLine(GraphicsContext& ctx, double y, double red, double width = 2)
{
    // The bracket undoes the pen and the half-unit shift after each line. Repeated calls therefore
    // go through many state changes and yet arrive at the same pen and transform when they stroke.
    ctx.SaveGState();
    ctx.TranslateCTM(0.5, 0.5);
    ctx.SetAlpha(1);
    ctx.SetLineCap(LineCap::Butt);
    ctx.SetLineWidth(width);
    ctx.SetLineJoin(LineJoin::Miter);
    ctx.SetLineDash(0, nullptr, 0);
    ctx.SetRGBStrokeColor(red, 0, 0, 1);
    ctx.BeginPath();
    ctx.MoveToPoint(5, y);
    ctx.AddLineToPoint(90, y + 3);
    ctx.StrokePath();
    ctx.RestoreGState();
}

// Records run in the order of the calls: 0 to 19 are the equal black lines, 20 is red, 21 black,
// 22 has width 5, 23 is rotated, 24 is back to normal, 25 is the fill and 26 the last stroke. That
// makes 27, and a call added in between shifts the indices used below.
TEST(QtContextState, AnEngineWithItsOwnStateIsGivenAnUnchangedPenAndTransformOnce)
{
    StateDevice device;
    StateEngine& engine = device.engine;
    {
        QtGraphicsContext ctx(device, false);
        for (int i = 0; i < 20; ++i)
            StrokeLine(ctx, 10 + i, 0);
        StrokeLine(ctx, 40, 1); // red
        StrokeLine(ctx, 41, 0); // black again
        StrokeLine(ctx, 42, 0, 5);
        ctx.SaveGState();
        ctx.RotateCTM(std::numbers::pi / 6);
        StrokeLine(ctx, 43, 0, 5);
        ctx.RestoreGState();
        StrokeLine(ctx, 44, 0, 5);
        ctx.SetRGBFillColor(0, 0, 1, 1);
        ctx.FillRect({10, 10, 20, 20});
        StrokeLine(ctx, 45, 0, 5);
    }
    const std::vector<StateEngine::Draw>& d = engine.drawn;
    ASSERT_EQ(d.size(), 27u);
    // Twenty lines, each with its own bracket and full pen setup, and no update after the first
    // draw. The absolute count is left open, since updates before the first draw do not matter.
    EXPECT_EQ(d[19].penUpdates, d[0].penUpdates);
    EXPECT_EQ(d[19].transformUpdates, d[0].transformUpdates);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(d[i].pen.color(), QColor(Qt::black)) << i;
        EXPECT_EQ(d[i].pen.widthF(), 2) << i;
        EXPECT_EQ(d[i].pen.capStyle(), Qt::FlatCap) << i;
        EXPECT_EQ(d[i].brush.style(), Qt::NoBrush) << i;
    }
    // Every change reaches the engine, and so does every change back.
    EXPECT_EQ(d[20].pen.color(), QColor(Qt::red));
    EXPECT_EQ(d[21].pen.color(), QColor(Qt::black));
    EXPECT_EQ(d[22].pen.widthF(), 5);
    // Record 22 changed its width alone, so its transform has to match the first one. Record 23
    // has to differ, and 24 shows that the rotation was taken back in the engine as well.
    EXPECT_EQ(d[22].transform, d[0].transform);
    EXPECT_NE(d[23].transform, d[0].transform);
    EXPECT_EQ(d[24].transform, d[0].transform);
    // The fill: no pen, the fill's brush; the stroke after it has its pen and no brush back.
    EXPECT_EQ(d[25].pen.style(), Qt::NoPen);
    EXPECT_EQ(d[25].brush.color(), QColor(Qt::blue));
    EXPECT_EQ(d[26].pen.widthF(), 5);
    EXPECT_EQ(d[26].pen.color(), QColor(Qt::black));
    EXPECT_EQ(d[26].brush.style(), Qt::NoBrush);
    EXPECT_EQ(d[26].transform, d[0].transform);
}

using Script = std::function<void(GraphicsContext&)>;
// Both sides of the test images. ARestoredPenIsDrawnWithAfterADifferentOne also uses it to turn y
// coordinates into rows.
constexpr int kSide = 64;

QImage White()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Draws straight onto an image. Caching is chosen before the script runs, so that the whole script
// is drawn in one mode and two results can be compared pixel by pixel.
QImage OnImage(const Script& script, bool caching)
{
    QImage image = White();
    QtGraphicsContext ctx(image, false);
    ctx.SetStateCaching(caching);
    script(ctx);
    return image;
}

// Through a picture, whose engine keeps its own state as the PDF one does, played back.
QImage ThroughPicture(const Script& script, bool caching)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        // Makes sure that this route really tests the other kind of engine. An extended engine
        // does not get its state through updateState, so with one this function would repeat what
        // OnImage covers.
        EXPECT_FALSE(painter.paintEngine()->isExtended());
        QtGraphicsContext ctx(painter, {kSide, kSide}, false);
        ctx.SetStateCaching(caching);
        script(ctx);
    }
    // The block above has ended the recording by now: the context goes first, then its painter,
    // and after that the picture can be played back.
    QImage image = White();
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

void DashedHalfAlphaLine(GraphicsContext& ctx, double y)
{
    const double dash[] = {6, 6};
    ctx.SetAlpha(0.5);
    ctx.SetLineWidth(3);
    ctx.SetLineCap(LineCap::Round);
    // Qt measures dashes in pen widths, so 6 on and 6 off at width 3 become 2 and 2. The dash as
    // the pen sees it thus depends on the line width as well.
    ctx.SetLineDash(1, dash, 2);
    ctx.SetRGBStrokeColor(0, 0, 0, 1);
    ctx.MoveToPoint(4, y);
    ctx.AddLineToPoint(60, y);
    ctx.StrokePath();
}

// Strokes with whatever state is current and sets none of its own. In the scripts this makes a
// line show whether the state before it was kept or restored correctly.
void Line(GraphicsContext& ctx, double x0, double y0, double x1, double y1)
{
    ctx.MoveToPoint(x0, y0);
    ctx.AddLineToPoint(x1, y1);
    ctx.StrokePath();
}

void DrawTile(void*, GraphicsContext& ctx)
{
    // Fills one quarter of the 2 by 2 cell in which it is used and leaves the rest of the cell
    // unpainted.
    ctx.SetRGBFillColor(0, 0, 0, 1);
    ctx.FillRect({0, 0, 1, 1});
}

// A tile with a dark corner and a lighter stroke across it, so that where it lies shows.
void DrawSlantedTile(void*, GraphicsContext& ctx)
{
    ctx.SetRGBFillColor(0, 0, 0.6, 1);
    ctx.FillRect({0, 0, 1, 1});
    ctx.SetRGBFillColor(0.2, 0.8, 0, 1);
    ctx.FillRect({1, 1, 2, 1});
}

// The list is built once and shared by both tests below. The first entry has to stay first,
// because one test picks it by index, and the name that starts with "rectangles" selects a looser
// comparison in the other.
const std::vector<std::pair<const char*, Script>>& Scripts()
{
    static const std::vector<std::pair<const char*, Script>> scripts {
        {"a state set, changed and set back",
            [](GraphicsContext& ctx) {
                DashedHalfAlphaLine(ctx, 10);
                ctx.SaveGState();
                ctx.SetAlpha(1);
                ctx.SetLineWidth(2);
                ctx.SetLineCap(LineCap::Butt);
                ctx.SetLineDash(0, nullptr, 0);
                ctx.SetRGBStrokeColor(1, 0, 0, 1);
                Line(ctx, 4, 20, 60, 20);
                ctx.RestoreGState();
                Line(ctx, 4, 30, 60, 30); // dashed, half alpha, round and black again
                DashedHalfAlphaLine(ctx, 40);
                const double other[] = {2, 4};
                // Cap, width, colour and alpha stay as they were, so the dash is the one thing by
                // which this change of pen can be noticed.
                ctx.SetLineDash(0, other, 2); // another dash at the same width
                Line(ctx, 4, 50, 60, 50);
            }},
        {"transforms around strokes",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(2);
                Line(ctx, 4, 4, 40, 8);
                ctx.SaveGState();
                ctx.TranslateCTM(30, 20);
                ctx.RotateCTM(std::numbers::pi / 6);
                ctx.ScaleCTM(2, 1.5);
                Line(ctx, 0, 0, 12, 6);
                ctx.RestoreGState();
                Line(ctx, 4, 50, 40, 54);
                // A shear outside any bracket. It stays in force to the end of the script and is
                // not followed by a restore.
                ctx.ConcatCTM({1, 0, 0.3, 1, 0, 0});
                Line(ctx, 4, 58, 40, 58);
            }},
        {"fills and strokes in turn",
            [](GraphicsContext& ctx) {
                ctx.SetRGBFillColor(0, 0, 1, 1);
                ctx.FillRect({4, 4, 20, 20});
                ctx.SetLineWidth(3);
                Line(ctx, 0, 10, 60, 14);
                // The fill needs a brush at the new alpha while the pen from the last line is
                // still known. Alpha is back at 1 before the next stroke, so neither may be left
                // with the other's value.
                ctx.SetAlpha(0.7);
                ctx.SetRGBFillColor(0, 1, 0, 1);
                ctx.FillRect({14, 14, 20, 20});
                ctx.SetAlpha(1);
                ctx.AddRect({30, 30, 20, 20});
                // Needs pen and brush together, after draws that used just one of them. A brush or
                // pen switched off for an earlier fill or stroke has to come back here.
                ctx.DrawPath(PathDrawingMode::FillStroke);
                ctx.AddEllipseInRect({36, 4, 20, 14});
                // This rectangle lies wholly inside the ellipse, so the even-odd rule leaves a
                // hole there. Its corner (40, 6) is 6 and 5 away from the centre (46, 11), and
                // 0.36 + 0.51 is less than 1.
                ctx.AddRect({40, 6, 8, 8});
                ctx.DrawPath(PathDrawingMode::EOFillStroke);
                Line(ctx, 0, 60, 60, 40);
            }},
        {"a clip inside a bracket",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(4);
                ctx.SetRGBStrokeColor(0, 0.5, 0, 1);
                ctx.SetAlpha(0.8);
                Line(ctx, 2, 8, 62, 8);
                ctx.SaveGState();
                ctx.ClipToRect({10, 0, 20, 64});
                Line(ctx, 2, 20, 62, 20);
                ctx.RestoreGState(); // the painter starts over from its own state
                Line(ctx, 2, 32, 62, 32);
                ctx.SaveGState();
                ctx.TranslateCTM(3, 3);
                // Clipped after the shift, so the clip covers 3 to 33 across and 43 to 63 up in
                // the outer coordinates. The restore has to take back the clip and the shift
                // together.
                ctx.ClipToRect({0, 40, 30, 20});
                Line(ctx, 2, 44, 62, 44);
                ctx.RestoreGState();
                Line(ctx, 2, 56, 62, 56);
            }},
        {"images, shadings and patterns between strokes",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(2);
                Line(ctx, 2, 4, 62, 6);
                QImage pixels(4, 4, QImage::Format_ARGB32_Premultiplied);
                pixels.fill(QColor(200, 0, 200));
                ctx.DrawImage({10, 10, 16, 16}, Image(pixels));
                Line(ctx, 2, 12, 62, 14);
                ctx.SaveGState();
                ctx.ClipToRect({30, 30, 30, 30});
                const Shading shading = Shading::CreateAxial(
                    ColorSpace::CreateDeviceRGB(), {30, 30}, {60, 60},
                    [](double t, double* c) {
                        // Runs from blue at 0 to red at 1, fully opaque throughout.
                        c[0] = t;
                        c[1] = 0;
                        c[2] = 1 - t;
                        c[3] = 1;
                    },
                    false, false);
                ctx.DrawShading(shading);
                ctx.RestoreGState();
                // Makes red the last plain colour before the pattern. Setting red again afterwards
                // then looks like no change to a check that compares colours alone, although the
                // pattern has to go.
                ctx.SetRGBStrokeColor(1, 0, 0, 1);
                Line(ctx, 2, 40, 62, 42);
                const Pattern pattern = Pattern::Create(nullptr, {0, 0, 2, 2}, {}, 2, 2,
                    PatternTiling::ConstantSpacing, DrawTile, nullptr);
                ctx.SetStrokePattern(pattern, nullptr);
                ctx.SetLineWidth(4);
                Line(ctx, 2, 50, 62, 50);
                ctx.SetRGBStrokeColor(1, 0, 0, 1); // the colour from before the pattern
                Line(ctx, 2, 58, 62, 58);
            }},
        {"patterned segments, plain, turned and stroked again",
            [](GraphicsContext& ctx) {
                const Pattern pattern = Pattern::Create(nullptr, {0, 0, 3, 3}, {}, 3, 3,
                    PatternTiling::ConstantSpacing, DrawSlantedTile, nullptr);
                // A fixed seed, created anew in each run, gives every rendering of the script the
                // same segments. Without that the images could not be compared. The range reaches
                // 4 past both edges, so some segments are cut off by the image.
                std::mt19937 random(3);
                std::uniform_real_distribution<double> place(-4, 68);
                const double widths[] = {0, 1, 1.43, 4};
                for (int turned = 0; turned < 2; ++turned) {
                    ctx.SaveGState();
                    if (turned) {
                        ctx.TranslateCTM(30, 2);
                        ctx.RotateCTM(0.4);
                        ctx.ScaleCTM(1.2, 0.8);
                    }
                    // The phase is (0, 1) in the plain pass and (0.5, 1) in the turned one, so the
                    // tiles also start at a fraction of a unit.
                    ctx.SetPatternPhase({0.5 * turned, 1});
                    ctx.SetStrokePattern(pattern, nullptr);
                    for (int w = 0; w < 4; ++w) {
                        ctx.SetLineWidth(widths[w]);
                        ctx.SetLineCap(w % 2 ? LineCap::Square : LineCap::Butt);
                        Line(ctx, place(random), place(random), place(random), place(random));
                        // The rest as that stroke again where the context can, else one by one.
                        const uint64_t since = ctx.ChangeCount();
                        std::vector<GPoint> ends;
                        // The ten points are drawn up front, two for each of five segments. The
                        // random sequence therefore stays the same however many segments the
                        // context takes over.
                        for (int i = 0; i < 10; ++i)
                            ends.push_back({place(random), place(random)});
                        // The result tells how many segments were drawn from the front, and the
                        // loop below goes on from there: after 0 it strokes all five, after 5
                        // none.
                        const int again = ctx.StrokeSegmentsAgain(since, ends.data(), 5);
                        for (int i = again; i < 5; ++i)
                            Line(ctx, ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x,
                                ends[2 * i + 1].y);
                    }
                    ctx.RestoreGState();
                }
                ctx.SetRGBStrokeColor(1, 0, 0, 1); // plain again after the pattern
                ctx.SetLineWidth(2);
                Line(ctx, 2, 60, 62, 58);
            }},
        {"blend modes and antialiasing",
            [](GraphicsContext& ctx) {
                ctx.SetRGBFillColor(1, 1, 0, 1);
                ctx.FillRect({0, 0, 64, 32});
                ctx.SetLineWidth(3);
                ctx.SetRGBStrokeColor(0, 0, 1, 1);
                // Blue multiplied with the yellow below gives black, while the next line in normal
                // mode is plain blue. A mode that stayed on would turn that line black too.
                ctx.SetBlendMode(BlendMode::Multiply);
                Line(ctx, 2, 5, 62, 20);
                ctx.SetBlendMode(BlendMode::Normal);
                Line(ctx, 2, 15, 62, 30);
                ctx.SetShouldAntialias(false);
                Line(ctx, 2, 40, 62, 47);
                ctx.SetShouldAntialias(true);
                Line(ctx, 2, 50, 62, 57);
            }},
        {"crossing segments of every cap and width, plain and turned",
            [](GraphicsContext& ctx) {
                std::mt19937 random(7);
                std::uniform_real_distribution<double> place(-4, 68);
                const double widths[] = {0, 0.3, 1, 1.5, 2.54, 7};
                const LineCap caps[] = {LineCap::Butt, LineCap::Square, LineCap::Round};
                for (int turned = 0; turned < 2; ++turned) {
                    ctx.SaveGState();
                    if (turned) {
                        ctx.TranslateCTM(32, 0);
                        ctx.RotateCTM(0.3);
                        ctx.ScaleCTM(0.7, 1.3);
                    }
                    for (int i = 0; i < 60; ++i) {
                        ctx.SetLineWidth(widths[i % 6]);
                        ctx.SetLineCap(caps[i % 3]);
                        ctx.SetRGBStrokeColor(i % 2, 0, 0.5, 1);
                        // Off at 0, 7, 14 and so on. Seven shares no factor with the periods of
                        // width, cap and colour, so the switch falls on changing combinations of
                        // them.
                        ctx.SetShouldAntialias(i % 7 != 0);
                        const double x = place(random), y = place(random);
                        // Steps 0, 10, 20 give a single point, and 5, 15, 25 a segment about 0.45
                        // long, less than a unit. The others run between two random places.
                        if (i % 10 == 0)
                            Line(ctx, x, y, x, y); // no length: a dot by the cap, or nothing
                        else if (i % 5 == 0)
                            Line(ctx, x, y, x + 0.4, y + 0.2);
                        else
                            Line(ctx, x, y, place(random), place(random));
                    }
                    ctx.RestoreGState();
                }
            }},
        {"rectangles on whole pixels and between them, see-through, clipped and turned",
            [](GraphicsContext& ctx) {
                // In turn: whole pixels, a half-pixel x, fractions in y and height, no width at
                // all, a negative height, and a strip one unit high.
                const GRect rects[] = {{2, 2, 20, 10}, {10.5, 6, 20, 10}, {30, 4.25, 8, 7.5},
                    {40, 2, 0, 9}, {44, 14, 18, -10}, {1, 20, 62, 1}};
                for (int pass = 0; pass < 4; ++pass) {
                    ctx.SaveGState();
                    // The passes start at 0, 16, 32 and 48. In order they are plain, half
                    // transparent, clipped with Multiply, and turned. The bracket keeps each
                    // setting out of the next pass.
                    ctx.TranslateCTM(0, 16 * pass);
                    if (pass == 1)
                        ctx.SetAlpha(0.5);
                    if (pass == 2) {
                        // The edges at 5.5 and 12.5 fall between whole pixels, so the clip itself
                        // cuts through pixels.
                        ctx.ClipToRect({5.5, 3, 50, 9.5});
                        ctx.SetBlendMode(BlendMode::Multiply);
                    }
                    if (pass == 3) {
                        ctx.TranslateCTM(4, 0);
                        ctx.RotateCTM(0.1);
                    }
                    int i = 0;
                    for (const GRect& r : rects) {
                        ctx.SetShouldAntialias(i % 2 == 0);
                        ctx.SetRGBFillColor(i % 3 == 0, 0.5, i % 2, i == 2 ? 0.6 : 1);
                        ctx.FillRect(r);
                        ++i;
                    }
                    ctx.RestoreGState();
                }
            }},
        {"segments of no length, of every cap and width, plain and turned",
            [](GraphicsContext& ctx) {
                const double widths[] = {0, 0.3, 1, 2.54, 7};
                const LineCap caps[] = {LineCap::Butt, LineCap::Square, LineCap::Round};
                ctx.SetRGBStrokeColor(0, 0, 1, 1);
                // An ordinary line marks the image even if points with some caps leave nothing, so
                // the comparison with a white image holds.
                Line(ctx, 2, 60, 62, 60);
                for (int turned = 0; turned < 2; ++turned) {
                    ctx.SaveGState();
                    if (turned) {
                        ctx.TranslateCTM(0, 32);
                        ctx.RotateCTM(0.5);
                    }
                    for (int c = 0; c < 3; ++c) {
                        for (int w = 0; w < 5; ++w) {
                            ctx.SetLineCap(caps[c]);
                            ctx.SetLineWidth(widths[w]);
                            // Lays out a grid with widths in columns 12 apart and caps in rows 9
                            // apart, wide enough for the thickest pen of 7. The 0.3 per cap varies
                            // where in a pixel the point lies: the last one is at (54.6, 23.5).
                            const double x = 6 + 12 * w + 0.3 * c, y = 5 + 9 * c + 0.5;
                            Line(ctx, x, y, x, y);
                        }
                    }
                    ctx.RestoreGState();
                }
            }},
    };
    return scripts;
}

TEST(QtContextState, KeptStateDrawsTheSamePixelsAsStateGivenInFull)
{
    for (const auto& [name, script] : Scripts()) {
        // Names the script in any failure message, since all of them run in this one test.
        SCOPED_TRACE(name);
        const QImage kept = OnImage(script, true);
        // Rectangles between whole pixels go to the raster engine's rectangle fill, whose
        // edges may round a few steps apart from a path's.
        if (std::string_view(name).starts_with("rectangles")) {
            EXPECT_LE(MostDifference(kept, OnImage(script, false)), 4);
        } else {
            EXPECT_EQ(kept, OnImage(script, false));
        }
        // Two blank images would be equal as well, so the script also has to have drawn something.
        EXPECT_NE(kept, White());
        // Replayed images are compared with each other and not with the direct ones, as the two
        // routes need not round alike. Here the rectangles have to match exactly too.
        const QImage replayed = ThroughPicture(script, true);
        EXPECT_EQ(replayed, ThroughPicture(script, false));
        EXPECT_NE(replayed, White());
    }
}

TEST(QtContextState, ARestoredPenIsDrawnWithAfterADifferentOne)
{
    // The pixels on their own terms, on both kinds of engine: the line after the restore is
    // half transparent, dashed and black like the first, not red and solid like the second.
    const Script& script = Scripts()[0].second;
    for (const QImage& image : {OnImage(script, true), ThroughPicture(script, true)}) {
        // Takes y upwards, as the scripts do, and turns it into a row counted from the top: y 10
        // is row 53.
        const auto at = [&](int x, int y) { return image.pixelColor(x, kSide - 1 - y); };
        const QColor first = at(5, 10), restored = at(5, 30);
        EXPECT_EQ(restored, first);
        // Black at half alpha over white comes out near 127. The bounds leave room for rounding
        // but exclude solid black, bare white and, with the equal channels checked next, red.
        EXPECT_GT(restored.red(), 90);
        EXPECT_LT(restored.red(), 170);
        EXPECT_EQ(restored.red(), restored.green());
        // The line starts at x 4 with a phase of 1, so its first dash ends at 9 and the next
        // begins at 15. Round caps of radius 1.5 narrow the gap to 10.5 to 13.5, which still holds
        // the whole pixel from 12 to 13.
        EXPECT_EQ(at(12, 30), QColor(Qt::white)); // a gap of the dash
        EXPECT_EQ(at(12, 20), QColor(Qt::red));
    }
}

} // namespace
