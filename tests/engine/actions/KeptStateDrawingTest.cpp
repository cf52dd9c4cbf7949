// A drawing of mixed pens, fills, a group and a scaled layer comes out the same whether the
// contexts keep what they gave the painter or give it everything again for every call.
#include "tests/support/ImageDifference.h"

#include "engine/actions/LayerActions.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/imaging/HelperThread.h"
#include "engine/imaging/ImageIS.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/ShapeHelpers.h"

#include "platform/graphics/BitmapGraphicsContext.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

PenModel Pen(float r, float g, float b, float width, float opacity = 1)
{
    PenModel pen(1, 0, 0.0f, opacity);
    pen.fRed = r;
    pen.fGreen = g;
    pen.fBlue = b;
    pen.SetWidth(width);
    pen.fAlignment = 2;
    return pen;
}

PenModel Dashed(PenModel pen)
{
    DashStyle dash;
    dash.seg[0] = 2;
    dash.seg[1] = 6;
    dash.seg[2] = 3;
    pen.SetDash(dash);
    return pen;
}

class KeptStateDrawing : public ::testing::Test {
protected:
    KeptStateDrawing()
    {
        fPlan = fDoc.AddNewLayer("Plan", false);
        fDoc.SetActiveLayer(fPlan);
        // Lines of several pens, dashes, opacities, caps and end marks.
        AddLine(fPlan, {10, 10}, {10, 150}, Pen(0, 0, 0, 1));
        AddLine(fPlan, {14, 10}, {40, 150}, Pen(0, 0, 0, 1));
        AddLine(fPlan, {20, 10}, {20, 150}, Pen(1, 0, 0, 3));
        AddLine(fPlan, {26, 10}, {26, 150}, Pen(0, 0, 0, 1));
        AddLine(fPlan, {32, 10}, {60, 150}, Dashed(Pen(0, 0, 1, 2)));
        AddLine(fPlan, {38, 10}, {38, 150}, Pen(0, 0, 1, 2));
        AddLine(fPlan, {44, 10}, {70, 140}, Pen(0, 0.5f, 0, 6, 0.5f), 2);
        AddLine(fPlan, {50, 10}, {50, 150}, Pen(0, 0.5f, 0, 6), 3);
        AddLine(fPlan, {56, 10}, {56, 150}, Dashed(Pen(0, 0, 0, 1, 0.6f)));
        PenModel arrow = Pen(0.5f, 0, 0.5f, 2);
        arrow.SetEndCaps(0, 2);
        AddLine(fPlan, {62, 20}, {62, 140}, arrow);
        // Fills, one half transparent over the lines.
        AddRect(fPlan, CoordRect(10, 70, 40, 110), Pen(0, 0, 0, 2), FillModel(1, 0, 0.5f, 1));
        AddRect(fPlan, CoordRect(30, 90, 70, 130), Pen(1, 0, 0, 1),
            FillModel(1, 0, RGBAColor {0, 0, 1, 1}), 0.5f);
        // A group of a filled box and two lines.
        CQLShape* a = AddLine(fPlan, {80, 80}, {110, 150}, Pen(0, 0, 0, 2));
        CQLShape* b = AddLine(fPlan, {110, 80}, {80, 150}, Dashed(Pen(0, 0, 0, 2)));
        CQLShape* c = AddRect(fPlan, CoordRect(85, 100, 105, 130), Pen(0, 0, 0, 1),
            FillModel(1, 0, RGBAColor {1, 1, 0, 1}));
        auto* group = new CQLGroupShape();
        fPlan->AddShape(group, a, Layer::kAddBehind, true);
        for (CQLShape* member : {a, b, c})
            group->AddShape(member);
        group->RecalcExtents();
        // A layer at half scale: its shapes are drawn through a scaled transform.
        Layer* half = fDoc.AddNewLayer("Half", false);
        half->SetScale(LongRatio {1, 2});
        half->fUnitRatio = LongRatio {1, 2};
        AddLine(half, {20, 180}, {200, 300}, Pen(0, 0, 0, 1));
        AddLine(half, {20, 300}, {200, 180}, Dashed(Pen(1, 0, 0, 3)));
        AddRect(half, CoordRect(120, 200, 200, 280), Pen(0, 0, 1, 2),
            FillModel(1, 0, RGBAColor {0, 1, 0, 1}));
        AddLine(half, {130, 190}, {190, 290}, Pen(0, 0, 0, 4, 0.4f), 2);
    }
    ~KeptStateDrawing() override { fDoc.Close(); }

