/*
 * Reads drawing records so that their texts reach a callback, and discards the rest. A shape list
 * is a checked count, then one record at a time through ReadOneShape, which has the factory build
 * the shape and then takes its info strings and link entries. The parts must be consumed in stored
 * order, since each begins where the last one ended. Group membership is gathered along the way
 * and its depth is checked after the last shape, when the callback has already received the texts.
 */
#include "importer/ImporterReaders.h"

#include "engine/fileio/ShapeFactory.h"
#include "engine/fileio/TextShapeContent.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/GroupNesting.h"
#include "engine/stream/DataBlock.h"
#include "engine/stream/LStream.h"
#include "engine/stream/PropListElem.h"
#include "engine/text/CQLText.h"
#include "engine/text/ObjcObjectWrapper.h"

#include <unordered_map>
#include <vector>

namespace {

// The smallest shape record and link entry on the stream.
constexpr int64_t kMinShapeRecordBytes = 12;
constexpr int64_t kMinLinkEntryBytes = 36;

// A count read from the stream that its remaining bytes cannot hold is damage.
void CheckCount(LStream* stream, uint64_t count, int64_t minBytesEach)
{
    // Dividing instead of multiplying keeps a huge count from overflowing. With 30 bytes left and
    // 12 per record, 30 / 12 = 2, so a count of 3 is refused.
    const int64_t left = int64_t(stream->GetLength()) - int64_t(stream->GetMarker());
    if (left < 0 || count > uint64_t(left / minBytesEach))
        LException::Throw(kErrReadError);
}

// The member identities of each container of one shape list, by its own identity.
using ContainerMembers = std::unordered_map<uint64_t, std::vector<uint64_t>>;

std::unique_ptr<CQLShape> ReadOneShape(LStream* stream, const TextCallback& callback);

} // namespace

namespace ImporterReaders {

void ReadFromStream_CDocObjectInfo(LStream* stream, CDocument*, const TextCallback& callback)
{
    RequireTextCallback(callback);
    std::string names[4];
    for (std::string& name : names)
        *stream >> name;
    for (const std::string& name : names)
        callback(name);
}

void ReadFromStream_AllShapes(LStream* stream, Layer*, TDynamicArray<CQLShape*>*, int16_t,
    CGlobalsManager*, const TextCallback& callback)
{
    RequireTextCallback(callback);
    uint64_t count = 0;
    *stream >> count;
    CheckCount(stream, count, kMinShapeRecordBytes);
    // Groups nested deeper than the program opens fail here as they do there.
    ContainerMembers containers;
    for (uint64_t i = 0; i < count; ++i) {
        const std::unique_ptr<CQLShape> shape = ReadOneShape(stream, callback);
        if (!shape->IsContainer())
            continue;
        // The shape is destroyed at the end of this pass, so its identities are copied out. They
        // are used here as numbers and not followed as pointers. Indexing makes an entry even for
        // an empty container, and containers with the same identity share one.
        std::vector<uint64_t>& members = containers[uint64_t(uintptr_t(shape->fPrev))];
        for (long m = 0; m < shape->GetShapeCount(); ++m)
            members.push_back(uint64_t(uintptr_t(shape->GetShape(m))));
    }
    if (containers.empty())
        return;
    std::vector<uint64_t> roots;
    roots.reserve(containers.size());
    // Every container is a starting point, so the deepest chain is measured wherever it begins in
    // the list.
    for (const auto& [identity, members] : containers)
        roots.push_back(identity);
    const auto members = [&containers](uint64_t identity, std::vector<uint64_t>& out) {
        // An identity that is no container in this list gives false and leaves out untouched.
        const auto it = containers.find(identity);
        if (it == containers.end())
            return false;
        out.insert(out.end(), it->second.begin(), it->second.end());
        return true;
    };
    if (NestingDepth(roots, members) > kMaxGroupNesting)
        LException::Throw(kErrReadError);
}

void ReadShapeFromStream(LStream* stream, Layer*, HashTable*, CGlobalsManager*,
    TDynamicArray<CQLShape*>*, const TextCallback& callback)
{
    ReadOneShape(stream, callback);
}

} // namespace ImporterReaders

namespace {

std::unique_ptr<CQLShape> ReadOneShape(LStream* stream, const TextCallback& callback)
{
    RequireTextCallback(callback);
    int32_t type = 0, reserved1 = 0, reserved2 = 0;
    *stream >> type >> reserved1 >> reserved2;
    // The class data of an unknown type has no stored length: nothing after it can be found.
    std::unique_ptr<CQLShape> shape = ImporterReaders::CreateShapeObjectFromStream(stream, type, callback);
    if (!shape)
        LException::Throw(kErrReadError);
    if (shape->HasObjectInfo()) {
        for (int i = 0; i < 5; ++i) {
            std::string text;
            *stream >> text;
            callback(text);
        }
    }
    uint64_t count = 0;
    *stream >> count;
    CheckCount(stream, count, kMinLinkEntryBytes);
    for (uint64_t i = 0; i < count; ++i) {
        PropListElem entry;
        *stream >> entry;
        // The entry is read to move the stream past it; its data goes unused and is released at
        // once.
        DisposeDataBlock(entry.fData);
    }
    return shape;
}

} // namespace

namespace ImporterReaders {

std::unique_ptr<CQLShape> CreateShapeObjectFromStream(
    LStream* stream, int32_t typeId, const TextCallback& callback)
{
    // The leading :: picks the program's factory; without it this function would call itself
    // without end.
    std::unique_ptr<CQLShape> shape(::CreateShapeObjectFromStream(stream, typeId, callback));
    if (typeId == CQLText::kTypeId || typeId == CQLText::kOlderTypeId) {
        // The cast gives null for a null shape, so a failed creation passes through to
        // ReadOneShape, which throws.
        if (auto* text = dynamic_cast<CQLText*>(shape.get())) {
            std::unique_ptr<ObjcObjectWrapper> storage = CopyPlatformTextStorage(*text);
            callback(StringFromTextData(storage.get()));
        }
    }
    return shape;
}

} // namespace ImporterReaders
