/*
 * Builds the groups, value labels, object info and bitmaps that picture comments describe, working
 * on the shared import state. An opened container joins the one already open and becomes current;
 * closing it makes its owner current again, so nesting follows the owner links and needs no stack
 * of its own. A value label or object info waits in the state as a pending record and is moved out
 * when taken, so it is used once. Data blocks are collected until MakePictureBitmap joins them,
 * and an image already in the layer's bitmap list is reused instead of added again.
 */
#include "engine/picture/PictureGroups.h"

#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictPixMapImage.h"
#include "engine/picture/PictRecordSwaps.h"
#include "engine/picture/PictRecordView.h"
#include "engine/picture/PictureObjectRecords.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/DBPoint.h"

#include <QString>

#include <array>
#include <memory>
#include <numeric>

namespace {

constexpr int kGroupAddFlags = 45;

// Hashes the whole pixel buffer and then its shape. Equal hashes only make two images candidates;
// FindEqualBitmap still compares them.
size_t ImageHash(const BitmapImage& image)
{
    const QImage& q = image.GetImage();
    size_t h = qHashBits(q.constBits(), size_t(q.sizeInBytes()));
    // Without these, a 2 by 8 and an 8 by 2 image holding the same bytes would hash alike.
    for (const size_t v :
        {size_t(q.width()), size_t(q.height()), size_t(q.format()), size_t(q.bytesPerLine())})
        h = h * 1000003u ^ v;
    return h;
}

// The id of an equal image in the list, through the conversion's index of it.
bool FindEqualBitmap(CRetainCollection& list, const BitmapImage& image, size_t hash, uint32_t* id)
{
    PictImportState& s = GetPictImportState();
    // The index is built from the list on the first search only. Whoever adds to the list
    // afterwards must enter the new id as well, as MakePictureBitmap does.
    if (!s.fBitmapIndexBuilt) {
        for (const auto& [key, element] : list.Elements()) {
            if (BitmapImage* held = element ? element->GetImageData() : nullptr)
                s.fBitmapIndex.emplace(ImageHash(*held), key);
        }
        s.fBitmapIndexBuilt = true;
    }
    // Several images may share a hash, so each candidate is looked up again and compared; an id
    // whose element or image is gone is passed over.
    const auto [first, last] = s.fBitmapIndex.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        BitmapListElem* element = list.Get(it->second);
        BitmapImage* held = element ? element->GetImageData() : nullptr;
        if (held && held->IsSameImage(image)) {
            *id = it->second;
            return true;
        }
    }
    return false;
}

// The order matters: the shape must join the old current group before it becomes current itself,
// or it would be added as its own member. The outer count is not saved, since ClosePictureGroup
// reads it back from the owner.
void AddOpenedContainer(CQLShape* shape)
{
    PictImportState& s = GetPictImportState();
    AddToOpenPictureGroup(shape);
    s.fGroup = shape;
    s.fGroupMemberCount = 0;
    s.fLayer->AddShape(shape, nullptr, kGroupAddFlags, true);
    AfterAddPictureShape(shape);
}

} // namespace

void OpenPictureGroup()
{
    PictImportState& s = GetPictImportState();
    if ((s.fFlags & PictImportState::kIgnoreDrawing) || !s.fLayer)
        return;
    auto* group = new CQLGroupShape;
    group->SetSurfaceManager(s.fLayer);
    group->SetShapeCount(0);
    PenModel pen;
    MakePicturePen(pen);
    group->fPenModel = pen;
    AddOpenedContainer(group);
}

void OpenPictureMetaPoly()
{
    PictImportState& s = GetPictImportState();
    if ((s.fFlags & PictImportState::kIgnoreDrawing) || !s.fLayer)
        return;
    auto* meta = new CQLMetaPolyShape;
    meta->SetSurfaceManager(s.fLayer);
    s.fLastShape = meta;
    meta->SetClosed(true);
    PenModel pen;
    MakePicturePen(pen);
    meta->fPenModel = pen;
    // The current fill belongs to the meta-polygon as a whole. Clearing it keeps the members that
    // follow from taking it too.
    meta->SetFillModel(s.fCurrentFill);
    s.fCurrentFill.fFillType = 0;
    s.fCurrentFill.fFillIndex = 0;
    AddOpenedContainer(meta);
}

