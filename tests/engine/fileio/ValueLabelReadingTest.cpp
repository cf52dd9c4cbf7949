#include "engine/shapes/ShapeTestSupport.h"

#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/ShapeIdentities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace shape_test;

namespace {

uint32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8
        | uint32_t(b[at + 3]);
}

void PutI64(std::vector<uint8_t>& b, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * (7 - i)));
}

// Each area label of the list (it has no links) gets the identity in the first of its last
// two reserved words, as labels of version 6 files carried their dimension string.
void NameOlderString(std::vector<uint8_t>& bytes, uint64_t identity)
{
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t type = Word(bytes, at);
        const size_t end = at + 12 + Word(bytes, at + 4);
        if (type == 74)
            PutI64(bytes, end - 24, identity);
        at = end;
    }
}

std::unique_ptr<CQLRectangle> Rect(const CoordRect& r)
{
    auto rect = std::make_unique<CQLRectangle>(10);
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(r, i));
    rect->RecalcExtents();
    return rect;
}

// Deletes what a read left in the layer, labels first.
void Empty(Layer& layer)
{
    std::vector<CQLShape*> all;
    while (CQLShape* s = layer.GetFirstShape()) {
        layer.UnlinkShape(s);
        all.push_back(s);
    }
    std::stable_partition(all.begin(), all.end(),
        [](CQLShape* s) { return dynamic_cast<CQLDependentValueShape*>(s) != nullptr; });
    for (CQLShape* s : all) {
        if (s->IsContainer())
            s->SetShapeCount(0);
        delete s;
    }
}

// A rectangle, an older dimension string and two area labels that both name the string.
std::vector<uint8_t> OlderFile()
{
    auto rect = Rect(CoordRect(0, 0, 10, 20));
    CQLDimStr string;
    string.fText = "two hundred";
    string.fFontName = "DejaVu Sans";
    string.fFontSize = 9;
    string.fDimFlags = 0;
    string.SetFillModel(FillModel(1, 4, 0.5f, 1.0f));
    CQLArea first, second;
    first.SetMeasuredShape(rect.get());
    first.EnterInLinkTable();
    first.fText = "old";
    second.fText = "other";
    second.fFontSize = 14;

    ShapeIdentityScope scope;
    TDynamicArray<CQLShape*> list;
    for (CQLShape* s : {static_cast<CQLShape*>(rect.get()), static_cast<CQLShape*>(&string),
             static_cast<CQLShape*>(&first), static_cast<CQLShape*>(&second)})
        list.Append(s);
    QLMemoryStream out;
    WriteShapeArray(&out, list, nullptr);
    std::vector<uint8_t> bytes = StreamBytes(out);
    NameOlderString(bytes, ShapeIdentityScope::IdentityOf(&string));
    first.DetachFromShape();
    return bytes;
}

TEST(ValueLabelReading, OlderLabelTakesOverItsDimensionString)
{
    const std::vector<uint8_t> bytes = OlderFile();
    Layer layer;
    TDynamicArray<CQLShape*> all;
    QLMemoryStream in = StreamOf(bytes);
    ReadFromStream_AllShapes(&in, &layer, &all, 6, nullptr, NoTextCallback());

    std::vector<CQLShape*> listed;
    for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext)
        listed.push_back(s);
    ASSERT_EQ(listed.size(), 3u); // the string is gone
    auto* rect = listed[0];
    auto* label = dynamic_cast<CQLArea*>(listed[1]);
    auto* other = dynamic_cast<CQLArea*>(listed[2]);
    ASSERT_TRUE(label && other);
    EXPECT_EQ(label->fText, "two hundred");
    EXPECT_EQ(label->fFontName, "DejaVu Sans");
    EXPECT_FLOAT_EQ(label->fFontSize, 9);
    EXPECT_EQ(label->GetFillModel().fFillIndex, 4);
    // Not attached before: attached and pinned now; hidden, so its value waits.
    EXPECT_EQ(label->GetLabelFlags() & 0x101, 0x101);
    EXPECT_TRUE(label->GetLabelFlags() & CQLDependentValueShape::kStaleFlag);
    EXPECT_EQ(label->GetMeasuredShape(), rect);
    EXPECT_EQ(rect->GetAttachedArea(), label);
    // The string merges once: the second label keeps its own texts and measures nothing.
    EXPECT_EQ(other->fText, "other");
    EXPECT_FLOAT_EQ(other->fFontSize, 14);
    EXPECT_EQ(other->GetMeasuredShape(), nullptr);
    EXPECT_FALSE(other->GetLabelFlags() & CQLDependentValueShape::kAttachedFlag);
    // The list of all shapes keeps its numbering, with no entry for the string.
    ASSERT_EQ(all.GetCount(), 4u);
    EXPECT_EQ(all[1], nullptr);
    Empty(layer);

    // A version 7 file does not look at the word.
    QLMemoryStream again = StreamOf(bytes);
    ReadFromStream_AllShapes(&again, &layer, nullptr, 7, nullptr, NoTextCallback());
    EXPECT_EQ(Layer::CountShapes(&layer), 4u);
    Empty(layer);
}