    CQLShape* AddLine(Layer* layer, CoordPoint a, CoordPoint b, const PenModel& pen, int style = 0)
    {
        auto* line = new CQLLineShape(&a, &b, &pen, 0);
        if (style)
            line->SetPenStyle(style);
        layer->AddShape(line, layer->GetLastShape(), Layer::kAddInFront, true);
        return line;
    }

    CQLShape* AddRect(Layer* layer, const CoordRect& r, const PenModel& pen, FillModel fill,
        float fillOpacity = 1)
    {
        auto* rect = new CQLRectangle(10);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(r, i));
        rect->SetPenModel(pen);
        fill.fOpacity = fillOpacity;
        rect->SetFillModel(fill);
        layer->AddShape(rect, layer->GetLastShape(), Layer::kAddInFront, true);
        rect->SetExtents(r);
        return rect;
    }

    // The drawing as an image export draws it, y down from the top left; on screen, as the
    // view does, snapped and zoomed.
    void Draw(GraphicsContext& ctx)
    {
        if (fOnScreen) {
            ZoomedTransformedScaledQuartzIS is(ctx, 1.5f, 1.5f);
            Draw(ctx, is);
            return;
        }
        ImageIS is(ctx, GRect {0, 0, kWidth, kHeight}, 1);
        is.SetOption(true);
        Draw(ctx, is);
    }

    void Draw(GraphicsContext& ctx, IS& is)
    {
        ctx.TranslateCTM(0, kHeight);
        ctx.ScaleCTM(1, -1);
        RedrawParams params;
        params.fUpdateRect = fUpdate;
        params.fDocUpdateRect = params.fUpdateRect;
        RedrawAction redraw(nullptr, &params, &is, true);
        redraw.fObjectFlagMask |= fFlagMask;
        redraw.fObjectFlagRequired |= fFlagMask;
        EXPECT_TRUE(
            ApplyActionToLayers(fDoc.GetFirstLayer(), Layer::kVisibleFlag, &redraw, &fDoc, true));
    }

    QImage OnBitmap(bool caching)
    {
        auto bitmap = BitmapGraphicsContext::Create(nullptr, kWidth, kHeight, 8, 0,
            ColorSpace::CreateDeviceRGB(),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
        if (!bitmap)
            return {};
        bitmap->SetStateCaching(caching);
        bitmap->SetRGBFillColor(1, 1, 1, 1);
        bitmap->FillRect({0, 0, kWidth, kHeight});
        Draw(*bitmap);
        fDraws = bitmap->DrawCount();
        return bitmap->GetQImage().copy();
    }

    // Through a picture, whose engine keeps its own pen and brush as the PDF one does.
    QImage ThroughPicture(bool caching)
    {
        QPicture picture;
        {
            QPainter painter(&picture);
            QtGraphicsContext ctx(painter, {kWidth, kHeight}, false);
            ctx.SetStateCaching(caching);
            Draw(ctx);
        }
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        return image;
    }

    CDocument fDoc;
    Layer* fPlan = nullptr;
    bool fOnScreen = false;
    CoordRect fUpdate = CoordRect(0, 0, 1000, 1000);
    // Flags a shape must carry to be drawn.
    uint16_t fFlagMask = 0;
    uint64_t fDraws = 0;
};

int Count(const QImage& image, const std::function<bool(QRgb)>& which)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += which(image.pixel(x, y));
    return n;
}

int InkedPixels(const QImage& image)
{
    return Count(image, [](QRgb p) { return p != qRgb(255, 255, 255); });
}

int PixelsOf(const QImage& image, QRgb colour)
{
    return Count(image, [colour](QRgb p) { return p == colour; });
}

// Rectangles between whole pixels go to the raster engine's rectangle fill when the state is
// kept, and their edges may round a few steps apart from a path's.
constexpr int kRectangleEdgeSteps = 4;