void AddToOpenPictureGroup(CQLShape* shape)
{
    PictImportState& s = GetPictImportState();
    // With no open container the shape simply stays on its own.
    if (!shape || (s.fFlags & PictImportState::kIgnoreDrawing) || !s.fGroup)
        return;
    shape->SetOwner(s.fGroup);
    if (s.fFlags & PictImportState::kMetaPolyOpen) {
        shape->SetFlags(CQLShape::kMemberFlag);
        // The reverse flag serves one member and is then cleared; outside a meta-polygon it is
        // left as it is.
        if (s.fFlags & PictImportState::kReverseNext) {
            shape->SetReversed(true);
            s.fFlags &= uint16_t(~PictImportState::kReverseNext);
        }
    }
    // The count grows before the slot is filled: the third member raises it from 2 to 3 and goes
    // into slot 2.
    s.fGroupMemberCount += 1;
    s.fGroup->SetShapeCount(long(s.fGroupMemberCount));
    s.fGroup->SetShape(long(s.fGroupMemberCount) - 1, shape);
}

void ClosePictureGroup()
{
    PictImportState& s = GetPictImportState();
    if ((s.fFlags & PictImportState::kIgnoreDrawing) || !s.fGroup)
        return;
    CQLShape* group = s.fGroup;
    // Read now, because an empty group is deleted below.
    CQLShape* owner = group->GetOwner();
    if (s.fGroupMemberCount == 0) {
        // Nothing went in: the group goes, and the group that holds it is current again.
        s.fLayer->UnlinkShape(group);
        // Layer, owner and last shape all let go of the group before it is deleted, so none keeps
        // a dangling pointer.
        if (owner)
            owner->RemoveShape(group);
        if (s.fLastShape == group)
            s.fLastShape = nullptr;
        delete group;
        s.fGroup = owner;
        s.fGroupMemberCount = owner ? uint32_t(std::max(0L, owner->GetShapeCount())) : 0;
        s.fFlags &= uint16_t(~PictImportState::kMetaPolyOpen);
        return;
    }
    group->SetShapeCount(long(s.fGroupMemberCount));
    group->RecalcExtents();
    group->UpdateDatum();
    s.fFlags &= uint16_t(~PictImportState::kMetaPolyOpen);
    if (group->fShapeType == CQLMetaPolyShape::kTypeId) {
        // The label joins this shape's owner, not the shape itself. The counter it raises is
        // replaced by the recount from the owner below.
        AttachPendingValueLabel(group);
        // The pen of the first member replaces the one given at opening.
        if (CQLShape* first = group->GetShape(0))
            group->SetPenModel(first->GetPenModel());
    }
    // Without an owner the old count remains, but AddToOpenPictureGroup ignores it while no group
    // is open and the next opening sets it to 0.
    s.fGroup = owner;
    if (owner)
        s.fGroupMemberCount = uint32_t(std::max(0L, owner->GetShapeCount()));
}

void AttachPendingValueLabel(CQLShape* shape)
{
    PictImportState& s = GetPictImportState();
    std::unique_ptr<std::array<uint8_t, 136>> record = std::move(s.fPendingValueLabel);
    if (!record || !shape || !s.fLayer)
        return;
    // The pending copy is in host order; its big-endian form is read like the other records.
    SwapValueLabelRecord(record->data(), record->size());
    const PictRecordView r {record->data(), record->size(), false};

    auto label = std::make_unique<CQLArea>();
    label->SetSurfaceManager(s.fLayer);
    // Only the low 16 bits are flags here: 0x00010003 gives 0x0003.
    label->SetLabelFlags(uint16_t(uint32_t(r.I32(116)) & 0xFFFF));
    label->fFontSize = float(r.U32(124));
    label->SetMeasuredShape(shape);
    label->SetLabelPosition(CoordPoint(r.Coordinate(128), r.Coordinate(132)));
    label->SetPenModel(ReadVersion6Pen(r, 16));
    label->SetFillModel(ReadVersion6Fill(r, 88));
    // The value is computed from the shape as imported, not taken from the record.
    ValueLabelInfo info;
    ComputeAreaValue(shape, &info);
    label->SetValueAndText(info);
    // An earlier area link goes before the new label enters the table.
    shape->RemoveLink(CQLShape::kAreaLinkKey);
    label->EnterInLinkTable();
    label->SetLocked(shape->IsLocked());
    if (auto* group = dynamic_cast<CQLGroupShape*>(shape->GetOwner())) {
        group->AddShape(label.get());
        // Keeps the count in step with the group; otherwise the next member would be written into
        // the label's slot.
        ++s.fGroupMemberCount;
    }
    CQLArea* added = label.release();
    s.fLayer->AddShape(added, shape, 95, true);
    added->RecalcExtents();
}