TEST(ValueLabelReading, OlderFileCutAnywhereFailsCleanly)
{
    const std::vector<uint8_t> bytes = OlderFile();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Layer layer;
        TDynamicArray<CQLShape*> all;
        QLMemoryStream in
            = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_ANY_THROW(ReadFromStream_AllShapes(&in, &layer, &all, 6, nullptr, NoTextCallback())) << cut;
        Empty(layer);
    }
}

TEST(ValueLabelReading, LabelsFindTheirShapesAndGroups)
{
    auto rect = Rect(CoordRect(0, 0, 10, 10));
    CQLGroupShape group;
    group.AddShape(rect.get());
    CQLGroupShape elsewhere;
    CQLArea area;
    area.SetMeasuredShape(rect.get());
    area.EnterInLinkTable();
    area.SetLabelFlags(0x7);
    elsewhere.AddShape(&area); // a stray: its shape is in another group
    CQLPerimeter perimeter;
    perimeter.SetMeasuredShape(rect.get());
    perimeter.EnterInLinkTable();
    perimeter.SetLabelFlags(0x7);

    ShapeIdentityScope scope;
    TDynamicArray<CQLShape*> list;
    for (CQLShape* s : {static_cast<CQLShape*>(rect.get()), static_cast<CQLShape*>(&group),
             static_cast<CQLShape*>(&elsewhere), static_cast<CQLShape*>(&area),
             static_cast<CQLShape*>(&perimeter)})
        list.Append(s);
    QLMemoryStream out;
    WriteShapeArray(&out, list, nullptr);
    area.DetachFromShape();
    perimeter.DetachFromShape();
    group.SetShapeCount(0);
    elsewhere.SetShapeCount(0);

    Layer layer;
    QLMemoryStream in = StreamOf(StreamBytes(out));
    ReadFromStream_AllShapes(&in, &layer, nullptr, 8, nullptr, NoTextCallback());
    std::vector<CQLShape*> read;
    for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext)
        read.push_back(s);
    ASSERT_EQ(read.size(), 5u);
    auto* readArea = dynamic_cast<CQLArea*>(read[3]);
    auto* readPerimeter = dynamic_cast<CQLPerimeter*>(read[4]);
    ASSERT_TRUE(readArea && readPerimeter);
    EXPECT_EQ(readArea->GetMeasuredShape(), read[0]);
    EXPECT_EQ(readPerimeter->GetMeasuredShape(), read[0]);
    EXPECT_EQ(read[0]->GetAttachedPerimeter(), readPerimeter);
    // Following labels join their shape's group; the area label left the other one.
    EXPECT_EQ(readArea->GetOwner(), read[1]);
    EXPECT_EQ(readPerimeter->GetOwner(), read[1]);
    EXPECT_EQ(read[2]->GetShapeCount(), 0);
    EXPECT_EQ(read[1]->GetShapeCount(), 3);
    // Values are measured again.
    EXPECT_DOUBLE_EQ(readArea->fValue, 100);
    EXPECT_DOUBLE_EQ(readPerimeter->fValue, 40);
    Empty(layer);
}

} // namespace
