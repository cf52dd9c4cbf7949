// Pixels where pixels are the point: the y-up origin, upright images, the fill rules, dashes
// in user units, clipping, patterns, shadings and blend modes.
#include <gtest/gtest.h>

#include "platform/graphics/BitmapGraphicsContext.h"

#include <numbers>

namespace {

std::unique_ptr<BitmapGraphicsContext> MakeRGB(int w, int h)
{
    // Null data and zero bytes per row leave the allocation and the row length to the context.
    // Create() returns null for a layout it cannot make, hence the check before drawing.
    auto ctx = BitmapGraphicsContext::Create(nullptr, std::size_t(w), std::size_t(h), 8, 0,
        ColorSpace::CreateDeviceRGB(),
        MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
    if (ctx) {
        // White paper lets IsWhite() stand for "not painted". White also remains the fill colour
        // afterwards, so a test must set its own before it fills.
        ctx->SetRGBFillColor(1, 1, 1, 1);
        ctx->FillRect({0, 0, double(w), double(h)});
    }
    return ctx;
}

// The pixel in column x, row y counted from the bottom.
QColor At(const BitmapGraphicsContext& ctx, int x, int yFromBottom)
{
    // QImage counts rows from the top: in a bitmap 100 high, y = 10 is image row 89.
    return ctx.GetQImage().pixelColor(x, int(ctx.GetHeight()) - 1 - yFromBottom);
}

// The margin of 20 levels absorbs rounding. Mid greys are neither black nor white, so a
// half-covered edge pixel fails both checks.
bool IsBlack(const QColor& c)
{
    return c.red() < 20 && c.green() < 20 && c.blue() < 20;
}

bool IsWhite(const QColor& c)
{
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}

} // namespace

TEST(BitmapGraphicsContext, FilledRectLightsRowsCountedFromTheBottom)
{
    auto ctx = MakeRGB(100, 100);
    ASSERT_TRUE(ctx);
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->AddRect({10, 10, 20, 20});
    ctx->FillPath();
    EXPECT_TRUE(IsBlack(At(*ctx, 10, 10)));
    EXPECT_TRUE(IsBlack(At(*ctx, 29, 29)));
    // The far edges are exclusive: 10 + 20 covers pixels 10 to 29. The two checks after this one
    // probe just outside the left and bottom edges.
    EXPECT_TRUE(IsWhite(At(*ctx, 30, 30)));
    EXPECT_TRUE(IsWhite(At(*ctx, 9, 15)));
    EXPECT_TRUE(IsWhite(At(*ctx, 15, 9)));
    // In memory the first row is the top: the rect sits at rows 70 to 89.
    EXPECT_TRUE(IsBlack(ctx->GetQImage().pixelColor(15, 70)));
    EXPECT_TRUE(IsWhite(ctx->GetQImage().pixelColor(15, 69)));
    EXPECT_TRUE(IsWhite(ctx->GetQImage().pixelColor(15, 90)));
}

TEST(BitmapGraphicsContext, ImagesAreDrawnUpright)
{
    // A 2 × 2 image: red on top, blue below.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixelColor(0, 0, Qt::red);
    source.setPixelColor(1, 0, Qt::red);
    source.setPixelColor(0, 1, Qt::blue);
    source.setPixelColor(1, 1, Qt::blue);
    const Image image(source, false);

    auto ctx = MakeRGB(40, 40);
    ctx->DrawImage({10, 10, 20, 20}, image);
    // Each source pixel grows to 10 by 10, so red covers y 20 to 29 and blue y 10 to 19. The check
    // at y = 31 lies just above the image.
    EXPECT_EQ(At(*ctx, 15, 25), QColor(Qt::red));
    EXPECT_EQ(At(*ctx, 15, 12), QColor(Qt::blue));
    EXPECT_TRUE(IsWhite(At(*ctx, 15, 31)));

    // Under a flip (a y-down user space) the image comes out upside down: drawing code that
    // works y-down flips back itself.
    auto flipped = MakeRGB(40, 40);
    // Maps y to 40 - y, which sends the rect from 10 to 30 onto itself. The image therefore stays
    // in place and only its rows swap.
    flipped->ConcatCTM({1, 0, 0, -1, 0, 40});
    flipped->DrawImage({10, 10, 20, 20}, image);
    EXPECT_EQ(At(*flipped, 15, 25), QColor(Qt::blue));
}

TEST(BitmapGraphicsContext, EvenOddFillOfNestedSquaresLeavesTheHole)
{
    auto ctx = MakeRGB(100, 100);
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->AddRect({10, 10, 80, 80});
    ctx->AddRect({30, 30, 40, 40});
    // A point in the inner square lies inside two outlines, an even count, so it stays unpainted.
    // The winding rule used by FillPath() below counts two turns in the same direction, which is
    // not zero, and fills it.
    ctx->EOFillPath();
    EXPECT_TRUE(IsBlack(At(*ctx, 20, 50)));
    EXPECT_TRUE(IsWhite(At(*ctx, 50, 50)));

    ctx->AddRect({10, 10, 80, 80});
    ctx->AddRect({30, 30, 40, 40});
    ctx->FillPath();
    EXPECT_TRUE(IsBlack(At(*ctx, 50, 50)));
}

TEST(BitmapGraphicsContext, DashLengthsAreUserUnits)
{
    // A dash of (4, 2) at a scale of 2: 8 pixels on, 4 off, along row 10.
    auto ctx = MakeRGB(100, 20);
    // Hard edges make each pixel either black or white, so the row can be compared as a string of
    // marks.
    ctx->SetShouldAntialias(false);
    ctx->ScaleCTM(2, 2);
    ctx->SetLineWidth(2);
    const double dash[] = {4, 2};
    ctx->SetLineDash(0, dash, 2);
    ctx->MoveToPoint(0, 5);
    ctx->AddLineToPoint(48, 5);
    ctx->StrokePath();
    std::string row;
    for (int x = 0; x < 36; ++x)
        row += IsBlack(At(*ctx, x, 10)) ? '#' : '.';
    EXPECT_EQ(row, "########....########....########....");
}

TEST(BitmapGraphicsContext, WidthIsTakenAtStrokeTime)
{
    // Added under a scale of 4, stroked after the restore: one unit wide, not four.
    auto ctx = MakeRGB(100, 100);
    ctx->SetShouldAntialias(false);
    ctx->SetLineWidth(2);
    ctx->SaveGState();
    ctx->ScaleCTM(4, 4);
    // Points pass through the transform as they are added: these end up at (0, 50) and (100, 50).
    // The path is not part of the saved state, so it survives the restore, while the width is
    // applied under the transform in force at the stroke.
    ctx->MoveToPoint(0, 12.5);
    ctx->AddLineToPoint(25, 12.5);
    ctx->RestoreGState();
    ctx->StrokePath();
    int dark = 0;
    // Twenty rows around y = 50 leave room to notice a wrong width: the scale of 4 would have
    // given 8 dark rows, not 2.
    for (int y = 40; y < 60; ++y)
        dark += IsBlack(At(*ctx, 50, y));
    EXPECT_EQ(dark, 2);
}

TEST(BitmapGraphicsContext, ClippedFillStaysInTheClip)
{
    auto ctx = MakeRGB(100, 100);
    ctx->SaveGState();
    ctx->AddEllipseInRect({20, 20, 60, 60});
    ctx->Clip();
    // A new clip narrows the one in force and never widens it. The circle has its centre at (50,
    // 50) and radius 30, so (70, 50) is inside it and is kept white by this rect alone.
    ctx->ClipToRect({0, 0, 50, 100}); // the left half of the circle
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->FillRect({0, 0, 100, 100});
    // The restore brings back the fill colour as well, here the white left by MakeRGB(), which is
    // why black is set again below.
    ctx->RestoreGState();
    EXPECT_TRUE(IsBlack(At(*ctx, 30, 50)));
    EXPECT_TRUE(IsWhite(At(*ctx, 70, 50))); // outside the rect
    EXPECT_TRUE(IsWhite(At(*ctx, 21, 21))); // outside the circle
    EXPECT_TRUE(IsWhite(At(*ctx, 5, 5)));

    // After the restore the clip is gone.
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->FillRect({90, 90, 10, 10});
    EXPECT_TRUE(IsBlack(At(*ctx, 95, 95)));
}

TEST(BitmapGraphicsContext, NestedClipsComeBackOnRestore)
{
    auto ctx = MakeRGB(100, 100);
    ctx->ClipToRect({0, 0, 50, 100});
    ctx->SaveGState();
    ctx->ClipToRect({0, 0, 100, 50});
    ctx->RestoreGState();
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->FillRect({0, 0, 100, 100});
    // This pixel is outside the inner clip and inside the outer one, so black shows that the inner
    // clip was undone. The next is the reverse case, and white there shows that the outer clip
    // still holds.
    EXPECT_TRUE(IsBlack(At(*ctx, 25, 75)));
    EXPECT_TRUE(IsWhite(At(*ctx, 75, 25)));
}

TEST(BitmapGraphicsContext, GreyBitmapKeepsItsRowBytes)
{
    // An odd width with bytes per row equal to it, as the raster area measurement makes.
    auto ctx = BitmapGraphicsContext::Create(nullptr, 13, 7, 8, 13, ColorSpace::CreateDeviceGray(),
        MakeBitmapInfo(ImageAlphaInfo::None));
    ASSERT_TRUE(ctx);
    // A QImage that allocates its own rows pads them to a multiple of 4, which would give 16 here.
    // The context has to keep the 13 it was asked for.
    EXPECT_EQ(ctx->GetBytesPerRow(), 13u);
    EXPECT_EQ(ctx->GetBitsPerPixel(), 8u);
    ctx->SetShouldAntialias(false);
    ctx->SetRGBFillColor(1, 1, 1, 1);
    ctx->FillRect({0, 0, 13, 7});
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->FillRect({2, 1, 5, 3});
    const auto* bytes = static_cast<const uint8_t*>(ctx->GetData());
    // Rows without padding mean that all 91 bytes are pixels and one flat loop can count them. The
    // rect of 5 by 3 gives 15 black ones.
    int black = 0;
    for (int i = 0; i < 13 * 7; ++i)
        black += bytes[i] == 0;
    EXPECT_EQ(black, 15);
    // Row 1 from the bottom is memory row 5.
    EXPECT_EQ(bytes[5 * 13 + 2], 0);
    EXPECT_EQ(bytes[5 * 13 + 1], 255);

    const Image image = ctx->CreateImage();
    EXPECT_EQ(image.GetBytesPerRow(), 13u);
    EXPECT_EQ(image.GetColorSpace().GetModel(), ColorSpace::Model::Monochrome);
    EXPECT_EQ(image.CopyData(), QByteArray(reinterpret_cast<const char*>(bytes), 13 * 7));
    // The image is a copy: later drawing leaves it alone.
    ctx->FillRect({0, 0, 13, 7});
    // The pointer still looks into the context's live memory, which the last fill turned black
    // throughout, while the image keeps the earlier pixels.
    EXPECT_NE(image.CopyData(), QByteArray(reinterpret_cast<const char*>(bytes), 13 * 7));
}

TEST(BitmapGraphicsContext, LayoutsItCanAndCannotMake)
{
    const ColorSpace rgb = ColorSpace::CreateDeviceRGB();
    struct Case {
        BitmapInfo info;
        std::size_t bpc;
        ColorSpace space;
        bool made;
    };
    const Case cases[] = {
        {MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast), 8, rgb, true},
        {MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast), 8, rgb, true},
        {MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little), 8, rgb,
            true},
        {MakeBitmapInfo(ImageAlphaInfo::NoneSkipFirst, kBitmapByteOrder32Little), 8, rgb, true},
        {MakeBitmapInfo(ImageAlphaInfo::Last), 8, rgb, false}, // not premultiplied
        {MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast), 16, rgb, false},
        {MakeBitmapInfo(ImageAlphaInfo::None), 8, ColorSpace::CreateDeviceGray(), true},
        {MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast), 8, ColorSpace::CreateDeviceGray(),
            false},
        {MakeBitmapInfo(ImageAlphaInfo::None), 8, ColorSpace(), false},
    };
    for (const Case& c : cases) {
        auto ctx = BitmapGraphicsContext::Create(nullptr, 4, 4, c.bpc, 0, c.space, c.info);
        // A refused layout yields a null pointer, so the caller has to test the result before
        // drawing.
        EXPECT_EQ(bool(ctx), c.made) << c.info << " " << c.bpc;
    }
    // Sizes can be refused as well: a width of zero, a width of 40000, and rows of 15 bytes where
    // four pixels of 4 bytes need 16.
    EXPECT_FALSE(BitmapGraphicsContext::Create(
        nullptr, 0, 4, 8, 0, rgb, MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast)));
    EXPECT_FALSE(BitmapGraphicsContext::Create(
        nullptr, 40000, 4, 8, 0, rgb, MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast)));
    EXPECT_FALSE(BitmapGraphicsContext::Create(
        nullptr, 4, 4, 8, 15, rgb, MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast)));

    // Bytes in memory follow the named order: red first for premultiplied-last.
    auto ctx = BitmapGraphicsContext::Create(
        nullptr, 1, 1, 8, 0, rgb, MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast));
    ctx->SetRGBFillColor(1, 0, 0, 1);
    ctx->FillRect({0, 0, 1, 1});
    const auto* px = static_cast<const uint8_t*>(ctx->GetData());
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
}

