/*
 * Turns pen and fill models into drawing calls and checks those calls as text. The fixture
 * installs its own shape lookup and grey pattern, and each test passes a LoggingIS to the set-up
 * functions, then compares the whole log or searches it for entries. Fake patterns write into the
 * same log, so one list shows the order of state changes, pattern set-up and painting. The lookup
 * reads a namespace-level pointer, which is why SetUp and TearDown have to bracket each test. The
 * last test instead runs the image pattern callbacks against a recording graphics context.
 */
#include "engine/imaging/PenSetup.h"

#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Logs the calls the pen set-up makes.
class LoggingIS : public IS {
public:
    // One entry per call, in call order: the call's name, then its arguments separated by spaces.
    std::vector<std::string> log;
    bool screen = true;
    // Kept apart from screen because the set-up asks both questions; tests switch them off
    // separately to reach the different width and dash rules.
    bool likeScreen = true;
    float zoom = 1;
    float transformFactor = 1;
    double outputFactor = 1;

    float GetZoom() override { return zoom; }
    bool IsScreen() override { return screen; }
    bool DrawsLikeScreen() override { return likeScreen; }
    float GetTransformFactor() override { return transformFactor; }
    double GetOutputFactor() override { return outputFactor; }

    void SaveState() override { Add("SaveState"); }
    void RestoreState() override { Add("RestoreState"); }
    void SetAlpha(float a) override { Add("SetAlpha", a); }
    void SetLineCap(int c) override { Add("SetLineCap", c); }
    void SetLineJoin(int j) override { Add("SetLineJoin", j); }
    void SetLineWidth(float w) override { Add("SetLineWidth", w); }
    void SetShouldAntialias(bool b) override { Add("SetShouldAntialias", b); }
    // Formatted by hand because the lengths come as a pointer and a count. A count of zero reads
    // nothing from the pointer and logs "SetLineDash 0 [] 0", the entry that stands for a solid
    // line.
    void SetLineDash(const double* lengths, int count, float phase) override
    {
        std::ostringstream s;
        s << "SetLineDash " << count << " [";
        for (int i = 0; i < count; ++i)
            s << (i ? " " : "") << lengths[i];
        s << "] " << phase;
        log.push_back(s.str());
    }
    void SetStrokeColor(float r, float g, float b, float a) override
    {
        Add("SetStrokeColor", r, g, b, a);
    }
    void SetFillColor(float r, float g, float b, float a) override
    {
        Add("SetFillColor", r, g, b, a);
    }
    void StrokePath() override { Add("StrokePath"); }
    void FillPath() override { Add("FillPath"); }
    void EOFillPath() override { Add("EOFillPath"); }
    void DrawPath(int mode) override { Add("DrawPath", mode); }

    // Streams each argument after a space with default formatting, so whole floats lose their
    // decimals and bools become 0 or 1: a colour of 0.5f, 0, 0, 1 gives "SetStrokeColor 0.5 0 0
    // 1". Expected strings must follow that form exactly.
    template <class... Args> void Add(const char* name, Args... args)
    {
        std::ostringstream s;
        s << name;
        ((s << ' ' << args), ...);
        log.push_back(s.str());
    }

    // Matches the whole entry, arguments included; use Count when only the call's name matters.
    bool Has(const std::string& entry) const
    {
        for (const std::string& e : log) {
            if (e == entry)
                return true;
        }
        return false;
    }
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // each match adds 1. Count("SetLineDash") finds such calls whatever their arguments.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& e : log)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

class FakeGlobals : public CGlobalsManager {
public:
    // Holds bare pointers, so the patterns belong to the tests. Models refer to entries by
    // position counted from 1, and 0 refers to none.
    TDynamicArray<CGenericPattern*> patterns;
    double unitConversion = 1;
    bool zoomLineWeights = false;
    bool hideLineStyles = false;
    float zoom = 1;
    float scale = 1;