TEST_F(KeptStateDrawing, SamePixelsWithAndWithoutKeptState)
{
    const QImage kept = OnBitmap(true);
    ASSERT_FALSE(kept.isNull());
    EXPECT_LE(MostDifference(kept, OnBitmap(false)), kRectangleEdgeSteps);
    // The group's yellow box and the half layer's green one were drawn too.
    EXPECT_GT(InkedPixels(kept), kWidth * kHeight / 10);
    EXPECT_GT(PixelsOf(kept, qRgb(255, 255, 0)), 20);
    EXPECT_GT(PixelsOf(kept, qRgb(0, 255, 0)), 20);

    const QImage replayed = ThroughPicture(true);
    EXPECT_EQ(replayed, ThroughPicture(false));
    EXPECT_GT(InkedPixels(replayed), kWidth * kHeight / 10);
}

// Runs of short lines of one pen, some shorter than a pixel, of butt, round and square caps,
// broken by other pens, by end marks, by a group and by a layer of another scale (a run ends
// each layer, in the pen that starts the next): the lines after the first of a run are
// stroked again with its state, and the pixels stay those of drawing each in full.
TEST_F(KeptStateDrawing, RunsOfOnePenDrawTheSamePixels)
{
    for (Layer* layer = fDoc.GetFirstLayer(); layer; layer = layer->GetNext())
        Layer::Clear(layer, true, true);
    Layer* third = fDoc.AddNewLayer("Third", false);
    third->SetScale(LongRatio {1, 3});
    third->fUnitRatio = LongRatio {1, 3};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(0, 100), step(-3, 3);
    const PenModel pens[] = {Pen(0, 0, 0, 1), Pen(0, 0, 0, 1), Pen(1, 0, 0, 2),
        Pen(0, 0, 1, 0.5f, 0.5f), Dashed(Pen(0, 0, 0, 1))};
    PenModel marked = Pen(0, 0.5f, 0, 1);
    marked.SetEndCaps(2, 0);
    for (Layer* layer = fDoc.GetFirstLayer(); layer; layer = layer->GetNext()) {
        for (int run = 0; run < 11; ++run) {
            const PenModel& pen = run % 6 == 5 ? marked : pens[run % 5];
            const int capStyle = run % 3 == 1 ? 2 + run % 2 : 0;
            for (int i = 0; i < 15; ++i) {
                const CoordPoint a(place(random), place(random));
                const float d = i % 4 == 0 ? 0.2f : 1;
                const CoordPoint b(a.v + d * step(random), a.h + d * step(random));
                AddLine(layer, a, b, pen, capStyle);
            }
            if (run == 7) {
                CQLShape* x = AddLine(layer, {40, 40}, {60, 60}, pens[0]);
                CQLShape* y = AddLine(layer, {60, 40}, {40, 60}, pens[0]);
                auto* group = new CQLGroupShape();
                layer->AddShape(group, x, Layer::kAddBehind, true);
                group->AddShape(x);
                group->AddShape(y);
                group->RecalcExtents();
            }
        }
    }
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "on screen" : "exported");
        fOnScreen = screen;
        const QImage kept = OnBitmap(true);
        const uint64_t keptDraws = fDraws;
        ASSERT_FALSE(kept.isNull());
        EXPECT_LE(MostDifference(kept, OnBitmap(false)), kRectangleEdgeSteps);
        EXPECT_GT(InkedPixels(kept), 500);
        // Close to half the lines were stroked again rather than drawn in full.
        EXPECT_LT(keptDraws * 3, fDraws * 2);
        EXPECT_EQ(ThroughPicture(true), ThroughPicture(false));
    }
}