TEST(BitmapGraphicsContext, CallersBufferIsDrawnInto)
{
    // Declared before the context, so it is destroyed after it: the context draws straight into
    // this memory and must not outlive it.
    std::vector<uint8_t> buffer(4 * 4 * 4, 0);
    auto ctx = BitmapGraphicsContext::Create(buffer.data(), 4, 4, 8, 16,
        ColorSpace::CreateDeviceRGB(), MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast));
    ASSERT_TRUE(ctx);
    ctx->SetRGBFillColor(0, 0, 1, 1);
    ctx->FillRect({0, 0, 4, 4});
    // Byte 2 is the blue of the first pixel in memory and byte 63 the alpha of the last, so the
    // fill reached both ends of the 64 bytes.
    EXPECT_EQ(buffer[2], 255);
    EXPECT_EQ(buffer[63], 255);
}

namespace {

// The state behind a test pattern, handed over as its info pointer and freed by ReleaseTile(). The
// released flag lives in the test, outside the record, so that it can still be read once the
// record is deleted.
struct TileRecord {
    Image image;
    int draws = 0;
    bool* released = nullptr;
};

// Paints one cell at the image's own size, one unit to a pixel, and counts the call so that a test
// can tell whether the cell was reused.
void DrawTile(void* info, GraphicsContext& ctx)
{
    auto* record = static_cast<TileRecord*>(info);
    ++record->draws;
    ctx.DrawImage(
        {0, 0, double(record->image.GetWidth()), double(record->image.GetHeight())}, record->image);
}

// Deletes the record, so a test may look at it only while something still holds the pattern.
void ReleaseTile(void* info)
{
    auto* record = static_cast<TileRecord*>(info);
    *record->released = true;
    delete record;
}

// A 2 × 2 checker: black at the top left and bottom right.
Image Checker()
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixelColor(0, 0, Qt::black);
    tile.setPixelColor(1, 1, Qt::black);
    return Image(tile, false);
}

} // namespace

