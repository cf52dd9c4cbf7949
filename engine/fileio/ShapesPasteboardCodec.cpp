/*
 * Packs a layer's selection into one byte blob and unpacks such a blob into a new layer of shapes.
 * Both directions work through a directory of offset and length pairs: the encoder zero-fills it,
 * appends each section and patches its entry, and the decoder opens a bounded stream per section
 * or skips an absent one. Text pairs name shapes by their position in the flattened shape list, so
 * both sides must keep the same shape order. Decoding collects everything in the new layer and in
 * local lists before the merge steps touch the destination.
 */
#include "engine/fileio/ShapesPasteboardCodec.h"

#include "engine/document/CDocument.h"
#include "engine/fileio/FillEntities.h"
#include "engine/fileio/GatherShapeAction.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/text/CQLText.h"

#include <new>
#include <unordered_set>

namespace {

constexpr int16_t kBlobVersion = 8;
constexpr int32_t kNoBitmap = -1;

void WriteSection(LStream* stream, int32_t slot, const std::function<void()>& write)
{
    // The writer notes the current position as the section's start, so it has to exist before
    // write() runs. If write() throws, Close is skipped and the entry keeps its zeros.
    ChunkWriter writer(stream, slot);
    write();
    writer.Close();
}

// The bytes of one section as a stream of their own, so that no reader passes its end; null
// when the section is absent. An entry that points outside the blob throws -19.
std::unique_ptr<QLMemoryStream> SectionStream(QByteArray& blob, int32_t slot)
{
    if (blob.size() < slot + 8)
        return nullptr;
    QLMemoryStream directory(blob.data() + slot, 8, false);
    int32_t offset = 0, length = 0;
    directory >> offset >> length;
    if (length == 0)
        return nullptr;
    // The sum is taken in 64 bits because an offset of 2147483647 plus a length of 1 would
    // overflow int32_t. An offset below 96 would point into the directory itself.
    if (offset < kBlobDirectorySize || length < 0 || int64_t(offset) + length > blob.size())
        LException::Throw(kErrReadError);
    return std::make_unique<QLMemoryStream>(blob.data() + offset, length, false);
}

void MergeBitmaps(ShapesPasteboardLayer* layer, Layer* destination,
    const std::vector<CQLShape*>& shapes, bool sameDocument)
{
    CRetainCollection* list = destination->GetBitmapList();
    // Grouping by blob index lets shapes that share an image share one list element: three shapes
    // with index 4 cause at most one Add and all get the same new ID.
    std::map<int32_t, std::vector<CQLBitmap*>> byIndex;
    for (CQLShape* s : shapes) {
        if (auto* bitmap = dynamic_cast<CQLBitmap*>(s))
            byIndex[bitmap->GetBitmapID()].push_back(bitmap);
    }
    CRetainCollection& own = layer->GetOwnBitmaps();
    for (auto& [index, bitmaps] : byIndex) {
        BitmapListElem* element = index >= 0 ? own.Get(uint32_t(index)) : nullptr;
        BitmapImage* image = element ? element->GetImageData() : nullptr;
        int64_t id = -1;
        if (image && list) {
            if (sameDocument) {
                // In the document of origin an element that already holds the same image is
                // reused, so pasting there does not add it twice. For another document the search
                // is skipped and a copy is added.
                for (const auto& [key, held] : list->Elements()) {
                    if (held && held->GetImageData() && held->GetImageData()->IsSameImage(*image)) {
                        id = key;
                        break;
                    }
                }
            }
            if (id < 0) {
                auto copy = std::make_unique<BitmapImage>(*image);
                id = list->Add(new BitmapListElem(copy.release(), 0));
            }
        }
        for (CQLBitmap* bitmap : bitmaps) {
            // The blob index must not survive when it has no image behind it: from here on the
            // number is looked up in the destination's list, where it could name an unrelated
            // image.
            bitmap->SetBitmapID(id < 0 ? kNoBitmap : int32_t(id));
            bitmap->SetSurfaceManager(destination);
            if (id >= 0)
                bitmap->ResolveBitmapListElem();
        }
    }
    layer->SetBitmapsMerged();
}

} // namespace

uint64_t DocumentToken(const CDocument* document)
{
    // The address serves only as a number to compare; the decoder does not turn it back into a
    // pointer.
    return uint64_t(reinterpret_cast<uintptr_t>(document));
}

