/*
 * Checks that a native document gives the same bytes whether its records go through memory whole,
 * one field at a time, or through a device with a limited window. SetUp builds a drawing on two
 * layers, the write helpers turn it into byte vectors, and the field-by-field output serves as the
 * reference. The first test reads that reference back through three readers and saves the copies
 * again. The second cuts the bytes short or makes the device fail, and expects no document and a
 * nonzero code.
 */
#include "engine/document/DocumentTestSupport.h"

#include "engine/fileio/NativeDocument.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/stream/QLDeviceStream.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/stream/StreamDevice.h"
#include "engine/text/CQLText.h"
#include "platform/text/TextStorage.h"
#include "tests/support/MemoryStreamDevice.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace document_test;

namespace {

// A memory stream that hands out no bytes in place: every field of every record goes through
// PutBytes and GetBytes on its own, as the stream did before records were read whole.
class FieldByFieldStream : public QLMemoryStream {
public:
    FieldByFieldStream() = default;
    explicit FieldByFieldStream(const std::vector<char>& bytes)
    {
        // The length is set first so that fData has room for the copy. An empty vector skips
        // memcpy, since its data pointer may be null.
        QLMemoryStream::SetLength(int32_t(bytes.size()));
        if (!bytes.empty())
            std::memcpy(fData, bytes.data(), bytes.size());
    }
    const char* ReadInPlace(int32_t) override { return nullptr; }
    char* WriteInPlace(int32_t) override { return nullptr; }
};


// Closes the document before deleting it. unique_ptr does not call its deleter for a null pointer,
// so a DocPtr can hold the result of a failed read.
struct DocCloser {
    void operator()(CDocument* d) const
    {
        d->Close();
        delete d;
    }
};
using DocPtr = std::unique_ptr<CDocument, DocCloser>;

std::vector<char> BytesOf(const QLMemoryStream& stream)
{
    return std::vector<char>(stream.GetData(), stream.GetData() + stream.GetLength());
}

std::vector<char> WriteFast(CDocument* doc)
{
    QLMemoryStream out;
    EXPECT_EQ(WriteNativeDocument(&out, doc), 0);
    return BytesOf(out);
}

std::vector<char> WriteFieldByField(CDocument* doc)
{
    FieldByFieldStream out;
    EXPECT_EQ(WriteNativeDocument(&out, doc), 0);
    return BytesOf(out);
}

// The inner block destroys the stream before the device's bytes are taken, and the device outlives
// the stream that points to it. Flush comes first because the last window may still be held in the
// stream.
std::vector<char> WriteThroughDevice(CDocument* doc, int32_t window)
{
    MemoryStreamDevice device;
    {
        QLDeviceStream out(&device, window);
        EXPECT_EQ(WriteNativeDocument(&out, doc), 0);
        EXPECT_EQ(out.Flush(), 0);
    }
    return device.fBytes;
}

DocPtr ReadFast(const std::vector<char>& bytes, short* code)
{
    QLMemoryStream in(const_cast<char*>(bytes.data()), int32_t(bytes.size()), false);
    return DocPtr(ReadNativeDocument(&in, false, code));
}

// Reads four bytes with the highest first: 00 00 04 88 gives 0x488, or 1160. Going through uint8_t
// keeps bytes from 0x80 up from being sign-extended. There is no bounds check, so at + 4 must not
// exceed the size.
int32_t WordAt(const std::vector<char>& bytes, size_t at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

// Byte offset of two words in the file: the position of the shapes chunk, then its length four
// bytes later.
constexpr int32_t kShapeSlot = 984;

class NativeFileStreams : public DocumentFixture {
protected:
    // Lines of several pens, with object information and in a group, a rectangle, a circle,
    // a polygon and a text, on two layers.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Layer* plan = AddLayer("Plan");
        for (int i = 0; i < 40; ++i) {
            CQLLineShape* line = NewLine(float(i), float(i * 2), float(i + 5), float(-i));
            PenModel pen = line->GetPenModel();
            pen.fWidth = 0.25 * (i % 5);
            pen.fEndCap[i % 2] = int8_t(i % 4);
            pen.fDash.seg[0] = uint8_t(i % 3);
            pen.fOpacity = 1.0f - float(i) / 80;
            line->SetPenModel(pen);
            if (i % 9 == 0) {
                line->SetObjectInfoField("wall " + std::to_string(i), 0);
                line->SetObjectInfoField("R-" + std::to_string(i), 3);
            }
            plan->AppendShape(line);
        }
        // The group goes into the layer before its members, so it follows the 40 lines and its
        // members come right after it. The first test finds it by that position.
        auto* group = new CQLGroupShape();
        plan->AppendShape(group);
        for (int i = 0; i < 3; ++i) {
            CQLLineShape* member = NewLine(100, float(i * 10), 120, float(i * 10 + 5));
            plan->AppendShape(member);
            group->AddShape(member);
        }
        // Extents are worked out from the members, so this waits until they are in the group.
        group->RecalcExtents();
        Layer* detail = AddLayer("Detail");
        auto* rect = new CQLRectangle(10);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 40, 60), i));
        rect->RecalcExtents();
        detail->AppendShape(rect);
        auto* circle = new CQLCircle();
        circle->fPoints[0].SetCoordPoint(CoordPoint(30, 30));
        circle->RecalcExtents();
        detail->AppendShape(circle);
        auto* polygon = new CQLPolygonShape(4, 0);
        // The count is set to three before the points, which then fill indices 0 to 2.
        polygon->SetNumShapePoints(3);
        polygon->SetShapePoint(0, CoordPoint(0, 0));
        polygon->SetShapePoint(1, CoordPoint(0, 30));
        polygon->SetShapePoint(2, CoordPoint(20, 45));
        polygon->RecalcExtents();
        detail->AppendShape(polygon);
        auto* text = new CQLText(CoordRect(0, 0, 30, 200), TextParams(), 1);
        // Replacing the empty range at 0 inserts the text, here with a line break in it.
        text->GetTextStorage()->Replace(
            {0, 0}, AttributedString(QStringLiteral("north\nsouth"), TextAttributes()));
        detail->AddShape(text, nullptr, Layer::kAddInFront, true);
        for (Layer* l = fDoc.GetFirstLayer(); l; l = l->GetNext())
            l->SetFlags(0xBE);
    }
};

} // namespace

