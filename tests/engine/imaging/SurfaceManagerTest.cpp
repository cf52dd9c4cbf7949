/*
 * Checks the conversions between model and surface coordinates and the answers a plain IS gives
 * when nothing is overridden. Conversions multiply or divide by the value of GetScale and round on
 * the way to whole surface units. The small subclasses replace just the virtual getters, which
 * shows that the shared helpers take their factors from them.
 */
#include "engine/imaging/IS.h"

#include <gtest/gtest.h>

namespace {

class ScaledSurface : public CSurfaceManager {
public:
    ScaledSurface(float zoom, float scale)
        : fZoom(zoom)
        , fScale(scale)
    {
    }
    float GetZoom() override { return fZoom; }
    float GetScale() override { return fScale; }

private:
    float fZoom;
    float fScale;
};

TEST(SurfaceManager, RoundsHalfUpAtUnitScale)
{
    IS is;
    struct Case {
        CoordPoint in;
        CPoint out;
    };
    const Case cases[] = {
        {{2.5f, -2.5f}, {3, -2}},
        {{2.4999f, -2.5001f}, {2, -3}},
        {{-0.5f, -0.6f}, {0, -1}},
    };
    for (const Case& c : cases) {
        const CPoint p = is.ModelToSurfacePoint(c.in);
        EXPECT_EQ(p.v, c.out.v) << c.in.v;
        EXPECT_EQ(p.h, c.out.h) << c.in.h;
    }
}

TEST(SurfaceManager, ConversionsFollowTheScale)
{
    // Zoom and scale differ so that a mix-up shows: lengths use the scale of 2, giving 3 / 2 = 1.5
    // and 1.3 * 2 = 2.6, rounded to 3.
    ScaledSurface s(4, 2);
    EXPECT_FLOAT_EQ(s.GetDrawingScale(), 0.5f);
    EXPECT_FLOAT_EQ(s.SurfaceToModelLength(3), 1.5f);
    EXPECT_EQ(s.ModelToSurfaceLength(1.3f), 3);
    const CRect r = s.ModelToSurfaceRect(CoordRect(1.2f, -0.3f, 2.25f, 10.0f));
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, -1); // -0.6 + 0.5 floors to -1
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(r.right, 20);
    const CoordRect back = s.SurfaceToModelRect(CRect(2, 0, 5, 20));
    EXPECT_FLOAT_EQ(back.bottom, 2.5f);
    EXPECT_FLOAT_EQ(back.right, 10.0f);
    const CoordPoint p = s.SurfaceToModelPoint(CPoint(3, -4));
    EXPECT_FLOAT_EQ(p.v, 1.5f);
    EXPECT_FLOAT_EQ(p.h, -2.0f);
}

// Converting an out-of-range float or a NaN to int is undefined in C++, so values must be limited
// first: to the int range, and NaN to 0.
TEST(SurfaceManager, HugeAndUndefinedCoordinatesSaturate)
{
    IS is;
    const CPoint p = is.ModelToSurfacePoint(CoordPoint(1e30f, -1e30f));
    EXPECT_EQ(p.v, 2147483647);
    EXPECT_EQ(p.h, -2147483647 - 1);
    EXPECT_EQ(is.ModelToSurfaceLength(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Subclasses that override nothing inherit these answers: neutral factors of 1, an identity
// transform, no snapping. Only the pen mode is stored state.
TEST(ImagingSystemDefaults, AnswerTheFixedValues)
{
    IS is;
    EXPECT_EQ(is.GetPenMode(), 0);
    is.SetPenMode(1);
    EXPECT_EQ(is.GetPenMode(), 1);
    EXPECT_TRUE(is.DrawsEndMarks());
    EXPECT_FALSE(is.IsScreen());
    EXPECT_FALSE(is.DrawsLikeScreen());
    EXPECT_FALSE(is.IsPrintOutput());
    EXPECT_FALSE(is.GetPixelSnapping());
    EXPECT_FLOAT_EQ(is.SnapCoordinate(10.4f), 10.4f);
    EXPECT_FLOAT_EQ(is.ScaleLengthForOutput(1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(is.GetOutputFactor(), 1.0);
    EXPECT_FLOAT_EQ(is.GetTransformFactor(), 1.0f);
    const AffineTransform t = is.GetCTM();
    EXPECT_EQ(t.a, 1);
    EXPECT_EQ(t.b, 0);
    EXPECT_EQ(t.c, 0);
    EXPECT_EQ(t.d, 1);
    EXPECT_EQ(t.tx, 0);
    EXPECT_EQ(t.ty, 0);
    const GRect box = is.GetPathBoundingBox();
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    EXPECT_EQ(is.ReservedQuery1(), 0);
    EXPECT_EQ(is.ReservedQuery2(), 0);
    EXPECT_EQ(is.ReservedQuery3(), 0);
    EXPECT_EQ(is.ReservedQuery4(), 1);
    EXPECT_EQ(is.ReservedQuery5(), 1);
    EXPECT_EQ(is.ReservedQuery6(), std::make_pair(1, 1));
    EXPECT_EQ(is.ReservedQuery7(), 0);
    EXPECT_EQ(is.ReservedQuery8(), 0);
    EXPECT_EQ(is.ReservedQuery11(), 9);
}

class OutputSystem : public IS {
public:
    double GetOutputFactor() override { return 0.25; }
};

// Each coordinate is multiplied by the overridden factor, for example bottom 12 * 0.25 = 3 and
// right 16 * 0.25 = 4.
TEST(ImagingSystemDefaults, OutputScalingUsesTheFactor)
{
    OutputSystem is;
    EXPECT_FLOAT_EQ(is.ScaleLengthForOutput(6), 1.5f);
    const CoordPoint p = is.ScalePointForOutput(CoordPoint(4, 8));
    EXPECT_FLOAT_EQ(p.v, 1);
    EXPECT_FLOAT_EQ(p.h, 2);
    const CoordRect r = is.ScaleRectForOutput(CoordRect(4, 8, 12, 16));
    EXPECT_FLOAT_EQ(r.bottom, 3);
    EXPECT_FLOAT_EQ(r.right, 4);
}

} // namespace