TEST(BitmapGraphicsContext, PatternFillTilesWithThePhase)
{
    bool released = false;
    {
        // A raw pointer, because the pattern takes the record over and frees it through
        // ReleaseTile(). The inner block ends the life of both the pattern and the context that
        // uses it before the flag is checked.
        auto* record = new TileRecord {Checker(), 0, &released};
        Pattern pattern = Pattern::Create(
            record, {0, 0, 2, 2}, {}, 2, 2, PatternTiling::ConstantSpacing, DrawTile, ReleaseTile);
        auto ctx = MakeRGB(8, 8);
        ctx->SetShouldAntialias(false);
        const double one = 1;
        ctx->SetFillColorSpace(ColorSpace::CreatePattern());
        ctx->SetFillPattern(pattern, &one);
        ctx->FillRect({0, 0, 8, 8});
        // Rows from the bottom: the tile's top row (black, white) lands on odd rows.
        EXPECT_TRUE(IsBlack(At(*ctx, 0, 1)));
        EXPECT_TRUE(IsWhite(At(*ctx, 1, 1)));
        EXPECT_TRUE(IsWhite(At(*ctx, 0, 0)));
        EXPECT_TRUE(IsBlack(At(*ctx, 1, 0)));

        // A phase of one unit shifts the tiles by a pixel.
        ctx->SetPatternPhase({1, 0});
        ctx->FillRect({0, 0, 8, 8});
        EXPECT_TRUE(IsWhite(At(*ctx, 0, 1)));
        EXPECT_TRUE(IsBlack(At(*ctx, 1, 1)));

        // The pattern stays in its own space whatever the transform at fill time, and the
        // cell was drawn once.
        ctx->SetPatternPhase({0, 0});
        ctx->ScaleCTM(3, 3);
        // If the tiles were scaled as well, both pixels checked below would fall in the white
        // lower left square of the tile, now 3 by 3 pixels. Black there shows that the tiles kept
        // their size.
        ctx->FillRect({0, 0, 8, 8});
        EXPECT_TRUE(IsBlack(At(*ctx, 0, 1)));
        EXPECT_TRUE(IsBlack(At(*ctx, 1, 0)));
        // Three fills, one call: the drawn cell is kept and reused across changes of phase and
        // transform.
        EXPECT_EQ(record->draws, 1);
        EXPECT_FALSE(released);
    }
    EXPECT_TRUE(released);
}

