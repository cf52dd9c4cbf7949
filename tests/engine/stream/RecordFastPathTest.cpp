#include "engine/stream/DDBPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/QLDeviceStream.h"
#include "engine/stream/RGBColor.h"
#include "engine/stream/StreamDevice.h"
#include "engine/stream/StreamRecordReader.h"
#include "engine/stream/StreamRecordWriter.h"

#include "StreamTestSupport.h"
#include "tests/support/MemoryStreamDevice.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A memory stream that never hands out its bytes in place: every field goes through
// PutBytes and GetBytes one by one.
class FieldByFieldStream : public QLMemoryStream {
public:
    const char* ReadInPlace(int32_t) override { return nullptr; }
    char* WriteInPlace(int32_t) override { return nullptr; }
};


std::string HexOf(const std::vector<char>& bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size())).toHex(' ').toUpper().toStdString();
}

PenModel SamplePen()
{
    PenModel pen;
    pen.fRed = 0.25f;
    pen.fOpacity = 0.5f;
    pen.fFillType = 2;
    pen.fFillIndex = -3;
    pen.fWidth = 0.1;
    pen.fEndCap[0] = -2;
    pen.fEndCap[1] = 7;
    pen.fAlignment = 3;
    pen.fDash.seg[3] = 0x42;
    pen.fEndCapRatio[0] = -150;
    pen.fEndCapRatio[1] = 0; // reads back as 100
    return pen;
}

// Every record and scalar kind, written with and read through the record classes.
void WriteSample(LStream& s)
{
    ParallelAttr attr;
    attr.fFillModel = FillModel(1, 4, 0.75f, 0.5f);
    attr.fWidth = -12.5;
    attr.fAlignment = 2;
    attr.fEndCaps = 3;
    attr.fCorner = -1;
    attr.fExtraFlags = 1;
    attr.fReserved = 0x01020304;
    DDBPoint point;
    point.fPoint = DCoordPoint {1.5, -2.25, 9};
    point.fReserved1 = -7;
    point.fType = 129;
    point.fFlags = 0x80;
    point.fReserved2 = -300;
    StreamRecordWriter out(
        s, 1 + 1 + 2 + 4 + 8 + 8 + 4 + 8 + 3 + 8 + 16 + 24 + 6 + 28 + 62 + 44 + 32);
    out << true << int8_t(-1) << int16_t(-2) << uint32_t(0xDEADBEEF) << int64_t(INT64_MIN)
        << uint64_t(1) << -0.0f << 1e300;
    out.WriteBlock("abc", 3);
    out << CoordPoint(1, -2) << CoordRect(1, 2, 3, 4) << DCoordPoint {5, 6, 7}
        << RGBColor {1, 0x8000, 0xFFFF} << FillModel(2, 9, 0.5f, 0.25f) << SamplePen() << attr
        << point;
}

struct Sample {
    bool b = false;
    int8_t i8 = 0;
    int16_t i16 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 1;
    double d = 0;
    char block[3] = {};
    CoordPoint point;
    CoordRect rect;
    DCoordPoint dpoint;
    RGBColor color;
    FillModel fill;
    PenModel pen;
    ParallelAttr attr;
    DDBPoint vertex;
};

Sample ReadSample(LStream& s)
{
    Sample r;
    StreamRecordReader in(s, 259);
    in >> r.b >> r.i8 >> r.i16 >> r.u32 >> r.i64 >> r.u64 >> r.f >> r.d;
    in.ReadBlock(r.block, 3);
    in >> r.point >> r.rect >> r.dpoint >> r.color >> r.fill >> r.pen >> r.attr >> r.vertex;
    return r;
}

