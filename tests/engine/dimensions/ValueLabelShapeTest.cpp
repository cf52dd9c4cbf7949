#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dim_test;

namespace {

std::unique_ptr<CQLRectangle> Rect(CSurfaceManager* surface, const CoordRect& r)
{
    auto rect = std::make_unique<CQLRectangle>(10);
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(r, i));
    rect->SetSurfaceManager(surface);
    rect->RecalcExtents();
    return rect;
}

std::vector<std::string> DrawnTexts(CQLShape* shape)
{
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    shape->Redraw(&is, nullptr, nullptr);
    std::vector<std::string> texts;
    for (const RecordedCall& call : context.Calls()) {
        if (call.name == "DrawGlyphRun")
            texts.push_back(call.text);
    }
    return texts;
}

TEST(ValueLabelShape, MetricAreaShowsMetresSquared)
{
    DimServices services;
    DimLayer layer;
    layer.fUnits = DimUnitDS {kDimDisplayMetres, 10, 1, 2};
    auto rect = Rect(&layer, CoordRect(0, 0, 10000, 20000)); // 1 m by 2 m
    ValueLabelInfo info;
    ComputeAreaValue(rect.get(), &info);
    EXPECT_EQ(info.fText, "2.00 m");
    std::unique_ptr<CQLArea> area(CQLArea::CreateFromInfo(rect.get(), info, "DejaVu Sans", 12));
    area->SetSurfaceManager(&layer);
    area->RecalcExtents();
    EXPECT_EQ(area->GetLabelFlags(), 0x7);
    EXPECT_EQ(DrawnTexts(area.get()), (std::vector<std::string> {"2.00 m", "2"}));

    ComputePerimeterValue(rect.get(), &info);
    std::unique_ptr<CQLPerimeter> perimeter(
        CQLPerimeter::CreateFromInfo(rect.get(), info, "DejaVu Sans", 12));
    perimeter->SetSurfaceManager(&layer);
    perimeter->RecalcExtents();
    EXPECT_EQ(DrawnTexts(perimeter.get()), (std::vector<std::string> {"6.00 m"}));

    // Hidden labels draw nothing and offer no handles.
    area->SetLabelFlags(uint16_t(area->GetLabelFlags() & ~CQLDependentValueShape::kLabelShownFlag));
    EXPECT_TRUE(DrawnTexts(area.get()).empty());
    EnumeratedHandle out;
    EXPECT_FALSE(area->EnumerateHandles(
        [](const CoordPoint&, int, void*, long) { return true; }, nullptr, &out, 0));
}

TEST(ValueLabelShape, HitsAndExtentsFollowTheText)
{
    DimServices services;
    DimLayer layer;
    auto rect = Rect(&layer, CoordRect(0, 0, 100, 100));
    ValueLabelInfo info;
    info.fText = "1234.00 mm";
    info.fLabelPoint = CoordPoint(50, 50);
    std::unique_ptr<CQLArea> area(CQLArea::CreateFromInfo(rect.get(), info, "DejaVu Sans", 12));
    area->SetSurfaceManager(&layer);
    area->RecalcExtents();
    const CoordRect e = area->GetExtents();
    EXPECT_NEAR((e.top + e.bottom) / 2, 50, 1e-3);
    EXPECT_NEAR((e.left + e.right) / 2, 50, 1e-3);
    EXPECT_GT(e.right - e.left, e.bottom - e.top);
    EXPECT_TRUE(area->HitTest(CoordPoint(50, 50), nullptr));
    EXPECT_TRUE(area->HitTest(CoordPoint(e.top, e.left), nullptr)); // edges count
    EXPECT_FALSE(area->HitTest(CoordPoint(e.bottom + 1, 50), nullptr));

    // Turned a quarter, the long side stands upright.
    area->fAngle = 90;
    area->RecalcExtents();
    const CoordRect t = area->GetExtents();
    EXPECT_NEAR(t.bottom - t.top, e.right - e.left, 1e-2);
    EXPECT_TRUE(area->HitTest(CoordPoint(t.top + 1, 50), nullptr));
    EXPECT_FALSE(area->HitTest(CoordPoint(50, e.left + 1), nullptr));
}

TEST(ValueLabelShape, RecordAfterTheDimensionPart)
{
    DimServices services;
    DimLayer layer;
    auto rect = Rect(&layer, CoordRect(0, 0, 10, 10));
    CQLArea area;
    area.SetSurfaceManager(&layer);
    area.fValue = 2.5;
    area.fText = "2.50 mm";
    area.SetMeasuredShape(rect.get());
    area.SetLabelFlags(0x103); // pinned: the point is stored as it is
    area.SetLabelPosition(CoordPoint(7, 9));
    area.fReserved2 = 99; // never written

    ShapeIdentityScope scope;
    QLMemoryStream out;
    area.WriteData(&out);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    shape_test::Bytes tail;
    tail.F64(2.5).I64(int64_t(ShapeIdentityScope::IdentityOf(rect.get())));
    tail.F64(7).F64(9).F64(0).I32(0).U8(0).U8(0).I16(0);
    tail.I32(7).Raw({'2', '.', '5', '0', ' ', 'm', 'm'});
    tail.I16(0).I32(0).I64(0).I64(0);
    ASSERT_GT(bytes.size(), tail.Size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.Size()), bytes.end()), tail.Data());

    QLMemoryStream in = shape_test::StreamOf(bytes);
    in.SetMarker(12, kFromStart);
    CQLArea read(&in, 74);
    EXPECT_EQ(read.fShapeType, 74);
    EXPECT_DOUBLE_EQ(read.fValue, 2.5);
    EXPECT_EQ(read.fText, "2.50 mm");
    EXPECT_EQ(read.GetLabelFlags(), 0x103);
    EXPECT_EQ(read.fMeasuredIdentity, ShapeIdentityScope::IdentityOf(rect.get()));
    EXPECT_EQ(read.GetMeasuredShape(), nullptr);
    EXPECT_EQ(read.GetLabelPosition(), CoordPoint(7, 9));
    EXPECT_EQ(read.fReserved2, 0);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    area.SetMeasuredShape(nullptr);
}

} // namespace
