// A page whose content the context writes itself, read back through QtPdf beside the page the
// full PDF writer makes of the same drawing.
#include <gtest/gtest.h>

#include "platform/graphics/PdfContentGraphicsContext.h"
#include "platform/graphics/PdfGraphicsContext.h"
#include "platform/services/PdfPreviewRenderer.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Not at the origin, and not on whole points: device space is offset from the page's.
const GRect kBox {10.25, 20.5, 200, 150};
// The box is 200 by 150 points, so a page renders as 400 by 300 pixels.
constexpr int kPixels = 400; // two pixels a point

using Drawing = std::function<void(GraphicsContext&)>;

// Strokes a path of exactly one segment, the kind of stroke a context can then repeat for further
// segments.
void Line(GraphicsContext& ctx, double x1, double y1, double x2, double y2)
{
    ctx.MoveToPoint(x1, y1);
    ctx.AddLineToPoint(x2, y2);
    ctx.StrokePath();
}

// The drawing in page points, y down from the page's top left, as drawings are put on pages.
void OnPage(GraphicsContext& ctx, const Drawing& draw)
{
    // Saved and restored around the drawing, so the flip and whatever the drawing sets are gone
    // when the page is finished. A point (x, y) lands at (10.25 + x, 170.5 - y): the drawing's
    // (200, 150) is the box's corner (210.25, 20.5).
    ctx.SaveGState();
    ctx.TranslateCTM(kBox.x, kBox.y + kBox.height);
    ctx.ScaleCTM(1, -1);
    draw(ctx);
    ctx.RestoreGState();
}

// Makes the reference page. Close comes before the return so that the bytes handed back are those
// of a finished document.
QByteArray FullWriterPage(const Drawing& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    auto pdf = PdfGraphicsContext::Create(&buffer, kBox);
    pdf->BeginPage();
    OnPage(*pdf, draw);
    pdf->Close();
    return bytes;
}

// Makes the same page through the context under test. The bytes are empty when the drawing held
// something the context cannot show, which the optional flag reports.
QByteArray DirectPage(const Drawing& draw, bool* needsFullWriter = nullptr)
{
    PdfContentGraphicsContext pdf(kBox);
    OnPage(pdf, draw);
    if (needsFullWriter)
        *needsFullWriter = pdf.NeedsFullWriter();
    return pdf.Finish();
}

// Both documents go through the same renderer at the same width and end in the same pixel format,
// so what differs between the images comes from the documents.
QImage Render(const QByteArray& pdf)
{
    return PdfPreviewRenderer::renderFirstPage(pdf, kPixels).convertToFormat(QImage::Format_ARGB32);
}

struct Difference {
    int inked = 0; // pixels of the first image that are not white
    int differing = 0; // pixels more than a quarter of the range apart in some channel
};

// Walks the pixels of a and reads b at the same places, so b must be at least as large as a.
Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Fully transparent pixels do not count as ink, whatever colour they carry.
            d.inked += p != 0xFFFFFFFFu && qAlpha(p) != 0;
            // The channel furthest apart decides. A grey of 255 against 191 is 64 apart and
            // passes; against 190 it counts as differing.
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.differing += most > 64;
        }
    }
    return d;
}

// Strokes the segments the fastest way the context offers, as the drawing walk does.
void Segments(GraphicsContext& ctx, const std::vector<GPoint>& ends)
{
    // The first segment is always an ordinary stroke, since there must be one to repeat. It is
    // read without a check, so ends must hold at least one pair of points.
    Line(ctx, ends[0].x, ends[0].y, ends[1].x, ends[1].y);
    int done = 1;
    const int count = int(ends.size() / 2);
    // The change count is read straight after the stroke, while it still stands for that stroke.
    // The pointer skips the first pair, which is already drawn, and the result is how many
    // segments the context took.
    if (ctx.CanStrokeSegmentAgain())
        done += ctx.StrokeSegmentsAgain(ctx.ChangeCount(), ends.data() + 2, count - 1);
    // Draws what the context did not take, so each context ends up with the same segments. If 100
    // of the 299 left over were taken, done is 101 and the loop goes on from there.
    for (int i = done; i < count; ++i)
        Line(ctx, ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y);
}