// Whatever happens to the context or the imaging system between two lines of one pen counts
// for the second as it does when each is drawn in full: transforms and the clip show, the
// pen's own settings are set again, and a path left open is dropped by the second line's.
TEST_F(KeptStateDrawing, AChangeBetweenTwoLinesOfOnePenIsNotLost)
{
    const PenModel pen = Pen(0, 0, 0, 2);
    CQLShape* first = AddLine(fPlan, {10, 10}, {10, 100}, pen);
    CQLShape* second = AddLine(fPlan, {20, 10}, {20, 100}, pen);
    struct Change {
        const char* name;
        bool shows;
        std::function<void(GraphicsContext&, TransformedScaledQuartzIS&)> apply;
    };
    const Change changes[] = {
        {"transform", true, [](GraphicsContext& c, TransformedScaledQuartzIS&) { c.TranslateCTM(7, 3); }},
        {"clip", true, [](GraphicsContext& c, TransformedScaledQuartzIS&) { c.ClipToRect({0, 0, 60, 40}); }},
        {"the imaging system's transform", true,
            [](GraphicsContext&, TransformedScaledQuartzIS& is) {
                is.SetTransform(AffineTransform::Translation(5, 9), 1);
            }},
        {"alpha", false, [](GraphicsContext& c, TransformedScaledQuartzIS&) { c.SetAlpha(0.3); }},
        {"stroke colour", false, [](GraphicsContext& c, TransformedScaledQuartzIS&) { c.SetRGBStrokeColor(1, 0, 0, 1); }},
        {"width", false, [](GraphicsContext& c, TransformedScaledQuartzIS&) { c.SetLineWidth(5); }},
        {"a path left open", false,
            [](GraphicsContext& c, TransformedScaledQuartzIS&) {
                c.MoveToPoint(50, 50);
                c.AddLineToPoint(90, 60);
            }},
    };
    const auto draw = [&](bool caching, const auto& change) {
        auto bitmap = BitmapGraphicsContext::Create(nullptr, kWidth, kHeight, 8, 0,
            ColorSpace::CreateDeviceRGB(),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
        bitmap->SetStateCaching(caching);
        bitmap->SetRGBFillColor(1, 1, 1, 1);
        bitmap->FillRect({0, 0, kWidth, kHeight});
        ZoomedTransformedScaledQuartzIS is(*bitmap, 1, 1);
        RedrawParams params;
        first->Redraw(&is, nullptr, &params);
        change(*bitmap, is);
        second->Redraw(&is, nullptr, &params);
        bitmap->StrokePath(); // the open path, if any
        return bitmap->GetQImage().copy();
    };
    const auto nothing = [](GraphicsContext&, TransformedScaledQuartzIS&) { };
    const QImage unchanged = draw(true, nothing);
    EXPECT_EQ(unchanged, draw(false, nothing));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QImage kept = draw(true, change.apply);
        EXPECT_EQ(kept, draw(false, change.apply));
        EXPECT_EQ(kept != unchanged, change.shows);
    }
}

// Lines stroked again are held and drawn together: more than are held at once, then a shape
// drawn over some of them, then more lines, come out in their order, and pixels read in the
// middle of the drawing already show the lines before.
TEST_F(KeptStateDrawing, LinesStrokedAgainKeepTheirOrder)
{
    for (Layer* layer = fDoc.GetFirstLayer(); layer; layer = layer->GetNext())
        Layer::Clear(layer, true, true);
    const PenModel pen = Pen(0, 0, 1, 1);
    for (int i = 0; i < 150; ++i)
        AddLine(fPlan, {float(5 + i % 75), 5}, {float(5 + i % 75), 150}, pen);
    AddRect(fPlan, CoordRect(20, 20, 100, 100), Pen(0, 0, 0, 1),
        FillModel(1, 0, RGBAColor {1, 0, 0, 1}));
    for (int i = 0; i < 3; ++i)
        AddLine(fPlan, {10, float(40 + 16 * i)}, {150, float(40 + 16 * i)}, pen);
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "on screen" : "exported");
        fOnScreen = screen;
        const QImage kept = OnBitmap(true);
        EXPECT_LE(MostDifference(kept, OnBitmap(false)), kRectangleEdgeSteps);
        // The red box covers the first lines, and the last ones cross it.
        EXPECT_GT(PixelsOf(kept, qRgb(255, 0, 0)), 150);
        EXPECT_GT(PixelsOf(kept, qRgb(0, 0, 255)), 200);
    }

    auto bitmap = BitmapGraphicsContext::Create(nullptr, kWidth, kHeight, 8, 0,
        ColorSpace::CreateDeviceRGB(),
        MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
    ASSERT_TRUE(bitmap);
    ZoomedTransformedScaledQuartzIS is(*bitmap, 1, 1);
    RedrawParams params;
    int lines = 0;
    for (CQLShape* shape = fPlan->GetFirstShape(); shape && lines < 3;
         shape = shape->fNext, ++lines)
        shape->Redraw(&is, nullptr, &params);
    EXPECT_GT(PixelsOf(bitmap->GetQImage(), qRgb(0, 0, 255)), 3 * 50);
}

} // namespace

