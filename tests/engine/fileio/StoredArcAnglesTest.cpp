/*
 * Stores arcs in a native document and in a clipboard blob, overwrites one stored angle with a
 * huge or non-finite value, and reads the result. The same table of cases drives both tests, and
 * one helper checks the angles, the sweep and the extents. Reads are timed as well, because
 * reducing an angle turn by turn would take very long or not end at all for such values.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/fileio/FileioTestSupport.h"

#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/fileio/TextChainLinking.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/LinkedPoint.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

using namespace document_test;
using fileio_test::ByteStream;
using fileio_test::ReplaceF64;
using fileio_test::Written;

namespace {

// Both angles are exact in float and double, so comparisons need no tolerance and their eight
// bytes can be searched for in the written data.
constexpr double kStart = 12.375;
constexpr double kEnd = 301.625;
constexpr double kInf = std::numeric_limits<double>::infinity();

// One stored angle changed to a damaged value, and the angles that are read for it.
struct DamagedAngle {
    bool fEnd;
    double fStored;
    float fReadStart;
    float fReadEnd;
};

// Large angles keep their remainder after division by 360, sign included: 1e10 is 27777777 turns
// and 280, so -1e10 gives -280. Infinity and NaN have no remainder and become 0. The last case,
// 700.5, is under 720 and stays.
const DamagedAngle kDamaged[] = {
    {true, 1e10, float(kStart), 280},
    {true, 1e30, float(kStart), float(std::fmod(1e30, 360.0))},
    {true, kInf, float(kStart), 0},
    {true, std::nan(""), float(kStart), 0},
    {false, -1e10, -280, float(kEnd)},
    {false, -kInf, 0, float(kEnd)},
    // Within two turns an angle is kept as stored.
    {true, 700.5, float(kStart), 700.5f},
};

CQLEArcShape* NewArc(int type)
{
    LongArcSketcherBlock block;
    block.fID = type;
    // Type 22 gets unequal radii, 10 and 20, while the other types get 10 for both.
    block.fRadii = CoordPoint(10, type == 22 ? 20 : 10);
    block.fStartAngle = float(kStart);
    block.fEndAngle = float(kEnd);
    block.fFirstPoint = CoordPoint(0, 10);
    block.fSecondPoint = CoordPoint(-10, 0);
    block.fThirdPoint = CoordPoint(-7, 7);
    return new CQLEArcShape(block);
}

template <typename Read> double SecondsFor(Read read)
{
    // The steady clock cannot be set back, so a change of the system time does not distort the
    // result.
    const auto from = std::chrono::steady_clock::now();
    read();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void ExpectReadAngles(CQLShape* shape, const DamagedAngle& c)
{
    // A failed assertion leaves this helper but not the calling test, which goes on with its own
    // remaining steps.
    auto* arc = dynamic_cast<CQLEArcShape*>(shape);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->fStartAngle, c.fReadStart);
    EXPECT_EQ(arc->fEndAngle, c.fReadEnd);
    EXPECT_TRUE(std::isfinite(arc->GetSweep()));
    // A sweep has to be less than a full turn and must not be positive, whatever the stored angles
    // were.
    EXPECT_GT(arc->GetSweep(), -360);
    EXPECT_LE(arc->GetSweep(), 0);
    EXPECT_TRUE(IsValidCoordRect(arc->GetExtents()));
}

class StoredArcAngles : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fLayer = AddLayer("Arcs");
        // The arcs share the same two angles, so a byte search meets those of the first arc first.
        for (int type : {21, 22, 23}) {
            CQLEArcShape* arc = NewArc(type);
            fLayer->AppendShape(arc);
            arc->RecalcExtents();
        }
    }
    void TearDown() override
    {
        ClearShapeWriteIndices();
        DocumentFixture::TearDown();
    }
    Layer* fLayer = nullptr;
};

} // namespace

TEST_F(StoredArcAngles, DrawingsWithDamagedAnglesOpenAtOnce)
{
    QLMemoryStream out;
    ASSERT_EQ(WriteNativeDocument(&out, &fDoc), 0);
    const QByteArray file = Written(out);
    for (const DamagedAngle& c : kDamaged) {
        SCOPED_TRACE(testing::Message() << c.fStored);
        // The three arcs hold the same angles; damage the first one's.
        QByteArray damaged = file;
        const double target = c.fEnd ? kEnd : kStart;
        const qsizetype at = damaged.indexOf(fileio_test::Bytes().F64(target).Data());
        // indexOf gives -1 when the bytes are not found, and replacing at that position would not
        // damage the arc.
        ASSERT_GE(at, 0);
        damaged.replace(at, 8, fileio_test::Bytes().F64(c.fStored).Data());

        short code = 1;
        CDocument* doc = nullptr;
        // Subtracting 360 from 1e30 leaves a double unchanged, so a loop that did so would not
        // finish. The limit of one second catches slow reductions that do end.
        const double seconds = SecondsFor([&] {
            ByteStream in(damaged);
            doc = ReadNativeDocument(&in, false, &code);
        });
        EXPECT_LT(seconds, 1.0);
        ASSERT_NE(doc, nullptr) << code;
        Layer* layer = doc->GetFirstLayer();
        ASSERT_NE(layer, nullptr);
        ExpectReadAngles(layer->GetFirstShape(), c);
        QLMemoryStream again;
        // The document that was read must also be writable again, so the repaired angles cannot
        // block a later save.
        EXPECT_EQ(WriteNativeDocument(&again, doc), 0);
        // The reader hands over a raw pointer, so the test has to close and delete the document
        // itself in each pass.
        doc->Close();
        delete doc;
    }
}

TEST_F(StoredArcAngles, ShapesBlobsWithDamagedAnglesPasteAtOnce)
{
    CQLShape* first = fLayer->GetFirstShape();
    // One selected arc is enough here, as the damage goes into its angles alone.
    fLayer->SelectShape(first, false);
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    ASSERT_FALSE(blob.isEmpty());
    for (const DamagedAngle& c : kDamaged) {
        SCOPED_TRACE(testing::Message() << c.fStored);
        QByteArray damaged = blob;
        // The replacement reports whether the angle was found. Without this check an intact blob
        // could pass for a damaged one.
        ASSERT_TRUE(ReplaceF64(damaged, c.fEnd ? kEnd : kStart, c.fStored));
        std::unique_ptr<ShapesPasteboardLayer> pasted;
        const double seconds
            = SecondsFor([&] { pasted = DecodeShapesBlob(damaged, fLayer, &LinkReadTextPair); });
        EXPECT_LT(seconds, 1.0);
        ASSERT_TRUE(pasted);
        ExpectReadAngles(pasted->GetFirstShape(), c);
    }
}