std::vector<ComplexPoint*> ChooseLinkedPoints(const std::vector<CQLShape*>& shapes)
{
    const std::unordered_set<const CQLShape*> copied(shapes.begin(), shapes.end());
    std::unordered_set<const LinkedPoint*> followed;
    for (CQLShape* s : shapes) {
        const long n = s->GetNumShapePoints();
        for (long i = 0; i < n; ++i) {
            const DBPoint* vertex = s->GetShapeDBPointConst(i);
            if (vertex && vertex->GetLinkedPoint())
                followed.insert(vertex->GetLinkedPoint());
        }
    }
    std::vector<ComplexPoint*> all;
    CollectAllComplexPoints(all);
    std::vector<ComplexPoint*> chosen;
    // Walking the full point list rather than the followed set gives the result a defined order,
    // which an unordered_set lacks.
    for (ComplexPoint* p : all) {
        auto* point = dynamic_cast<LinkedPoint*>(p);
        if (!point || !followed.count(point))
            continue;
        // One follower outside the copied shapes rules the point out: a point followed by A and B
        // is dropped when only A is copied. A follower entry without a shape does not count
        // against it.
        bool inside = true;
        TDynamicArray<LinkFollower>* followers = point->GetFollowers();
        for (uint64_t i = 0; inside && i < followers->GetCount(); ++i) {
            const CQLShape* shape = (*followers)[i].fShape;
            if (shape && !copied.count(shape))
                inside = false;
        }
        if (inside)
            chosen.push_back(p);
    }
    return chosen;
}

QByteArray EncodeSelectedShapes(Layer* layer)
{
    if (!layer)
        return {};
    ShapeArray selection;
    Layer::GetSelectedShapes(layer, &selection);
    if (selection.GetCount() == 0)
        return {};

    CRetainCollection gathered;
    CRetainCollection* documentBitmaps = layer->GetBitmapList();
    GatherBitmapsAction bitmaps([&](CQLShape* s) {
        auto* bitmap = static_cast<CQLBitmap*>(s);
        // A negative ID wraps to a large key, -1 to 4294967295. Nothing is stored under such a
        // key, because the sign test below returns before Set.
        const uint32_t id = uint32_t(bitmap->GetBitmapID());
        if (BitmapListElem* held = gathered.Get(id)) {
            held->IncrementUseCount();
            return;
        }
        BitmapListElem* source = documentBitmaps ? documentBitmaps->Get(id) : nullptr;
        if (!source || !source->GetImageData() || bitmap->GetBitmapID() < 0)
            return;
        auto image = std::make_unique<BitmapImage>(*source->GetImageData());
        gathered.Set(id, new BitmapListElem(image.release(), 1));
    });
    bitmaps.GatherFromArray(selection);

    TDynamicArray<CQLShape*> all;
    // The same shapes in the same order as in the array above; the section writers take the array,
    // while the linked point choice and the text positions work on the vector.
    std::vector<CQLShape*> allList;
    GatherGroupMembersAction members([&](CQLShape* s) {
        all.Append(s);
        allList.push_back(s);
    });
    members.GatherFromArray(selection);

    QLMemoryStream stream;
    ShapeIdentityScope identities;
    // Twelve zero pairs reserve the directory, so the first section starts at byte 96. A slot that
    // is not patched later keeps length 0, which the decoder takes as absent.
    PadWithZeroPairs(kBlobDirectorySize, &stream);
    BitmapIdMap bitmapIds;
    // Images are written before shapes because this step fills bitmapIds, which the shape writer
    // needs.
    WriteSection(
        &stream, kBlobBitmapsSlot, [&] { WriteBitmapListToStream(stream, gathered, bitmapIds); });
    NotifyComplexPointsBegin(nullptr);
    try {
        WriteSection(&stream, kBlobShapesSlot, [&] { WriteShapeArray(&stream, all, &bitmapIds); });
    } catch (...) {
        // The begin notification needs its end on the failure path too, so it is sent before the
        // exception travels on.
        NotifyComplexPointsEnd(nullptr);
        throw;
    }
    NotifyComplexPointsEnd(nullptr);
    WriteSection(&stream, kBlobTokenSlot, [&] { stream << DocumentToken(layer->GetDocument()); });
    WriteSection(
        &stream, kBlobColorsSlot, [&] { WriteFillEntityToStream(stream, all, kColorFillType); });
    WriteSection(&stream, kBlobPatternsSlot,
        [&] { WriteFillEntityToStream(stream, all, kPatternFillType); });
    WriteSection(&stream, kBlobScaleSlot, [&] {
        const LongRatio scale = layer->GetScaleRatio();
        stream << scale.fN << scale.fD;
    });
    WriteSection(&stream, kBlobLinkedPointsSlot,
        [&] { WriteComplexPointsToStream(&stream, ChooseLinkedPoints(allList)); });
    WriteSection(&stream, kBlobTextLinksSlot, [&] {
        // Top-level texts of the selection whose next text is also copied.
        std::map<const CQLShape*, int32_t> positions;
        for (size_t i = 0; i < allList.size(); ++i)
            positions.emplace(allList[i], int32_t(i));
        std::vector<TextLinkPair> pairs;
        for (uint64_t i = 0; i < layer->GetSelection().GetCount(); ++i) {
            auto* text = dynamic_cast<CQLText*>(layer->GetSelection()[i]);
            if (!text || text->GetOwner() || !text->IsSelected())
                continue;
            // With this text at position 2 and its next text at position 5, the pair is {2, 5}.
            // The last text of a chain, or one whose successor is not copied, adds no pair.
            const auto self = positions.find(text);
            const auto next = positions.find(text->GetNextLinkedText());
            if (self != positions.end() && next != positions.end())
                pairs.push_back(TextLinkPair {self->second, next->second});
        }
        WriteTextLinkPairs(stream, pairs);
    });
    // The bytes are copied out because the stream is destroyed on return.
    return QByteArray(stream.GetData(), stream.GetLength());
}