    float GetZoom() override { return zoom; }
    float GetScale() override { return scale; }
    TDynamicArray<CGenericPattern*>* GetPatternList() override { return &patterns; }
    double GetUnitConversion(int) override { return unitConversion; }
    bool GetZoomLineWeights() override { return zoomLineWeights; }
    bool GetHideLineStyles() override { return hideLineStyles; }
};

class FakePattern : public CGenericPattern {
public:
    explicit FakePattern(const char* name, uint32_t id = kPixelPatternID)
        : fName(name)
        , fID(id)
    {
    }
    uint32_t GetID() const override { return fID; }
    // The cast holds because the imaging systems in these tests that draw patterns are all
    // LoggingIS objects. Shape and transform are logged only as present or absent, so "grey 0 0 1
    // 0 0 0" reads as phase (0, 0), stroking, not even-odd, no shape, no transform.
    void DrawFillPattern(IS* is, const CQVector& phase, bool stroke, bool evenOdd,
        const CQLShape* shape, const CQTransform* transform) override
    {
        static_cast<LoggingIS*>(is)->Add("DrawFillPattern", fName, phase.x, phase.y, stroke,
            evenOdd, shape != nullptr, transform != nullptr);
    }

private:
    const char* fName;
    uint32_t fID;
};

// Shapes stand for themselves here: the lookup answers the globals the test points it at.
FakeGlobals* gShapeGlobals = nullptr;
// Ignores its argument, so any shape pointer resolves to the globals of the running test.
CSurfaceManager* LookUpShapeGlobals(const CQLShape*)
{
    return gShapeGlobals;
}
// No object lives at this address. It may be passed on and tested for null, as the fakes here do,
// but never dereferenced.
CQLShape* const kShape = reinterpret_cast<CQLShape*>(0x10);

// Holds the fakes and a visible colour pen of width 2 and alpha 0.75, which tests copy before
// changing a field.
class PenSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookup and the grey pattern are process-wide settings, so the old values are kept
        // for TearDown to put back.
        previousLookup = SetShapeSurfaceManagerLookup(&LookUpShapeGlobals);
        gShapeGlobals = &globals;
        previousGrey = GetGreyModePattern();
        SetGreyModePattern(&grey);
        // The order of these two calls fixes the references used below: 1 is the pixel pattern, 2
        // the gradient.
        globals.patterns.Append(&pixels);
        globals.patterns.Append(&gradient);
        pen = PenModel(1, 2, 0.0f, 0.75f);
        pen.SetWidth(2);
        pen.fRed = 0.5f;
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would reach the grey pattern and globals
        // of a destroyed fixture.
        SetShapeSurfaceManagerLookup(previousLookup);
        SetGreyModePattern(previousGrey);
        gShapeGlobals = nullptr;
    }

    ShapeSurfaceManagerLookup previousLookup = nullptr;
    CGenericPattern* previousGrey = nullptr;

    LoggingIS is;
    FakeGlobals globals;
    FakePattern grey {"grey"};
    FakePattern pixels {"pixels"};
    FakePattern gradient {"gradient", kGradientPatternID};
    PenModel pen;
};

// Widths are cut to whole units and kept between 1 and 32767: 0.4 becomes 1 and 2.6 becomes 2. The
// zoom counts only when line weights follow it, and is applied before the cut: 2.6 * 2 = 5.2 gives
// 5.
TEST_F(PenSetup, DevicePenWidth)
{
    PenModel p;
    p.SetWidth(0.4f);
    EXPECT_EQ(GetDevicePenWidth(&p, &globals, &globals), 1);
    p.SetWidth(2.6f);
    EXPECT_EQ(GetDevicePenWidth(&p, &globals, &globals), 2);
    globals.zoomLineWeights = true;
    globals.zoom = 2;
    EXPECT_EQ(GetDevicePenWidth(&p, &globals, &globals), 5);
    p.SetWidth(1e9f);
    EXPECT_EQ(GetDevicePenWidth(&p, &globals, &globals), 32767);
}

// The scale is ignored until line weights are zoomed. Then 3 * 2.5 = 7.5 is rounded to 8, not cut
// to 7 as a pen width would be.
TEST_F(PenSetup, ScaleLengthForSurface)
{
    globals.scale = 2.5f;
    EXPECT_EQ(ScaleLengthForSurface(3, &globals, &globals), 3);
    globals.zoomLineWeights = true;
    EXPECT_EQ(ScaleLengthForSurface(3, &globals, &globals), 8);
}

// Comparing the whole log pins the order as well as the values: the state has to be set before
// StrokePath uses it. Transparency travels through SetAlpha, so the colour itself is sent with
// alpha 1.
TEST_F(PenSetup, ColourPenStrokesInOrder)
{
    ApplyPenModel(&is, &pen, 0, &globals, false, false);
    const std::vector<std::string> expected = {"SetAlpha 0.75", "SetLineCap 0", "SetLineWidth 2",
        "SetLineJoin 0", "SetLineDash 0 [] 0", "SetStrokeColor 0.5 0 0 1", "StrokePath"};
    EXPECT_EQ(is.log, expected);
}