TEST(BitmapGraphicsContext, PatternStroke)
{
    bool released = false;
    auto* record = new TileRecord {Checker(), 0, &released};
    Pattern pattern = Pattern::Create(
        record, {0, 0, 2, 2}, {}, 2, 2, PatternTiling::ConstantSpacing, DrawTile, ReleaseTile);
    auto ctx = MakeRGB(20, 20);
    ctx->SetShouldAntialias(false);
    // Unlike the fill test, this sets no pattern colour space first and passes no components.
    ctx->SetStrokePattern(pattern, nullptr);
    ctx->SetLineWidth(4);
    ctx->MoveToPoint(0, 10);
    ctx->AddLineToPoint(20, 10);
    ctx->StrokePath();
    // The stroke is 4 wide around y = 10 and covers rows 8 to 11. Row 9 alternates black and white
    // across its 20 pixels, which gives 10.
    int black = 0;
    for (int x = 0; x < 20; ++x)
        black += IsBlack(At(*ctx, x, 9));
    EXPECT_EQ(black, 10);
    EXPECT_TRUE(IsWhite(At(*ctx, 5, 15)));
}

namespace {

// Maps the position along a shading to red, green, blue and alpha, each from 0 to 1. Halfway it
// gives (0.5, 0, 0.5, 1).
Shading::Function RedToBlue()
{
    return [](double t, double* out) {
        out[0] = 1 - t;
        out[1] = 0;
        out[2] = t;
        out[3] = 1;
    };
}

} // namespace

