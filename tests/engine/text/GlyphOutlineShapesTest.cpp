/*
 * Checks how glyph outlines become bezier shapes. Each test wraps a path and a colour in an
 * outline entry, converts the entries, and compares the kinds and points of the one shape that
 * results. An anchor takes one point and a segment takes three, so kinds and point counts have to
 * agree. The converter hands back plain pointers, which the tests take into a unique_ptr to delete
 * them.
 */
#include "engine/text/GlyphOutlineShapes.h"

#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

GlyphOutline Outline(std::shared_ptr<Path> path, float r, float g, float b)
{
    GlyphOutline o;
    o.fPath = std::make_unique<ObjcObjectWrapper>(std::move(path));
    o.fColor[0] = r;
    o.fColor[1] = g;
    o.fColor[2] = b;
    return o;
}

// Copies the kinds into a vector so that they can be compared as a list, in which 0 is an anchor
// and 1 a segment.
std::vector<char> Kinds(const CQLSpecificBezierShape& s)
{
    return std::vector<char>(s.fKinds.begin(), s.fKinds.end());
}

TEST(GlyphOutlineShapes, ElementsBecomeAnchorsAndSegmentsWithTheEntryColour)
{
    // A triangle closed back to its start, then a curve: y is v, x is h.
    auto path = std::make_shared<Path>();
    path->MoveToPoint(0, 0);
    path->AddLineToPoint(10, 0);
    path->AddLineToPoint(10, 20);
    path->CloseSubpath();
    path->MoveToPoint(30, 0);
    path->AddCurveToPoint(31, 1, 32, 2, 33, 3);
    std::vector<GlyphOutline> entries;
    entries.push_back(Outline(path, 0, 0, 1));
    entries.push_back(Outline(std::make_shared<Path>(), 1, 0, 0)); // no elements: no shape
    std::vector<CQLShape*> shapes;
    ConvertBezierPathsToShapes(entries, shapes);
    // Has to stop the test when the count is wrong, since the next line takes the first element.
    ASSERT_EQ(shapes.size(), 1u);
    std::unique_ptr<CQLSpecificBezierShape> s(dynamic_cast<CQLSpecificBezierShape*>(shapes[0]));
    ASSERT_NE(s, nullptr);
    // A move gives 0, and a line, a curve or a close gives 1. Two anchors and four segments make 2
    // + 4 * 3 = 14 points.
    EXPECT_EQ(Kinds(*s), (std::vector<char> {0, 1, 1, 1, 0, 1}));
    ASSERT_EQ(s->GetNumShapePoints(), 14);
    // A line's controls sit on its ends.
    EXPECT_EQ(s->GetShapePoint(1), CoordPoint(0, 0));
    EXPECT_EQ(s->GetShapePoint(2), CoordPoint(0, 10));
    EXPECT_EQ(s->GetShapePoint(3), CoordPoint(0, 10));
    EXPECT_EQ(s->GetShapePoint(6), CoordPoint(20, 10));
    // The close goes back to the start.
    EXPECT_EQ(s->GetShapePoint(9), CoordPoint(0, 0));
    // Point 10 is the second anchor, after 1 + 3 * 3 points of the triangle. The curve's two
    // controls and its end follow as points 11 to 13, with each pair swapped to v, h.
    EXPECT_EQ(s->GetShapePoint(10), CoordPoint(0, 30));
    EXPECT_EQ(s->GetShapePoint(11), CoordPoint(1, 31));
    EXPECT_EQ(s->GetShapePoint(13), CoordPoint(3, 33));
    const PenModel& pen = s->fPenModel;
    EXPECT_FLOAT_EQ(pen.GetWidth(), 0.24f);
    EXPECT_EQ(pen.fFillType, 1);
    EXPECT_EQ(pen.fFillIndex, 2);
    EXPECT_EQ(pen.fAlignment, 2);
    EXPECT_EQ(pen.fBlue, 1.0f);
    EXPECT_EQ(pen.fRed, 0.0f);
    const FillModel fill = s->GetFillModel();
    EXPECT_EQ(fill.fFillType, 1);
    EXPECT_EQ(fill.fFillIndex, 2);
    EXPECT_EQ(fill.fBlue, 1.0f);
}

TEST(GlyphOutlineShapes, ATrailingMoveAndAClosedOutlineAddNothing)
{
    auto path = std::make_shared<Path>();
    path->MoveToPoint(0, 0);
    path->AddLineToPoint(5, 0);
    path->AddLineToPoint(0, 0);
    path->CloseSubpath(); // already at the start: no extra segment
    path->MoveToPoint(50, 50);
    std::vector<GlyphOutline> entries;
    entries.push_back(Outline(path, 0, 0, 0));
    std::vector<CQLShape*> shapes;
    ConvertBezierPathsToShapes(entries, shapes);
    ASSERT_EQ(shapes.size(), 1u);
    std::unique_ptr<CQLSpecificBezierShape> s(dynamic_cast<CQLSpecificBezierShape*>(shapes[0]));
    ASSERT_NE(s, nullptr);
    // One anchor and two lines remain, giving 1 + 2 * 3 = 7 points. An anchor from the last move
    // would have no segment after it, so it is dropped.
    EXPECT_EQ(Kinds(*s), (std::vector<char> {0, 1, 1}));
    EXPECT_EQ(s->GetNumShapePoints(), 7);
}

} // namespace