void ApplyPictureObjectInfo(CQLShape* shape)
{
    PictImportState& s = GetPictImportState();
    if (!s.fPendingObjectInfo)
        return;
    // Moved out before the null check, so info meant for a missing shape is dropped and not given
    // to a later one.
    std::unique_ptr<std::vector<uint8_t>> info = std::move(s.fPendingObjectInfo);
    if (!shape)
        return;
    // Two int16, then five length-prefixed strings; one running past the record ends the list.
    size_t at = 4;
    for (int field = 0; field < 5; ++field) {
        if (at >= info->size())
            break;
        const size_t length = (*info)[at];
        if (at + 1 + length > info->size())
            break;
        // At most 31 bytes are kept, yet the position moves by the full length so that the next
        // field is found. A 6-byte string at 4 puts the next length byte at 11.
        const size_t kept = std::min<size_t>(length, 31);
        const QString text = QString::fromUtf8(
            reinterpret_cast<const char*>(info->data() + at + 1), qsizetype(kept));
        // Bytes that are not valid UTF-8 show up as replacement characters, and such a field is
        // stored empty.
        shape->SetObjectInfoField(
            text.contains(QChar::ReplacementCharacter) ? std::string() : text.toStdString(), field);
        at += 1 + length;
    }
    shape->SetObjectInfoPresent(true);
}

void AddPictureDataBlock(const uint8_t* bytes, size_t length)
{
    if (!bytes && length)
        return;
    try {
        GetPictImportState().fDataBlocks.emplace_back(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        // A block that cannot be kept is dropped.
    }
}

void JoinPictureDataBlocks()
{
    // With no new blocks, data joined earlier stays as it is.
    PictImportState& s = GetPictImportState();
    if (s.fDataBlocks.empty())
        return;
    size_t total = 0;
    for (const std::vector<uint8_t>& block : s.fDataBlocks)
        total += block.size();
    auto joined = std::make_unique<std::vector<uint8_t>>();
    joined->reserve(total);
    for (const std::vector<uint8_t>& block : s.fDataBlocks)
        joined->insert(joined->end(), block.begin(), block.end());
    s.fJoinedData = std::move(joined);
    // Swapping with a temporary frees the memory, which clear() would keep.
    std::vector<std::vector<uint8_t>>().swap(s.fDataBlocks);
}

void ResetPictureDataBlocks()
{
    // Joining empties the block list, so dropping the joined buffer afterwards discards everything
    // collected.
    JoinPictureDataBlocks();
    GetPictImportState().fJoinedData.reset();
}

void MakePictureBitmap(const PictBitmapRecord& record)
{
    PictImportState& s = GetPictImportState();
    // A refused record still uses up its blocks, or they would be joined to the next bitmap's
    // pixels.
    if (record.fVersion != PictBitmapRecord::kVersion || !s.fLayer) {
        ResetPictureDataBlocks();
        return;
    }
    JoinPictureDataBlocks();
    PixMap map = record.fPixMap;
    map.pmVersion = 0;
    map.pmReserved = 0;
    // The pixels are taken as 32 bits whatever the record says.
    map.pixelSize = 32;
    const std::vector<uint8_t>* data = s.fJoinedData.get();
    std::unique_ptr<BitmapImage> image(MakePictureImageFromPixMap(
        map, data && !data->empty() ? data->data() : nullptr, data ? data->size() : 0, false));
    if (!image->HasImage()) {
        ResetPictureDataBlocks();
        return;
    }
    auto bitmap = std::make_unique<CQLBitmap>();
    bitmap->SetSurfaceManager(s.fLayer);
    CRetainCollection* list = s.fLayer->GetBitmapList();
    uint32_t id = 0;
    if (list) {
        // Hashed before the image is handed to a new list element. If an equal one is found, this
        // copy is freed on return.
        const size_t hash = ImageHash(*image);
        if (!FindEqualBitmap(*list, *image, hash, &id)) {
            id = list->Add(new BitmapListElem(image.release(), 0));
            s.fBitmapIndex.emplace(hash, id);
        }
    }
    bitmap->SetBitmapID(int32_t(id));
    bitmap->ResolveBitmapListElem();
    if (BitmapListElem* element = bitmap->GetBitmapElem()) {
        const BitmapImage* held = element->GetImageData();
        const QImage& picture = held ? held->GetImage() : QImage();
        // The order is top, left, bottom, right, so 640 by 480 pixels give (0, 0, 480, 640).
        bitmap->fSourceRect = CRect(0, 0, picture.height(), picture.width());
    }
    for (int i = 3; i >= 0; --i)
        bitmap->SetShapeDBPoint(i, DBPoint(record.fCorners[i], 0, 0));
    bitmap->SetFillModel(record.fFill);
    bitmap->SetPenModel(record.fPen);
    CQLBitmap* made = bitmap.release();
    s.fPendingBitmap = made;
    AddPictureShape(s.fLayer, made);
    ResetPictureDataBlocks();
}