void ExpectSame(const Sample& a, const Sample& b)
{
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.i8, b.i8);
    EXPECT_EQ(a.i16, b.i16);
    EXPECT_EQ(a.u32, b.u32);
    EXPECT_EQ(a.i64, b.i64);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(std::signbit(a.f), std::signbit(b.f));
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(std::memcmp(a.block, b.block, 3), 0);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.dpoint.z, b.dpoint.z);
    EXPECT_EQ(a.color.green, b.color.green);
    EXPECT_TRUE(a.fill == b.fill);
    EXPECT_TRUE(a.pen == b.pen);
    EXPECT_TRUE(a.attr.fFillModel == b.attr.fFillModel);
    EXPECT_EQ(a.attr.fReserved, b.attr.fReserved);
    EXPECT_EQ(a.attr.fCorner, b.attr.fCorner);
    EXPECT_EQ(a.vertex.fPoint.h, b.vertex.fPoint.h);
    EXPECT_EQ(a.vertex.fPoint.z, b.vertex.fPoint.z);
    EXPECT_EQ(a.vertex.fReserved2, b.vertex.fReserved2);
    EXPECT_EQ(a.vertex.fType, b.vertex.fType);
}

} // namespace

TEST(RecordFastPathTest, InPlaceRecordsMatchFieldByFieldBytesAndValues)
{
    QLMemoryStream fast;
    FieldByFieldStream slow;
    WriteSample(fast);
    WriteSample(slow);
    ASSERT_EQ(fast.GetLength(), 259);
    EXPECT_EQ(Hex(fast), Hex(slow));
    // Spot checks of the layout: a leading true byte, the pen's zero ratio written as zero.
    EXPECT_EQ(Hex(fast).substr(0, 11), "01 FF FF FE");
    fast.SetMarker(0, kFromStart);
    slow.SetMarker(0, kFromStart);
    {
        StreamRecordReader probe(fast, 0);
        EXPECT_TRUE(probe.IsInPlace());
    }
    const Sample a = ReadSample(fast);
    const Sample b = ReadSample(slow);
    ExpectSame(a, b);
    EXPECT_EQ(a.pen.fEndCapRatio[1], 100);
    EXPECT_EQ(a.pen.fWidth, double(0.1f));
    EXPECT_EQ(a.vertex.fPoint.z, 0.0); // the third coordinate is written as zero
    EXPECT_EQ(a.i64, INT64_MIN);
    EXPECT_EQ(fast.GetMarker(), 259);
    EXPECT_EQ(slow.GetMarker(), 259);
}

TEST(RecordFastPathTest, AShortRecordFailsAtTheFieldItCuts)
{
    // Ten bytes of a 28-byte fill: the first two floats arrive, then -19 with the marker at
    // the end, on every stream and through the stream's own operators too.
    for (bool viaOperator : {false, true}) {
        HexStream stream("3F 80 00 00 40 00 00 00 AA BB");
        FillModel fill(0, 0, 0.0f, 0.0f);
        fill.fBlue = 7;
        const int code = ThrownCode([&] {
            if (viaOperator) {
                stream >> fill;
            } else {
                StreamRecordReader in(stream, 28);
                EXPECT_FALSE(in.IsInPlace());
                in >> fill;
            }
        });
        EXPECT_EQ(code, -19);
        EXPECT_EQ(fill.fRed, 1.0f);
        EXPECT_EQ(fill.fGreen, 2.0f);
        EXPECT_EQ(fill.fBlue, 7.0f);
        EXPECT_EQ(stream.GetMarker(), 10);
    }
}

TEST(RecordFastPathTest, AFailedGrowthWritesTheFieldsThatFit)
{
    // A stream that cannot grow beyond six bytes takes the first float only, as field-by-field
    // writing did.
    class SmallStream : public QLMemoryStream {
    public:
        void SetLength(int32_t length) override
        {
            if (length > 6)
                throw int(-108);
            QLMemoryStream::SetLength(length);
        }
    };
    SmallStream stream;
    EXPECT_EQ(ThrownCode([&] { stream << CoordRect(1, 2, 3, 4); }), -108);
    EXPECT_EQ(Hex(stream), "3F 80 00 00");
    EXPECT_EQ(stream.GetMarker(), 4);
    // A record that fits still goes in place.
    SmallStream roomy;
    roomy << int32_t(0);
    roomy.SetMarker(0, kFromStart);
    StreamRecordWriter out(roomy, 4);
    EXPECT_TRUE(out.IsInPlace());
    out << int32_t(-1);
}