TEST(BitmapGraphicsContext, AxialShadingExtendsAndStaysInTheClip)
{
    auto ctx = MakeRGB(100, 10);
    // The ramp runs from x = 20 to 80, and the two flags extend its end colours beyond those
    // points. The pixel at x = 50 has its centre at 50.5, or 0.508 of the way, hence the tolerance
    // of 4 around 127.
    const Shading shading = Shading::CreateAxial(
        ColorSpace::CreateDeviceRGB(), {20, 0}, {80, 0}, RedToBlue(), true, true);
    ctx->SaveGState();
    ctx->ClipToRect({0, 0, 90, 10});
    ctx->DrawShading(shading);
    ctx->RestoreGState();
    EXPECT_EQ(At(*ctx, 5, 5), QColor(255, 0, 0));
    EXPECT_EQ(At(*ctx, 85, 5), QColor(0, 0, 255));
    const QColor mid = At(*ctx, 50, 5);
    EXPECT_NEAR(mid.red(), 127, 4);
    EXPECT_NEAR(mid.blue(), 127, 4);
    // The extension alone would paint this pixel blue; the clip at x = 90 keeps it white.
    EXPECT_TRUE(IsWhite(At(*ctx, 95, 5)));

    // Without extension the ends stay unpainted.
    auto bare = MakeRGB(100, 10);
    bare->DrawShading(Shading::CreateAxial(
        ColorSpace::CreateDeviceRGB(), {20, 0}, {80, 0}, RedToBlue(), false, false));
    EXPECT_TRUE(IsWhite(At(*bare, 5, 5)));
    EXPECT_TRUE(IsWhite(At(*bare, 90, 5)));
    EXPECT_NEAR(At(*bare, 50, 5).red(), 127, 4);
}

