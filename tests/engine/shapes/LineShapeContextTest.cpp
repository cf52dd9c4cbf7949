// The engine's headers first: Qt's keyword macros (slots) would clash with them.
#include "engine/actions/RedrawParams.h"
#include "engine/shapes/CQLLineShape.h"

#include "engine/imaging/QuartzIS.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LineShapeContextTest, ALineWithAnArrowheadOnAGraphicsContext)
{
    shape_test::RecordingLayer layer;
    PenModel pen(1, 2, 0.0f, 1.0f);
    pen.SetWidth(1);
    pen.fAlignment = 2;
    pen.SetEndCaps(0, 2); // a filled arrowhead at the end
    const CoordPoint p(10, 10), q(10, 110);
    CQLLineShape line(&p, &q, &pen, 0);
    line.SetSurfaceManager(&layer);

    RecordingGraphicsContext context;
    QuartzIS is(context);
    RedrawParams params;
    line.Redraw(&is, nullptr, &params);

    // The stroke stops where the mark begins; the mark is filled white, then in the pen's
    // colour, with its tip at the end point.
    EXPECT_EQ(context.Count("StrokePath"), 1u);
    EXPECT_EQ(context.Count("FillPath"), 2u);
    const std::string transcript = context.Transcript();
    const size_t stroke = transcript.find("StrokePath()");
    EXPECT_NE(transcript.rfind("MoveToPoint(10, 10)\nAddLineToPoint(105, 10)\n", stroke),
        std::string::npos);
    const std::string outline
        = "MoveToPoint(110, 10)\nAddLineToPoint(105, 13)\nAddLineToPoint(105, 10)\n"
          "AddLineToPoint(105, 7)\nAddLineToPoint(110, 10)\n";
    const size_t first = transcript.find(outline);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(transcript.find(outline, first + 1), std::string::npos);
    const size_t white = transcript.find("SetRGBFillColor(1, 1, 1, 1)");
    const size_t black = transcript.find("SetRGBFillColor(0, 0, 0, 1)");
    ASSERT_NE(white, std::string::npos);
    ASSERT_NE(black, std::string::npos);
    EXPECT_LT(white, black);
}

} // namespace