TEST(RecordFastPathTest, DeviceStreamWritesAndReadsTheBytesOfAMemoryStream)
{
    // The same writes, with seeks back to patch earlier words, through a window much smaller
    // than the data: the device ends with the memory stream's bytes.
    const auto write = [](LStream& s) {
        s << int32_t(0) << int32_t(0);
        for (int i = 0; i < 300; ++i) {
            const int32_t start = s.GetMarker();
            s << int32_t(i) << int32_t(0);
            WriteSample(s);
            if (i % 7 == 0) {
                std::vector<char> big(size_t(100 + i), char(i));
                s.WriteBlock(big.data(), int32_t(big.size()));
            }
            const int32_t end = s.GetMarker();
            s.SetMarker(start + 4, kFromStart);
            s << int32_t(end - start);
            s.SetMarker(end, kFromStart);
        }
        const int32_t end = s.GetMarker();
        s.SetMarker(0, kFromStart);
        s << end;
        s.SetMarker(end, kFromStart);
    };
    QLMemoryStream memory;
    write(memory);
    MemoryStreamDevice device;
    {
        QLDeviceStream stream(&device, 256);
        write(stream);
        EXPECT_EQ(stream.GetLength(), memory.GetLength());
        EXPECT_EQ(stream.Flush(), 0);
        EXPECT_FALSE(stream.HasFailed());
    }
    ASSERT_EQ(int32_t(device.fBytes.size()), memory.GetLength());
    EXPECT_EQ(HexOf(device.fBytes), Hex(memory));

    // Reading back through a small window, with reads that straddle it and blocks larger
    // than it.
    QLDeviceStream in(&device, 200);
    ASSERT_EQ(in.GetLength(), memory.GetLength());
    int32_t total = 0, pad = 0;
    in >> total >> pad;
    EXPECT_EQ(total, memory.GetLength());
    memory.SetMarker(8, kFromStart);
    for (int i = 0; i < 300; ++i) {
        int32_t index = -1, length = 0, expectedLength = 0;
        in >> index >> length;
        memory >> index >> expectedLength;
        EXPECT_EQ(index, i);
        EXPECT_EQ(length, expectedLength);
        ExpectSame(ReadSample(in), ReadSample(memory));
        if (i % 7 == 0) {
            std::vector<char> big(size_t(100 + i)), expected(big.size(), char(i));
            in.ReadBlock(big.data(), int32_t(big.size()));
            EXPECT_EQ(big, expected);
            memory.SetMarker(int32_t(big.size()), kFromMarker);
        }
    }
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(ThrownCode([&] {
        int32_t past;
        in >> past;
    }),
        -19);
    EXPECT_FALSE(in.HasFailed());
}

TEST(RecordFastPathTest, AFailingDeviceFailsTheStreamForGood)
{
    // Reading: the device gives out part-way; what was delivered stays, the rest is -19.
    MemoryStreamDevice source;
    source.fBytes.assign(1000, 'x');
    source.fBudget = 300;
    QLDeviceStream in(&source, 128);
    std::vector<char> bytes(600);
    int32_t count = 600;
    EXPECT_EQ(in.GetBytes(bytes.data(), count), -19);
    EXPECT_LT(count, 600);
    EXPECT_TRUE(in.HasFailed());
    in.SetMarker(0, kFromStart);
    int32_t word = 0;
    EXPECT_EQ(ThrownCode([&] { in >> word; }), -19);

    // Writing: a full device is -20 for the field that meets it and for everything after;
    // a flush reports it too.
    MemoryStreamDevice target;
    target.fBudget = 1000;
    QLDeviceStream out(&target, 128);
    int code = ThrownCode([&] {
        for (int i = 0; i < 100; ++i)
            WriteSample(out);
    });
    EXPECT_EQ(code, -20);
    EXPECT_TRUE(out.HasFailed());
    EXPECT_EQ(ThrownCode([&] { out << int32_t(1); }), -20);
    EXPECT_EQ(out.Flush(), -20);
    EXPECT_LE(target.fBytes.size(), 1000u);

    // A device that cannot tell its size fails at once.
    class Sizeless : public MemoryStreamDevice {
    public:
        int64_t Size() override { return -1; }
    };
    Sizeless none;
    QLDeviceStream broken(&none);
    EXPECT_TRUE(broken.HasFailed());
    EXPECT_EQ(broken.GetLength(), 0);
}