// A fixed seed gives the same segments on each call, as both writers must get the same drawing.
// Starting points lie up to 10 points off the 200 by 150 page, so some segments cross its edge or
// miss it.
std::vector<GPoint> RandomSegments(int count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(-10, 210), y(-10, 160), d(-30, 30);
    std::vector<GPoint> ends;
    for (int i = 0; i < count; ++i) {
        // Braces evaluate x before y. As arguments of a function call the two draws could come in
        // either order.
        const GPoint a {x(random), y(random)};
        ends.push_back(a);
        ends.push_back({a.x + d(random), a.y + d(random)});
    }
    return ends;
}

// A drawing is run once for each writer, so it must not carry state from one run to the next.
struct Case {
    const char* name;
    Drawing draw;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"caps",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(9);
                const LineCap caps[] = {LineCap::Butt, LineCap::Round, LineCap::Square};
                for (int i = 0; i < 3; ++i) {
                    ctx.SetLineCap(caps[i]);
                    // At a width of 9, round and square caps reach 4.5 points past each end, 9
                    // pixels in the render, so a wrong cap shows clearly.
                    Line(ctx, 30, 30 + 40 * i, 170, 30 + 40 * i);
                }
                // A cap of no kind is butt.
                ctx.SetLineCap(LineCap(7));
                Line(ctx, 30, 140, 170, 140);
            }},
        {"joins and the miter limit",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(8);
                const LineJoin joins[] = {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel};
                for (int i = 0; i < 3; ++i) {
                    ctx.SetLineJoin(joins[i]);
                    ctx.MoveToPoint(20 + 60 * i, 20);
                    ctx.AddLineToPoint(40 + 60 * i, 80);
                    ctx.AddLineToPoint(60 + 60 * i, 20);
                    ctx.StrokePath();
                }
                // So sharp that the miter is cut off at the limit, then not.
                ctx.SetLineJoin(LineJoin::Miter);
                // The corner's half angle is atan(10 / 80), about 7.1 degrees, so its miter is 1 /
                // sin(7.1), about 8 times the line width. That is over the limit of 5, and the
                // corner is bevelled.
                ctx.SetMiterLimit(5);
                ctx.MoveToPoint(20, 100);
                ctx.AddLineToPoint(100, 110);
                ctx.AddLineToPoint(20, 120);
                ctx.StrokePath();
                // This corner's miter is about 6 times the line width: under 30, so the point is
                // kept, though the earlier limit would have cut it.
                ctx.SetMiterLimit(30);
                ctx.MoveToPoint(110, 100);
                ctx.AddLineToPoint(170, 110);
                ctx.AddLineToPoint(110, 120);
                ctx.StrokePath();
            }},
        {"dashes",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(4);
                const double even[] = {12, 6};
                ctx.SetLineDash(0, even, 2);
                Line(ctx, 10, 20, 190, 20);
                // A phase of 5 starts the pattern inside its first dash, which leaves 7 of its 12
                // points before the first gap.
                ctx.SetLineDash(5, even, 2);
                Line(ctx, 10, 40, 190, 40);
                // With an odd count, dashes and gaps trade places each time round: 10 on, 4 off, 2
                // on, then 10 off, 4 on, 2 off.
                const double odd[] = {10, 4, 2};
                ctx.SetLineDash(0, odd, 3);
                ctx.SetLineCap(LineCap::Round);
                Line(ctx, 10, 60, 190, 100);
                ctx.AddEllipseInRect({120, 100, 60, 40});
                ctx.StrokePath();
                // An empty pattern makes lines solid again; the line after it would show a dash
                // left behind.
                ctx.SetLineDash(0, nullptr, 0);
                Line(ctx, 10, 130, 100, 130);
            }},
        {"colours and alpha",
            [](GraphicsContext& ctx) {
                ctx.SetRGBFillColor(1, 0, 0, 1);
                ctx.FillRect({10, 10, 100, 80});
                ctx.SetRGBFillColor(0, 0, 1, 0.5);
                ctx.FillRect({60, 40, 100, 80});
                // This alpha is set apart from the colours, which are themselves opaque here. It
                // stays in force for the green rectangle and for the orange line.
                ctx.SetAlpha(0.5);
                ctx.SetRGBFillColor(0, 0.6, 0, 1);
                ctx.FillRect({120, 10, 60, 40});
                ctx.SetLineWidth(10);
                ctx.SetRGBStrokeColor(1, 0.5, 0, 1);
                Line(ctx, 10, 130, 190, 130);
                // Put back to 1 so that the 0.4 of the next stroke comes from its colour alone.
                ctx.SetAlpha(1);
                ctx.SetRGBStrokeColor(0.2, 0.2, 0.8, 0.4);
                ctx.SetLineJoin(LineJoin::Round);
                // Its stroke crosses itself: the crossing is painted once.
                ctx.MoveToPoint(20, 100);
                ctx.AddLineToPoint(180, 60);
                ctx.AddLineToPoint(180, 100);
                ctx.AddLineToPoint(20, 60);
                ctx.StrokePath();
            }},
        {"curves, fills by both rules and fill-and-stroke",
            [](GraphicsContext& ctx) {
                ctx.SetRGBFillColor(0.9, 0.7, 0.1, 1);
                ctx.SetLineWidth(3);
                // Three quarters of a circle. Closing it draws a straight chord from the end of
                // the arc to its start, not two radii through the centre.
                ctx.AddArc(50, 50, 35, 0, 1.5 * std::numbers::pi, 0);
                ctx.ClosePath();
                ctx.DrawPath(PathDrawingMode::FillStroke);
                // A five-pointed star: its middle is inside by one rule, outside by the other.
                for (int rule = 0; rule < 2; ++rule) {
                    const double cx = 110 + 60 * rule, cy = 50;
                    for (int i = 0; i < 5; ++i) {
                        // Each step is 144 degrees, two corners of the pentagon on, so the outline
                        // crosses itself and goes twice round the middle.
                        const double t = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
                        const double x = cx + 28 * std::cos(t), y = cy + 28 * std::sin(t);
                        if (i == 0)
                            ctx.MoveToPoint(x, y);
                        else
                            ctx.AddLineToPoint(x, y);
                    }
                    ctx.ClosePath();
                    if (rule == 0)
                        ctx.FillPath();
                    else
                        ctx.EOFillPath();
                }
                ctx.SetRGBStrokeColor(0, 0.3, 0.6, 1);
                ctx.MoveToPoint(10, 140);
                ctx.AddCurveToPoint(60, 60, 140, 160, 190, 100);
                ctx.StrokePath();
                // A quadratic curve, as paths made elsewhere carry them.
                Path quad;
                // These points carry the box's origin themselves, unlike the other shapes: (10,
                // 100) is given as (20.25, 120.5).
                quad.MoveToPoint(kBox.x + 10, kBox.y + 100);
                quad.AddQuadCurveToPoint(kBox.x + 100, kBox.y + 20, kBox.x + 190, kBox.y + 90);
                ctx.ReplacePath(quad);
                ctx.DrawPath(PathDrawingMode::EOFillStroke);
            }},
        {"clips: nested, even-odd, restored and replaced",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(6);
                ctx.SaveGState();
                ctx.AddEllipseInRect({20, 20, 120, 110});
                ctx.Clip();
                for (int i = 0; i < 12; ++i)
                    Line(ctx, 0, 10 * i + 5, 200, 10 * i + 25);
                ctx.SaveGState();
                // Clips intersect, so the green fill shows only where this strip meets the
                // ellipse.
                ctx.ClipToRect({60, 0, 40, 150});
                ctx.SetRGBFillColor(0, 0.5, 0, 1);
                ctx.FillRect({0, 0, 200, 150});
                // The first restore drops the strip and the second the ellipse. The next clip
                // would otherwise be cut by them.
                ctx.RestoreGState();
                ctx.RestoreGState();
                ctx.SaveGState();
                ctx.AddRect({150, 10, 40, 130});
                ctx.AddRect({160, 40, 20, 40});
                // The inner rectangle lies inside the outer one, so by the even-odd rule it is a
                // hole that the red fill must leave empty.
                ctx.EOClip();
                ctx.SetRGBFillColor(0.8, 0, 0, 1);
                ctx.FillRect({0, 0, 200, 150});
                ctx.RestoreGState();
                // Runs the full width of the page, so a clip still in force would show as a gap.
                Line(ctx, 0, 145, 200, 145);
            }},
        {"transformed strokes",
            [](GraphicsContext& ctx) {
                ctx.SaveGState();
                ctx.TranslateCTM(100, 75);
                ctx.RotateCTM(0.4);
                ctx.ScaleCTM(2, 2);
                // The scale applies to the pen as well: the line is 4 points wide on the page, and
                // the dashes are 12 on and 6 off.
                ctx.SetLineWidth(2);
                const double dash[] = {6, 3};
                ctx.SetLineDash(0, dash, 2);
                ctx.AddRect({-40, -25, 80, 50});
                ctx.StrokePath();
                ctx.RestoreGState();
                // Not alike in both directions: the pen is wider across than along.
                ctx.SaveGState();
                ctx.TranslateCTM(20, 20);
                // Under this scale a pen of width 3 is 12 points wide across the page and 3 down
                // it, so the outline's thickness changes around the ellipse. No single line width
                // in page points could give that.
                ctx.ScaleCTM(4, 1);
                ctx.SetLineWidth(3);
                ctx.AddEllipseInRect({0, 0, 20, 40});
                ctx.StrokePath();
                ctx.RestoreGState();
                // Turned back to y up.
                ctx.SaveGState();
                ctx.TranslateCTM(120, 140);
                // The negative scale undoes the flip made by OnPage, and enlarges by half.
                ctx.ScaleCTM(1.5, -1.5);
                ctx.SetLineWidth(2);
                ctx.SetLineCap(LineCap::Round);
                Line(ctx, 0, 0, 40, 30);
                ctx.MoveToPoint(0, 10);
                ctx.AddCurveToPoint(10, 60, 30, -20, 45, 40);
                ctx.StrokePath();
                ctx.RestoreGState();
            }},
        {"runs of segments stroked again",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(1.5);
                Segments(ctx, RandomSegments(300, 3));
                // Changing the colour and the cap ends the first run. The second begins with a
                // stroke of its own, which carries the new state.
                ctx.SetRGBStrokeColor(0.7, 0, 0, 1);
                ctx.SetLineCap(LineCap::Square);
                Segments(ctx, RandomSegments(100, 4));
            }},
    };
    return cases;
}