// A run of lines of one pen goes on past the shapes the walk leaves out: lines outside the
// update rectangle, shapes without the flags the action asks for and members of a group; a
// rectangle ends it, and a selected line is measured as the walk measures it. The walk over
// the list and the one over the shapes collected for the rectangle draw the same as drawing
// each line in full.
TEST_F(KeptStateDrawing, RunsPassByWhatTheWalkLeavesOut)
{
    for (Layer* layer = fDoc.GetFirstLayer(); layer; layer = layer->GetNext())
        Layer::Clear(layer, true, true);
    constexpr uint16_t kAsked = 0x4000;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(0, 150), step(-12, 12);
    const PenModel pen = Pen(0, 0, 0, 1);
    for (int i = 0; i < 400; ++i) {
        const CoordPoint a(place(random), place(random));
        const CoordPoint b(a.v + step(random), a.h + step(random));
        CQLShape* line = AddLine(fPlan, a, b, i % 50 == 49 ? Pen(1, 0, 0, 2) : pen);
        if (i % 9 != 4)
            line->fFlags |= kAsked;
        if (i % 31 == 7)
            line->SetSelected(true);
        if (i % 97 == 50) {
            AddRect(fPlan, CoordRect(a.v, a.h, a.v + 9, a.h + 9), pen,
                FillModel(1, 0, RGBAColor {0, 0.5f, 1, 1}))
                ->fFlags
                |= kAsked;
        }
        if (i % 83 == 20) {
            CQLShape* x = AddLine(fPlan, a, {a.v + 20, a.h + 5}, pen);
            CQLShape* y = AddLine(fPlan, {a.v + 20, a.h}, {a.v, a.h + 5}, pen);
            auto* group = new CQLGroupShape();
            fPlan->AddShape(group, x, Layer::kAddBehind, true);
            group->AddShape(x);
            group->AddShape(y);
            group->RecalcExtents();
            group->fFlags |= kAsked;
        }
    }
    fFlagMask = kAsked;
    fUpdate = CoordRect(20, 30, 90, 120);
    for (bool indexed : {false, true}) {
        Layer::UseSpatialIndexes(indexed);
        for (bool screen : {false, true}) {
            SCOPED_TRACE(std::string(indexed ? "indexed, " : "listed, ")
                + (screen ? "on screen" : "exported"));
            fOnScreen = screen;
            // Asked twice, a layer builds its index.
            const QImage kept = OnBitmap(true);
            const uint64_t keptDraws = fDraws;
            const QImage whole = OnBitmap(false);
            ASSERT_FALSE(whole.isNull());
            EXPECT_GT(InkedPixels(whole), 150);
            EXPECT_EQ(kept, whole);
            EXPECT_LT(keptDraws * 4, fDraws);
            EXPECT_EQ(OnBitmap(true), whole);
        }
    }
    Layer::UseSpatialIndexes(true);
}