TEST_F(NativeFileStreams, RecordsReadAndWrittenWholeGiveTheFieldByFieldBytes)
{
    const std::vector<char> reference = WriteFieldByField(&fDoc);
    // Two empty outputs would also compare equal, so the size is checked before the comparisons.
    ASSERT_GT(reference.size(), 1160u);
    EXPECT_EQ(WriteFast(&fDoc), reference);
    // Through a device in windows far smaller than the shapes chunk, and in one window.
    EXPECT_EQ(WriteThroughDevice(&fDoc, 512), reference);
    EXPECT_EQ(WriteThroughDevice(&fDoc, 1 << 20), reference);

    // Read back every way, the drawing saves to the same bytes again.
    short code = 1;
    DocPtr fast = ReadFast(reference, &code);
    ASSERT_TRUE(fast) << code;
    FieldByFieldStream slowIn(reference);
    DocPtr slow(ReadNativeDocument(&slowIn, false, &code));
    ASSERT_TRUE(slow) << code;
    MemoryStreamDevice device;
    device.fBytes = reference;
    QLDeviceStream deviceIn(&device, 512);
    DocPtr windowed(ReadNativeDocument(&deviceIn, false, &code));
    ASSERT_TRUE(windowed) << code;
    EXPECT_FALSE(deviceIn.HasFailed());

    // The copy read field by field gives the bytes that the other two copies must match when
    // saved.
    const std::vector<char> again = WriteFieldByField(slow.get());
    EXPECT_EQ(WriteFast(fast.get()), again);
    EXPECT_EQ(WriteFast(windowed.get()), again);
    // The first layer holds 40 lines, the group and its 3 members, which makes 44. The four shapes
    // of the second layer are not counted here.
    ASSERT_EQ(Layer::CountShapes(fast->GetFirstLayer()), 44u);
    CQLShape* group = fast->GetFirstLayer()->GetFirstShape();
    // Forty steps from the first line lead past the lines to the group.
    for (int i = 0; i < 40; ++i)
        group = group->fNext;
    EXPECT_EQ(group->GetShapeCount(), 3);
    EXPECT_EQ(group->fNext->GetOwner(), group);
}

TEST_F(NativeFileStreams, ATornReadOpensNothing)
{
    const std::vector<char> bytes = WriteFast(&fDoc);
    const int32_t shapes = WordAt(bytes, kShapeSlot);
    const int32_t shapesLength = WordAt(bytes, kShapeSlot + 4);
    // Keeps the cuts apart and in order: with a length of 1001 they fall 30, 500 and 1000 bytes
    // into the chunk.
    ASSERT_GT(shapesLength, 1000);
    // Files cut in the header, at the start, middle and end of the shapes chunk, and before
    // the last byte of the chunks that are read: the windowed reader fails as the reader of
    // the whole bytes does.
    for (const int32_t cut :
        {100, shapes + 30, shapes + shapesLength / 2, shapes + shapesLength - 1}) {
        SCOPED_TRACE(cut);
        const std::vector<char> torn(bytes.begin(), bytes.begin() + cut);
        // Both codes start at 0, so a reader that fails without setting its code is caught.
        short whole = 0;
        EXPECT_FALSE(ReadFast(torn, &whole));
        EXPECT_NE(whole, 0);
        MemoryStreamDevice device;
        device.fBytes = torn;
        QLDeviceStream in(&device, 256);
        short code = 0;
        EXPECT_FALSE(DocPtr(ReadNativeDocument(&in, false, &code)));
        EXPECT_EQ(code, whole);
    }
    // A device that stops delivering part-way through the shapes: the stream knows it failed
    // and the reader opens nothing.
    for (const int64_t from : {int64_t(700), int64_t(shapes) + shapesLength / 2}) {
        SCOPED_TRACE(from);
        MemoryStreamDevice device;
        device.fBytes = bytes;
        device.fFailReadsFrom = from;
        QLDeviceStream in(&device, 256);
        short code = 0;
        EXPECT_FALSE(DocPtr(ReadNativeDocument(&in, false, &code)));
        EXPECT_NE(code, 0);
        EXPECT_TRUE(in.HasFailed());
    }
}