TEST(PdfContentGraphicsContext, PagesRenderAsTheFullWritersDo)
{
    // Comparing pages needs the renderer, so without it the test is skipped and not failed.
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "QtPdf is not available";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Starts as the wrong answer, so the check passes only if DirectPage has set it.
        bool full = true;
        const QByteArray direct = DirectPage(c.draw, &full);
        EXPECT_FALSE(full);
        const QImage expected = Render(FullWriterPage(c.draw));
        const QImage actual = Render(direct);
        // Sizes must match before Compare, which reads the second image at the first one's
        // coordinates.
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_EQ(expected.size(), QSize(400, 300));
        const Difference d = Compare(expected, actual);
        // Two blank pages would agree perfectly; asking for ink makes sure the drawing arrived.
        EXPECT_GT(d.inked, 2000);
        // Edges antialiased a little differently, no more.
        EXPECT_LE(d.differing, 40) << "of " << d.inked << " inked pixels";
    }
}

// Lines enough for the content to go out in several streams.
TEST(PdfContentGraphicsContext, LargePagesSplitTheirContentAndStayTheSame)
{
    const std::vector<GPoint> ends = RandomSegments(40000, 11);
    const Drawing draw = [&](GraphicsContext& ctx) {
        ctx.SetLineWidth(0.5);
        Segments(ctx, ends);
    };
    const QByteArray first = DirectPage(draw);
    // The same drawing must give the same bytes, so nothing written may vary from one run to the
    // next, such as a time or a random identifier.
    EXPECT_EQ(first, DirectPage(draw));
    static const QRegularExpression contents(QStringLiteral("/Contents \\[([^\\]]*)\\]"));
    // The list holds references such as "4 0 R 5 0 R". Cutting at each " R" leaves one piece for
    // each stream, and the pieces are only counted.
    const QStringList streams = contents.match(QString::fromLatin1(first))
                                    .captured(1)
                                    .split(QStringLiteral(" R"), Qt::SkipEmptyParts);
    EXPECT_GE(streams.size(), 2);

    // Every cross-reference entry points at its object.
    const qsizetype xref = first.lastIndexOf("\nxref\n") + 1;
    // A search that finds nothing gives -1, which the added 1 turns into 0, so this also catches a
    // missing table.
    ASSERT_GT(xref, 0);
    // Row 0 is the word xref, row 1 the first object number and the count, and row 2 the free
    // entry 0. The entry of object i is therefore row 2 + i.
    const QList<QByteArray> rows = first.mid(xref).split('\n');
    const int objects = rows[1].split(' ')[1].toInt();
    // The five take in the free entry 0, so there are four objects besides the content streams.
    EXPECT_EQ(objects, 5 + streams.size());
    for (int i = 1; i < objects; ++i) {
        // The first ten digits of an entry are the byte offset of its object, counted from the
        // start of the file.
        const qsizetype at = rows[2 + i].left(10).toLongLong();
        EXPECT_TRUE(first.mid(at).startsWith(QByteArray::number(i) + " 0 obj\n")) << i;
    }
    // The 10 is the length of the word and its newline; the number after them must be the offset
    // of the table itself.
    const qsizetype startxref = first.lastIndexOf("startxref\n") + 10;
    EXPECT_EQ(first.mid(startxref).split('\n')[0].toLongLong(), xref);

    // A plain return, not a skip: the checks on the file's structure have already run and count
    // without a renderer.
    if (!PdfPreviewRenderer::isAvailable())
        return;
    const Difference d = Compare(Render(FullWriterPage(draw)), Render(first));
    EXPECT_GT(d.inked, 40000);
    EXPECT_LE(d.differing, 40);
}