std::unique_ptr<ShapesPasteboardLayer> DecodeShapesBlob(
    const QByteArray& blob, Layer* destination, const LinkTexts& link)
{
    if (!destination || blob.size() < 8)
        return nullptr;
    // A deep copy gives the section streams a writable buffer and leaves the caller's blob alone.
    QByteArray bytes(blob.constData(), blob.size());
    std::unique_ptr<ShapesPasteboardLayer> layer;
    ComplexPointScope links;
    // A blob that fails part-way leaves its shapes without a link before they go, and then
    // no point it made.
    const auto discard = [&layer, &links] {
        if (layer)
            UnlinkShapeChain(layer->GetFirstShape());
        layer.reset();
        links.DiscardPoints();
        return nullptr;
    };
    try {
        layer = std::make_unique<ShapesPasteboardLayer>(destination);
        TDynamicArray<CQLShape*> read;
        ColorEntries colors;
        PatternEntries patterns;
        bool sameDocument = false;
        if (auto section = SectionStream(bytes, kBlobTokenSlot)) {
            uint64_t token = 0;
            *section >> token;
            // A destination without a document does not count as the same one, even if the blob
            // was also written without a document. A match only permits the image search in
            // MergeBitmaps; the image comparison still decides.
            sameDocument
                = destination->GetDocument() && token == DocumentToken(destination->GetDocument());
        }
        // Images come before shapes, since until the merge the layer answers its own list when a
        // bitmap shape asks for its image.
        if (auto section = SectionStream(bytes, kBlobBitmapsSlot))
            ReadBitmapList(*section, layer->GetOwnBitmaps(), kBlobVersion);
        if (auto section = SectionStream(bytes, kBlobShapesSlot))
            ReadFromStream_AllShapes(
                section.get(), layer.get(), &read, kBlobVersion, destination, NoTextCallback());
        if (auto section = SectionStream(bytes, kBlobPatternsSlot))
            ReadPatternEntries(*section, patterns);
        if (auto section = SectionStream(bytes, kBlobColorsSlot))
            ReadColorEntries(*section, colors);
        if (auto section = SectionStream(bytes, kBlobScaleSlot)) {
            LongRatio scale;
            *section >> scale.fN >> scale.fD;
            if (!layer->SetScale(scale))
                LException::Throw(kErrReadError);
        }
        std::vector<CQLShape*> shapes;
        // Linked points and text pairs are resolved against this vector, so it must keep the order
        // in which the shapes were read.
        shapes.reserve(size_t(read.GetCount()));
        for (uint64_t i = 0; i < read.GetCount(); ++i)
            shapes.push_back(read[i]);
        if (auto section = SectionStream(bytes, kBlobLinkedPointsSlot))
            ReadComplexPointsFromStream(section.get(), shapes, kBlobVersion);
        if (auto section = SectionStream(bytes, kBlobTextLinksSlot))
            ReadTextLinkPairs(*section, shapes, link);

        // Everything is read: only now does the destination document change.
        MergeBitmaps(layer.get(), destination, shapes, sameDocument);
        MergePatternEntries(layer.get(), patterns);
        MergeColorEntries(layer.get(), colors);
        return layer;
    } catch (const LException&) {
        return discard();
    } catch (const std::bad_alloc&) {
        return discard();
    }
}