// A run long enough to be found and mapped on the helper thread while the lines before it are
// drawn, over the shapes collected for the update rectangle: ended by a line of another pen,
// and passing selected lines and lines outside the rectangle. The pixels are those of drawing
// each line in full.
TEST_F(KeptStateDrawing, LongRunsFoundOnTheHelperDrawTheSamePixels)
{
    for (Layer* layer = fDoc.GetFirstLayer(); layer; layer = layer->GetNext())
        Layer::Clear(layer, true, true);
    std::mt19937 random(13);
    std::uniform_real_distribution<float> place(0, 150), step(-20, 20);
    for (int i = 0; i < 6000; ++i) {
        const CoordPoint a(place(random), place(random));
        const CoordPoint b(a.v + step(random), a.h + step(random));
        CQLShape* line = AddLine(fPlan, a, b, i == 4000 ? Pen(1, 0, 0, 2) : Pen(0, 0, 0.5f, 0.2f));
        if (i % 600 == 11)
            line->SetSelected(true);
    }
    fUpdate = CoordRect(15, 10, 110, 140);
    HelperThread* helper = HelperThread::Shared();
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "on screen" : "exported");
        fOnScreen = screen;
        // Asked twice, a layer builds its index.
        OnBitmap(true);
        const uint64_t jobs = helper ? helper->JobsRun() : 0;
        const QImage kept = OnBitmap(true);
        if (helper) {
            EXPECT_GT(helper->JobsRun(), jobs);
        }
        const QImage whole = OnBitmap(false);
        ASSERT_FALSE(whole.isNull());
        EXPECT_GT(InkedPixels(whole), 1000);
        EXPECT_EQ(kept, whole);
        EXPECT_EQ(ThroughPicture(true), ThroughPicture(false));
    }
}

// A long run handed to the imaging system as it is, found and mapped on the helper or all on
// the drawing thread: the same pixels, and a segment the stroke cannot take (an end not
// finite) is given back to the source with every one after it.
TEST_F(KeptStateDrawing, ALongRunGivesBackWhatTheStrokeCannotTake)
{
    struct Source final : LineSource {
        std::vector<GPoint> ends;
        std::size_t next = 0; // lines handed over
        bool tells = true;
        int NextLines(GPoint* out, int count) override
        {
            const std::size_t n = std::min(std::size_t(count), ends.size() / 2 - next);
            std::copy_n(ends.begin() + std::ptrdiff_t(2 * next), 2 * n, out);
            next += n;
            return int(n);
        }
        void PutBack(int count) override { next -= std::size_t(count); }
        std::size_t Ahead() const override { return tells ? ends.size() / 2 - next : 0; }
    };
    constexpr std::size_t kLines = 5000, kNotFinite = 3000;
    std::mt19937 random(21);
    std::uniform_real_distribution<double> place(0, 150), step(-15, 15);
    std::vector<GPoint> ends;
    for (std::size_t i = 0; i < kLines; ++i) {
        const GPoint a {place(random), place(random)};
        const GPoint b = i == kNotFinite ? GPoint {std::nan(""), a.y}
                                         : GPoint {a.x + step(random), a.y + step(random)};
        ends.push_back(a);
        ends.push_back(b);
    }
    auto* first = static_cast<CQLLineShape*>(AddLine(fPlan, {5, 5}, {5, 100}, Pen(0, 0, 0, 1)));
    const LineStroke stroke {
        &first->fPenModel, first->GetPenStyle(), GlobalsOf(first->GetSurfaceManager()), false};
    const auto draw = [&](bool tells, std::size_t& given) {
        auto bitmap = BitmapGraphicsContext::Create(nullptr, kWidth, kHeight, 8, 0,
            ColorSpace::CreateDeviceRGB(),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
        bitmap->SetRGBFillColor(1, 1, 1, 1);
        bitmap->FillRect({0, 0, kWidth, kHeight});
        ZoomedTransformedScaledQuartzIS is(*bitmap, 1, 1);
        RedrawParams params;
        first->Redraw(&is, nullptr, &params);
        Source source;
        source.ends = ends;
        source.tells = tells;
        is.StrokeLinesAgain(stroke, source);
        given = source.next;
        return bitmap->GetQImage().copy();
    };
    HelperThread* helper = HelperThread::Shared();
    const uint64_t jobs = helper ? helper->JobsRun() : 0;
    std::size_t givenHere = 0, givenHelped = 0;
    const QImage here = draw(false, givenHere);
    EXPECT_EQ(helper ? helper->JobsRun() : 0, jobs);
    const QImage helped = draw(true, givenHelped);
    if (helper) {
        EXPECT_EQ(helper->JobsRun(), jobs + 1);
    }
    EXPECT_EQ(givenHere, kNotFinite);
    EXPECT_EQ(givenHelped, kNotFinite);
    EXPECT_GT(InkedPixels(here), kWidth * kHeight / 4);
    EXPECT_EQ(here, helped);
}