// Style 2 shows how the flags interact: solid gives cap 1 and join 1, dashes turn both to 0, and
// the square flag changes the cap to 2 but leaves the join at 1.
TEST_F(PenSetup, CapsAndJoinsByStyle)
{
    struct Case {
        int style;
        bool dashed;
        bool square;
        int cap;
        int join;
    };
    const Case cases[] = {
        {1, false, false, 0, 2},
        {1, true, false, 0, 2},
        {2, true, false, 0, 0},
        {2, false, false, 1, 1},
        {3, false, false, 2, 0},
        {0, false, false, 0, 0},
        {2, false, true, 2, 1},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, since Has would otherwise accept an entry left by an earlier
        // one.
        LoggingIS out;
        PenModel p = pen;
        if (c.dashed) {
            // The first element is the number of lengths; the lengths follow it.
            p.fDash.seg[0] = 2;
            p.fDash.seg[1] = 4;
            p.fDash.seg[2] = 2;
        }
        ApplyPenModel(&out, &p, c.style, &globals, false, c.square);
        EXPECT_TRUE(out.Has("SetLineCap " + std::to_string(c.cap))) << c.style;
        EXPECT_TRUE(out.Has("SetLineJoin " + std::to_string(c.join))) << c.style;
    }
}

// The pen is 2 wide throughout. On screen the unit conversion applies, 2 * 1.5 = 3, and the zoom
// joins in only with zoomed line weights, giving 6. Pen mode 1 uses zoom and transform factor
// instead, 2 * 2 * 0.25 = 1, and print output uses the zoom alone, 2 * 2 = 4.
TEST_F(PenSetup, WidthFollowsZoomUnitsAndPenMode)
{
    globals.unitConversion = 1.5;
    is.zoom = 2;
    ApplyPenModel(&is, &pen, 0, &globals, false, false);
    EXPECT_TRUE(is.Has("SetLineWidth 3")); // screen: units

    globals.zoomLineWeights = true;
    LoggingIS zoomed;
    zoomed.zoom = 2;
    ApplyPenModel(&zoomed, &pen, 0, &globals, false, false);
    EXPECT_TRUE(zoomed.Has("SetLineWidth 6"));

    LoggingIS viewport;
    viewport.zoom = 2;
    viewport.transformFactor = 0.25f;
    viewport.SetPenMode(1);
    ApplyPenModel(&viewport, &pen, 0, &globals, false, false);
    EXPECT_TRUE(viewport.Has("SetLineWidth 1"));

    LoggingIS print;
    print.screen = print.likeScreen = false;
    print.zoom = 2;
    ApplyPenModel(&print, &pen, 0, &globals, false, false);
    EXPECT_TRUE(print.Has("SetLineWidth 4"));

    // Filling and stroking in one step: the pen mode wins over the kind of output.
    LoggingIS path;
    path.likeScreen = false;
    path.zoom = 2;
    path.transformFactor = 0.5f;
    path.SetPenMode(1);
    ApplyPenModelToPath(&path, nullptr, &pen, 0, kShape);
    EXPECT_TRUE(path.Has("SetLineWidth 2"));
}

// At most 11 lengths are passed on, so a count of 14 is cut, and each length is multiplied by the
// zoom. Off screen the output factor scales them: 1, 2, 3 become 0.5, 1, 1.5. A single length
// counts as solid and sends an empty dash, whereas hidden line styles send no dash call at all.
TEST_F(PenSetup, Dashes)
{
    PenModel p = pen;
    p.fDash.seg[0] = 14;
    for (int i = 1; i <= 14; ++i)
        p.fDash.seg[i] = uint8_t(i);
    is.zoom = 2;
    ApplyPenModel(&is, &p, 0, &globals, false, false);
    EXPECT_TRUE(is.Has("SetLineDash 11 [2 4 6 8 10 12 14 16 18 20 22] 0"));

    LoggingIS print;
    print.screen = false;
    print.outputFactor = 0.5;
    p.fDash.seg[0] = 3;
    ApplyPenModel(&print, &p, 0, &globals, false, false);
    EXPECT_TRUE(print.Has("SetLineDash 3 [0.5 1 1.5] 0"));

    LoggingIS single;
    p.fDash.seg[0] = 1;
    ApplyPenModel(&single, &p, 0, &globals, false, false);
    EXPECT_TRUE(single.Has("SetLineDash 0 [] 0"));

    LoggingIS hidden;
    globals.hideLineStyles = true;
    p.fDash.seg[0] = 3;
    ApplyPenModel(&hidden, &p, 0, &globals, false, false);
    EXPECT_EQ(hidden.Count("SetLineDash"), 0);
}

