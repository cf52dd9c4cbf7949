/*
 * Checks the readers for 16.16 fixed-point data, in which a big-endian 32-bit word is divided by
 * 65536, and the factor that some of them apply. SetLegacyCoordinateFactor changes state that
 * outlives a single test, so the fixture puts it back to 1.0 after each one.
 */
#include "StreamTestSupport.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/StoredDBPoint.h"

namespace {

class LegacyReadersTest : public ::testing::Test {
protected:
    void TearDown() override { SetLegacyCoordinateFactor(1.0); }
};

TEST_F(LegacyReadersTest, FixedValues)
{
    // 0x00018000 is 98304, and 98304 / 65536 = 1.5; 0xFFFF8000 is -32768, which gives -0.5.
    HexStream stream("00 01 80 00 FF FF 80 00 00 01 80 00 FF FF 80 00");
    EXPECT_EQ(stream.ReadFixedAsFloat(), 1.5f);
    EXPECT_EQ(stream.ReadFixedAsFloat(), -0.5f);
    EXPECT_EQ(stream.ReadFixedAsDouble(), 1.5);
    EXPECT_EQ(stream.ReadFixedAsDouble(), -0.5);
    EXPECT_EQ(ThrownCode([&] { stream.ReadFixedAsFloat(); }), -19);
}

TEST_F(LegacyReadersTest, PointsAndRects)
{
    HexStream stream("00 01 00 00 00 00 80 00  00 01 00 00 00 00 80 00  "
                     "00 00 00 00 FF FF 00 00 00 0A 00 00 00 14 40 00");
    // Only ReadFixedPointScaled follows the factor; the plain point and the rect must come out
    // unscaled.
    SetLegacyCoordinateFactor(2.0);
    EXPECT_EQ(stream.ReadFixedPoint(), CoordPoint(1.0f, 0.5f));
    EXPECT_EQ(stream.ReadFixedPointScaled(), CoordPoint(2.0f, 1.0f));
    EXPECT_EQ(stream.ReadFixedRect(), CoordRect(0, -1, 10, 20.25f));
}

TEST_F(LegacyReadersTest, StoredVertices)
{
    QLMemoryStream out;
    // Flags come first, then the type, then two fixed values; -2.5 is stored as -3 + 0.5, hence FF
    // FD 80 00.
    out << StoredDBPoint(DBPoint(CoordPoint(1.25f, -2.5f), 0x81, 1));
    EXPECT_EQ(Hex(out), "01 81 00 01 40 00 FF FD 80 00");

    // Flags 3 keep only the datum bit; the position follows the legacy factor.
    HexStream in("03 81 00 01 40 00 FF FD 80 00");
    SetLegacyCoordinateFactor(4.0);
    DBPoint vertex;
    in >> vertex;
    EXPECT_EQ(vertex.GetFlags(), 1);
    EXPECT_EQ(vertex.GetType(), 0x81);
    EXPECT_EQ(vertex.GetStoredPoint(), CoordPoint(5.0f, -10.0f));
    EXPECT_EQ(in.GetMarker(), 10);
}

} // namespace