TEST(PdfContentGraphicsContext, AnEmptyPageIsABlankPageOfWholePoints)
{
    // The size rounds to 101 by 50 whole points, and the origin is dropped: the page's box starts
    // at 0 0.
    const GRect box {0.3, -4, 100.6, 50.4};
    PdfContentGraphicsContext pdf(box);
    const QByteArray bytes = pdf.Finish();
    ASSERT_TRUE(bytes.startsWith("%PDF-1.4\n"));
    EXPECT_TRUE(bytes.endsWith("%%EOF\n"));
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 101 50]"));
    EXPECT_TRUE(pdf.Finish().isEmpty()); // finished once
    if (!PdfPreviewRenderer::isAvailable())
        return;
    // 101 pixels for 101 points is one pixel a point, so the height must come out as 50.
    const QImage page = PdfPreviewRenderer::renderFirstPage(bytes, 101);
    ASSERT_EQ(page.size(), QSize(101, 50));
    QByteArray full;
    QBuffer buffer(&full);
    auto writer = PdfGraphicsContext::Create(&buffer, box);
    writer->BeginPage();
    writer->Close();
    // Exact equality is possible here because a blank page has no antialiased edges.
    EXPECT_EQ(page, PdfPreviewRenderer::renderFirstPage(full, 101));
}