// Fill type 0 normally ends the set-up before anything is logged. Outline mode still draws such a
// pen, as a one-unit grey line without antialiasing, and the exact log shows that alpha, cap, join
// and dash are skipped.
TEST_F(PenSetup, InvisiblePenDrawsOnlyInOutlineMode)
{
    PenModel p = pen;
    p.fFillType = 0;
    ApplyPenModel(&is, &p, 0, &globals, false, false);
    EXPECT_TRUE(is.log.empty());

    ApplyPenModel(&is, &p, 0, &globals, true, false);
    const std::vector<std::string> expected = {
        "SetLineWidth 1", "SetShouldAntialias 0", "DrawFillPattern grey 0 0 1 0 0 0", "StrokePath"};
    EXPECT_EQ(is.log, expected);
}

TEST_F(PenSetup, OutlineModeStrokesEveryPenGrey)
{
    ApplyPenModel(&is, &pen, 0, &globals, true, false);
    EXPECT_EQ(is.Count("SetStrokeColor"), 0);
    EXPECT_TRUE(is.Has("DrawFillPattern grey 0 0 1 0 0 0"));
    EXPECT_EQ(is.log.back(), "StrokePath");
    // Counted from the end, where the outline steps stand: width, antialiasing, grey pattern,
    // stroke. The width must come this late to replace one set earlier for the pen.
    EXPECT_EQ(is.log[is.log.size() - 4], "SetLineWidth 1");
}

// Fill type 2 looks its pattern up by fFillIndex and installs it with the stroke flag set. Index 0
// finds no pattern, and then the path is not stroked either.
TEST_F(PenSetup, PatternPens)
{
    PenModel p = pen;
    p.fFillType = 2;
    p.fFillIndex = 2;
    ApplyPenModel(&is, &p, 0, &globals, false, false);
    EXPECT_TRUE(is.Has("DrawFillPattern gradient 0 0 1 0 0 0"));
    EXPECT_EQ(is.log.back(), "StrokePath");

    LoggingIS none;
    p.fFillIndex = 0;
    ApplyPenModel(&none, &p, 0, &globals, false, false);
    EXPECT_EQ(none.Count("StrokePath"), 0);

    LoggingIS other;
    p.fFillType = 5; // neither a colour nor a pattern: the current stroke colour
    ApplyPenModel(&other, &p, 0, &globals, false, false);
    EXPECT_EQ(other.log.back(), "StrokePath");
    EXPECT_EQ(other.Count("DrawFillPattern"), 0);
}

// SaveState and RestoreState surround the work even when there is nothing to paint, so the
// caller's alpha and colour survive. The grey level 0.25 is repeated for all three colour
// components, and the last argument chooses the even-odd rule.
TEST_F(PenSetup, FillModelKeepsTheStateBalanced)
{
    const FillModel colour(1, 1, 0.25f, 0.5f);
    ApplyFillModel(&is, &colour, nullptr, &globals, nullptr, false);
    const std::vector<std::string> expected = {
        "SaveState", "SetAlpha 0.5", "SetFillColor 0.25 0.25 0.25 1", "FillPath", "RestoreState"};
    EXPECT_EQ(is.log, expected);

    LoggingIS eo;
    ApplyFillModel(&eo, &colour, nullptr, &globals, nullptr, true);
    EXPECT_TRUE(eo.Has("EOFillPath"));

    LoggingIS nothing;
    const FillModel none;
    ApplyFillModel(&nothing, &none, nullptr, &globals, nullptr, false);
    const std::vector<std::string> bracket = {"SaveState", "SetAlpha 1", "RestoreState"};
    EXPECT_EQ(nothing.log, bracket);
}