TEST(BitmapGraphicsContext, RadialShadingFromOuterCircleToCentre)
{
    // As gradients are painted: position 0 at the outer circle, 1 at the centre.
    auto ctx = MakeRGB(100, 100);
    ctx->DrawShading(Shading::CreateRadial(
        ColorSpace::CreateDeviceRGB(), {50, 50}, 40, {50, 50}, 0, RedToBlue(), true, true));
    const QColor centre = At(*ctx, 50, 50);
    // The pixel's centre lies about 0.7 from the middle of a radius of 40, so the position is
    // about 0.98 and the blue about 250, not quite 255.
    EXPECT_GT(centre.blue(), 240);
    EXPECT_LT(centre.red(), 15);
    const QColor half = At(*ctx, 70, 50);
    EXPECT_NEAR(half.red(), 127, 8);
    EXPECT_EQ(At(*ctx, 98, 50), QColor(255, 0, 0)); // extended beyond the outer circle
    EXPECT_EQ(At(*ctx, 2, 2), QColor(255, 0, 0));

    // The other way round, and without extension past the outer circle.
    auto grow = MakeRGB(100, 100);
    grow->DrawShading(Shading::CreateRadial(
        ColorSpace::CreateDeviceRGB(), {50, 50}, 0, {50, 50}, 40, RedToBlue(), true, false));
    // The radius now grows from 0 to 40, so red is in the middle. The pixel at x = 98 is 48 away,
    // beyond the unextended outer circle, and stays white.
    EXPECT_GT(At(*grow, 50, 50).red(), 240);
    EXPECT_NEAR(At(*grow, 70, 50).blue(), 127, 8);
    EXPECT_TRUE(IsWhite(At(*grow, 98, 50)));
}

