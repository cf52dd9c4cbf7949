/*
 * Checks two ways into the dimension code from outside: the shape factory, which must build a
 * CQLDimStr from a stored record of type 79, and the installed layer services, which must answer
 * from a real Layer. The services are global, so the second test saves them first and puts them
 * back as its last step.
 */
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DimensionFactory, Id79ReadsADimensionString)
{
    CQLDimStr string;
    string.fShapeType = 79;
    string.fFontName = "DejaVu Sans";
    string.fFontSize = 11;
    string.SetDimText("42.00 mm");
    ShapeIdentityScope scope;
    QLMemoryStream out;
    string.WriteData(&out);
    QLMemoryStream in = shape_test::StreamOf(shape_test::StreamBytes(out));
    // Skips the type id and two words, since the factory gets the type as an argument.
    in.SetMarker(12, kFromStart);
    std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 79, NoTextCallback()));
    auto* dimStr = dynamic_cast<CQLDimStr*>(read.get());
    ASSERT_NE(dimStr, nullptr);
    EXPECT_EQ(dimStr->fText, "42.00 mm");
    EXPECT_EQ(dimStr->fFontSize, 11);
    EXPECT_TRUE(dimStr->IsDimension());
}

TEST(DimensionFactory, InstalledServicesAnswerFromALayer)
{
    const DimensionLayerServices saved = GetDimensionLayerServices();
    InstallDimensionLayerServices();
    Layer layer;
    // An index other than 0 makes it visible if formatting changes it and fails to restore it. The
    // value below is 1234 at 10 units to the millimetre, so it prints as 123.40.
    layer.SetSnapIndex(3);
    EXPECT_TRUE(DimSurfaceIsLayer(&layer));
    EXPECT_FALSE(DimLayerHidesMetricUnits(&layer));
    // Without a document there is no snap step: the value stays, the snap index too.
    EXPECT_EQ(FormatDimValue(0, false, 4, &layer, 1234, DimLayerUnits(&layer)), "123.40 mm");
    EXPECT_EQ(layer.GetSnapIndex(), 3);
    EXPECT_FALSE(DimLegacyFontName(3).empty());
    SetDimensionLayerServices(saved);
}

} // namespace