TEST_F(PenSetup, PatternFillsFindTheirList)
{
    const FillModel fill(2, 1, 1.0f, 1.0f);
    AffineTransform extra;
    // Its pattern list is empty, so finding "pixels" proves that the shape's globals were
    // consulted first. Without a shape, the globals passed in are used.
    FakeGlobals other;
    ApplyFillModel(&is, &fill, kShape, &other, &extra, true);
    EXPECT_TRUE(is.Has("DrawFillPattern pixels 0 0 0 1 1 1")); // the shape's list, not other's

    LoggingIS fromGlobals;
    ApplyFillModel(&fromGlobals, &fill, nullptr, &globals, nullptr, false);
    EXPECT_TRUE(fromGlobals.Has("DrawFillPattern pixels 0 0 0 0 0 0"));

    // A reference past the list paints nothing.
    LoggingIS beyond;
    // The list has two entries and references count from 1, so 3 is the first one out of range.
    const FillModel bad(2, 3, 1.0f, 1.0f);
    EXPECT_NO_THROW(ApplyFillModel(&beyond, &bad, nullptr, &globals, nullptr, false));
    EXPECT_EQ(beyond.Count("DrawFillPattern"), 0);
    EXPECT_EQ(beyond.log.back(), "RestoreState");
}

// When fill and pen are both visible, a single DrawPath paints them after both have been set up,
// the pen first. If only one is visible, its own fill or stroke call is used.
TEST_F(PenSetup, PenModelToPath)
{
    const FillModel colour(1, 1, 0.25f, 1.0f);
    ApplyPenModelToPath(&is, &colour, &pen, 2, kShape);
    const std::vector<std::string> expected = {"SaveState", "SetAlpha 0.75", "SetLineCap 1",
        "SetLineWidth 2", "SetLineJoin 1", "SetLineDash 0 [] 0", "SetStrokeColor 0.5 0 0 1",
        "SetFillColor 0.25 0.25 0.25 1", "DrawPath 4", "RestoreState"};
    EXPECT_EQ(is.log, expected);

    LoggingIS fillOnly;
    PenModel invisible = pen;
    invisible.fFillType = 0;
    ApplyPenModelToPath(&fillOnly, &colour, &invisible, 0, kShape);
    EXPECT_TRUE(fillOnly.Has("EOFillPath"));
    EXPECT_EQ(fillOnly.Count("SetLineWidth"), 0);

    LoggingIS strokeOnly;
    ApplyPenModelToPath(&strokeOnly, nullptr, &pen, 0, kShape);
    // The last entry is RestoreState, so the painting call is the one before it.
    EXPECT_EQ(strokeOnly.log[strokeOnly.log.size() - 2], "StrokePath");

    LoggingIS patterned;
    const FillModel pattern(2, 2, 1.0f, 1.0f);
    PenModel patternPen = pen;
    patternPen.fFillType = 2;
    patternPen.fFillIndex = 1;
    ApplyPenModelToPath(&patterned, &pattern, &patternPen, 0, kShape);
    // The pen's pattern comes with the stroke flag and without even-odd; the fill's comes the
    // other way round. Both are given the shape.
    EXPECT_TRUE(patterned.Has("DrawFillPattern pixels 0 0 1 0 1 0"));
    EXPECT_TRUE(patterned.Has("DrawFillPattern gradient 0 0 0 1 1 0"));
    EXPECT_EQ(patterned.log[patterned.log.size() - 2], "DrawPath 4");

    LoggingIS otherKind;
    // Its ID is neither the pixel nor the gradient one. Such a pattern is called without the
    // shape, and no DrawPath follows. Appended third, it is reached by index 3.
    FakePattern odd {"odd", 0x1000000};
    globals.patterns.Append(&odd);
    const FillModel oddFill(2, 3, 1.0f, 1.0f);
    ApplyPenModelToPath(&otherKind, &oddFill, &invisible, 0, kShape);
    EXPECT_TRUE(otherKind.Has("DrawFillPattern odd 0 0 0 1 0 0"));
    EXPECT_EQ(otherKind.Count("DrawPath"), 0);
}

} // namespace

#include "platform/graphics/RecordingGraphicsContext.h"

#include <QImage>

namespace {

TEST(ImagePatternCallbacks, DrawTheTileAtItsOwnSize)
{
    QImage tile(4, 2, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::black);
    // Allocated with new because the release callback takes it over; it must not be used or
    // deleted after that call.
    auto* info = new ImagePatternInfo {Image(tile)};
    RecordingGraphicsContext ctx;
    DrawImagePatternCallback(info, ctx);
    const RecordedCall* call = ctx.Last("DrawImage");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args[0], 0);
    EXPECT_EQ(call->args[1], 0);
    EXPECT_EQ(call->args[2], 4);
    EXPECT_EQ(call->args[3], 2);
    ReleaseImagePatternCallback(info); // the sanitizer checks the release
}

} // namespace