TEST(BitmapGraphicsContext, BlendModes)
{
    struct Case {
        BlendMode mode;
        QColor expected;
    };
    // Grey (0.5) painted with each mode over yellow (1, 1, 0).
    const Case cases[] = {
        {BlendMode::Normal, QColor(128, 128, 128)},
        {BlendMode::Multiply, QColor(128, 128, 0)},
        {BlendMode::Exclusion, QColor(127, 127, 128)},
        {BlendMode::Copy, QColor(128, 128, 128)},
        {BlendMode::Clear, QColor(0, 0, 0, 0)},
        {BlendMode::SourceAtop, QColor(128, 128, 128)},
    };
    // Multiply gives 0.5 * 1 and 0.5 * 0, hence no blue. Exclusion is s + d - 2sd: in bytes 128 +
    // 255 - 256 = 127 over the full channels, and 128 over the empty one. Clear removes the alpha
    // too, so alpha is compared as well as colour.
    for (const Case& c : cases) {
        auto ctx = MakeRGB(4, 4);
        ctx->SetRGBFillColor(1, 1, 0, 1);
        ctx->FillRect({0, 0, 4, 4});
        ctx->SetBlendMode(c.mode);
        ctx->SetRGBFillColor(0.5, 0.5, 0.5, 1);
        ctx->FillRect({0, 0, 4, 4});
        const QColor got = At(*ctx, 2, 2);
        EXPECT_NEAR(got.red(), c.expected.red(), 2) << int(c.mode);
        EXPECT_NEAR(got.green(), c.expected.green(), 2) << int(c.mode);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << int(c.mode);
        EXPECT_EQ(got.alpha(), c.expected.alpha()) << int(c.mode);
    }

    // Source-atop paints nothing where the bitmap is transparent; copy replaces alpha too.
    auto clear = BitmapGraphicsContext::Create(nullptr, 4, 4, 8, 0, ColorSpace::CreateDeviceRGB(),
        MakeBitmapInfo(ImageAlphaInfo::PremultipliedLast));
    // This bitmap skips MakeRGB() and its white fill, so it starts out transparent. Source-atop
    // keeps the alpha that is already there, which is 0.
    clear->SetBlendMode(BlendMode::SourceAtop);
    clear->SetRGBFillColor(1, 0, 0, 1);
    clear->FillRect({0, 0, 4, 4});
    EXPECT_EQ(At(*clear, 1, 1).alpha(), 0);
    clear->SetBlendMode(BlendMode::Copy);
    clear->SetRGBFillColor(1, 0, 0, 0.5);
    clear->FillRect({0, 0, 4, 4});
    EXPECT_NEAR(At(*clear, 1, 1).alpha(), 128, 1);
}

TEST(BitmapGraphicsContext, AlphaAndAntialiasing)
{
    auto ctx = MakeRGB(10, 10);
    // The context's alpha multiplies that of the colour, so opaque black goes down as half black
    // over white, about 128.
    ctx->SetAlpha(0.5);
    ctx->SetRGBFillColor(0, 0, 0, 1);
    ctx->FillRect({0, 0, 5, 10});
    EXPECT_NEAR(At(*ctx, 2, 2).red(), 128, 2);

    // A half-pixel edge is grey with antialiasing and hard without.
    auto soft = MakeRGB(10, 10);
    soft->SetRGBFillColor(0, 0, 0, 1);
    // The edge at 4.5 covers half of pixel column 4, so that column comes out about halfway
    // between black and white.
    soft->FillRect({0, 0, 4.5, 10});
    EXPECT_NEAR(At(*soft, 4, 5).red(), 128, 3);
    auto hard = MakeRGB(10, 10);
    hard->SetAllowsAntialiasing(false);
    hard->SetRGBFillColor(0, 0, 0, 1);
    hard->FillRect({0, 0, 4.5, 10});
    // Whether a half-covered pixel is painted depends on rounding, so both results are accepted;
    // only a grey in between would be wrong.
    const int r = At(*hard, 4, 5).red();
    EXPECT_TRUE(r == 0 || r == 255);
}