// What only the full writer shows leaves the page to it, however much was written before.
TEST(PdfContentGraphicsContext, WhatItCannotShowNeedsTheFullWriter)
{
    // Paints one corner of a 2 by 2 cell. The pattern cases hold it by reference, so they must not
    // outlive this test, unlike the shared list in Cases.
    const auto tile = [](void*, GraphicsContext& c) {
        c.SetRGBFillColor(1, 0, 0, 1);
        c.FillRect({0, 0, 1, 1});
    };
    const std::vector<Case> cases = {
        {"image",
            [](GraphicsContext& ctx) {
                QImage pixels(4, 4, QImage::Format_ARGB32_Premultiplied);
                pixels.fill(Qt::magenta);
                ctx.DrawImage({10, 10, 16, 16}, Image(pixels));
            }},
        {"shading",
            [](GraphicsContext& ctx) {
                ctx.DrawShading(Shading::CreateAxial(
                    ColorSpace::CreateDeviceRGB(), {0, 0}, {50, 50},
                    [](double t, double* c) {
                        c[0] = t;
                        c[1] = c[2] = 0;
                        c[3] = 1;
                    },
                    false, false));
            }},
        {"glyph run",
            [](GraphicsContext& ctx) {
                GlyphRun run;
                run.font = QRawFont::fromFont(QFont());
                for (quint32 g : run.font.glyphIndexesForString(QStringLiteral("Ab")))
                    run.glyphs.push_back(g);
                // Positions go with glyphs by index, one for each of the two letters.
                run.positions = {{10, 20}, {20, 20}};
                ctx.DrawGlyphRun(run);
            }},
        {"fill pattern",
            [&](GraphicsContext& ctx) {
                ctx.SetFillPattern(Pattern::Create(nullptr, {0, 0, 2, 2}, {}, 2, 2,
                                       PatternTiling::ConstantSpacing, tile, nullptr),
                    nullptr);
                ctx.FillRect({0, 0, 50, 50});
            }},
        {"stroke pattern",
            [&](GraphicsContext& ctx) {
                ctx.SetStrokePattern(Pattern::Create(nullptr, {0, 0, 2, 2}, {}, 2, 2,
                                         PatternTiling::ConstantSpacing, tile, nullptr),
                    nullptr);
                Line(ctx, 0, 0, 50, 50);
            }},
        {"blend mode",
            [](GraphicsContext& ctx) {
                ctx.SetBlendMode(BlendMode::Multiply);
                ctx.FillRect({0, 0, 50, 50});
            }},
        {"stroke of no width",
            [](GraphicsContext& ctx) {
                ctx.SetLineWidth(0);
                Line(ctx, 0, 0, 50, 50);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts false, so only DirectPage can make it true.
        bool full = false;
        const QByteArray bytes = DirectPage(
            [&](GraphicsContext& ctx) {
                // Ordinary content goes first, which the context could write by itself. The page
                // must still come out empty, so what was already written is thrown away too.
                ctx.SetLineWidth(2);
                Segments(ctx, RandomSegments(10, 5));
                c.draw(ctx);
                // Nothing more is written, and runs of segments are not taken up again.
                Line(ctx, 0, 0, 10, 10);
                // The line just before is a lone segment and would normally allow a repeat, so the
                // refusal comes from the drawing that needed the full writer.
                EXPECT_FALSE(ctx.CanStrokeSegmentAgain());
            },
            &full);
        EXPECT_TRUE(full);
        // No bytes at all, so a page lacking part of its drawing cannot be taken for a finished
        // one.
        EXPECT_TRUE(bytes.isEmpty());
    }
}

// A segment is stroked again only while nothing has changed since the last stroke, which was
// a lone segment.
TEST(PdfContentGraphicsContext, SegmentsAreStrokedAgainOnlyAfterALoneSegment)
{
    PdfContentGraphicsContext pdf(kBox);
    pdf.ScaleCTM(1, -1); // y down, as pages are drawn
    const GPoint ends[2] = {{1, 1}, {5, 5}};
    // Nothing has been stroked yet, so there is no stroke to repeat.
    EXPECT_FALSE(pdf.CanStrokeSegmentAgain());
    Line(pdf, 0, 0, 10, 10);
    const uint64_t since = pdf.ChangeCount();
    EXPECT_TRUE(pdf.CanStrokeSegmentAgain());
    // A count from before the last stroke is refused, even though that stroke could be repeated.
    EXPECT_FALSE(pdf.StrokeSegmentAgain(since - 1, ends[0], ends[1]));
    EXPECT_TRUE(pdf.StrokeSegmentAgain(since, ends[0], ends[1]));
    const GPoint infinite[2] = {{1, 1}, {std::numeric_limits<double>::infinity(), 5}};
    // A point that is not finite is not taken, so the run stops at none.
    EXPECT_EQ(pdf.StrokeSegmentsAgain(since, infinite, 1), 0);
    // Setting the pen moves the change count on, which makes the count read earlier stale.
    pdf.SetLineWidth(3);
    EXPECT_EQ(pdf.StrokeSegmentsAgain(since, ends, 1), 0);
    // A fresh lone segment, so that the next refusal can come only from the path begun after it.
    Line(pdf, 0, 0, 10, 10);
    pdf.MoveToPoint(0, 0); // a path under way
    EXPECT_EQ(pdf.StrokeSegmentsAgain(pdf.ChangeCount(), ends, 1), 0);
    // Drops the point left from the path under way, so that the next stroke is of the rectangle
    // alone.
    pdf.BeginPath();
    pdf.AddRect({0, 0, 5, 5});
    pdf.StrokePath();
    EXPECT_FALSE(pdf.CanStrokeSegmentAgain());
    pdf.MoveToPoint(0, 0);
    pdf.AddLineToPoint(9, 9);
    // The path is a lone segment, but it is filled as well as stroked, and that is not a stroke to
    // repeat.
    pdf.DrawPath(PathDrawingMode::FillStroke);
    EXPECT_FALSE(pdf.CanStrokeSegmentAgain());
}

} // namespace
