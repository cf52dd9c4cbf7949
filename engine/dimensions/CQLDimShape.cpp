/*
 * Keeps a line's measured length and its optional dimension text in step with the line's geometry.
 * The edit methods let the base class change the line and then call UpdateDimStr, which measures
 * the new end points and passes length, turn and anchor to the text. The line and its text point
 * at each other without ownership, so Clone has to pair the copies again, whichever of the two is
 * duplicated first. After reading, the text is known by identity alone until ResolveText turns it
 * into a pointer.
 */
#include "engine/dimensions/CQLDimShape.h"

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/LStream.h"

namespace {
constexpr int32_t kPlainLineWriteId = 257;
} // namespace

CQLDimShape::CQLDimShape()
{
    fShapeType = kTypeId;
}

CQLDimShape::CQLDimShape(const LongLineSkPBlock* block)
    : CQLLineShape(block)
{
    fShapeType = kTypeId;
}

// The copy shares the source's text pointer but not its unresolved identity, so a caller that
// wants a separate text must replace the pointer, as Clone does.
CQLDimShape::CQLDimShape(const CQLDimShape& other)
    : CQLLineShape(other, true)
    , fFlags(other.fFlags)
    , fLength(other.fLength)
    , fDimStr(other.fDimStr)
{
}

CQLDimShape::CQLDimShape(LStream* stream, int type)
    : CQLLineShape(stream, type)
{
    int64_t reserved = 0;
    *stream >> fFlags >> fLength >> fTextIdentity >> reserved;
}

CQLDimShape::CQLDimShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLLineShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    *stream >> fFlags;
    fLength = ReadExtendedNumber(*stream);
    int32_t reference = 0;
    *stream >> reference;
    fTextIdentity = reference;
}

CQLDimShape::~CQLDimShape() = default;

bool CQLDimShape::IsDimension()
{
    return true;
}

void CQLDimShape::CopyFrom(CQLShape* other)
{
    CQLLineShape::CopyFrom(other);
    auto* line = dynamic_cast<CQLDimShape*>(other);
    if (!line || line == this)
        return;
    fDimStr = line->fDimStr;
    fFlags = line->fFlags;
    fLength = line->fLength;
}

void CQLDimShape::WriteData(LStream* stream)
{
    if (fShapeType == CQLLineShape::kTypeId) {
        // A shape whose type is that of a plain line is written under another type id and without
        // the dimension fields. The id is swapped only for the base call and restored even if that
        // call throws, so the shape in memory keeps its type.
        fShapeType = kPlainLineWriteId;
        try {
            CQLLineShape::WriteData(stream);
        } catch (...) {
            fShapeType = CQLLineShape::kTypeId;
            throw;
        }
        fShapeType = CQLLineShape::kTypeId;
        return;
    }
    CQLLineShape::WriteData(stream);
    *stream << fFlags << fLength << int64_t(ShapeIdentityScope::IdentityOf(fDimStr)) << int64_t(0);
}

void CQLDimShape::ResolveText(const HashTable* identities)
{
    // Identity 0 means no text, so no lookup is made. The identity is cleared afterwards, so a
    // second call keeps the pointer found by the first.
    if (identities && fTextIdentity != 0)
        fDimStr = identities->FindShape(uint64_t(fTextIdentity));
    fTextIdentity = 0;
    // An identity that leads to some other kind of shape is dropped here, because the rest of the
    // class expects a CQLDimStr.
    if (auto* text = dynamic_cast<CQLDimStr*>(fDimStr); !text)
        fDimStr = nullptr;
}

CQLShape* CQLDimShape::Clone(DuplicateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    const DuplicateParams* params
        = action && services.fCloneParams ? services.fCloneParams(action) : nullptr;
    const CoordPoint offset
        = params && services.fCloneOffset ? services.fCloneOffset(action) : CoordPoint();
    auto* copy = new CQLDimShape(*this);
    for (int i = 0; i < 2; ++i)
        copy->fPoints[i] = params ? ScaleAndOffsetDBPoint(fPoints[i], offset, *params)
                                  : fPoints[i].CopyUnlinked();
    copy->RecalcExtents();
    copy->ClearLinkTable();
    // The copy constructor took over the source's text. Without this, a copy that returns early
    // could edit the original's text.
    copy->fDimStr = nullptr;

    auto* text = dynamic_cast<CQLDimStr*>(fDimStr);
    if (!text)
        return copy;
    // The text may already have been copied under this action. Reusing that copy avoids a second
    // text for the same line.
    CQLDimStr* made = action && services.fCopyOf
        ? dynamic_cast<CQLDimStr*>(services.fCopyOf(action, text))
        : nullptr;
    const bool fresh = made == nullptr;
    if (fresh) {
        made = new CQLDimStr(*text);
        // The new text was copied from one that sits in a list and may have an owner, so it must
        // not keep those pointers or links.
        made->fNext = made->fPrev = nullptr;
        made->fOwner = nullptr;
        made->ClearLinkTable();
        made->fAnchor = params ? ScaleAndOffsetDBPoint(text->fAnchor, offset, *params)
                               : text->fAnchor.CopyUnlinked();
        // The offset is a displacement from the anchor, so it is scaled but not shifted. The
        // anchor already carries the shift, and adding it here too would move the text twice.
        made->fOffset = params ? ScaleAndOffsetDBPoint(text->fOffset, CoordPoint(), *params)
                               : text->fOffset.CopyUnlinked();
    }
    made->fTarget = copy;
    copy->fDimStr = made;
    CSurfaceManager* layer
        = action && services.fCloneLayer ? services.fCloneLayer(action) : GetSurfaceManager();
    if (layer && !made->GetSurfaceManager())
        made->SetSurfaceManager(layer);
    made->UpdateValueText(layer, copy->fLength);
    // A reused text was recorded elsewhere, and without an action there is nothing to record to,
    // so both cases end here.
    if (!fresh || !action)
        return copy;
    if (services.fRecordCopy)
        services.fRecordCopy(action, text, made);
    if (text->GetOwner()) {
        CQLShape* container = services.fCloneContainer ? services.fCloneContainer(action) : nullptr;
        made->SetOwner(container);
        if (container) {
            // The slot in the cloned container that still names the original text is switched to
            // the copy; the search stops at the first match.
            for (long i = 0; i < container->GetShapeCount(); ++i) {
                if (container->GetShape(i) == text) {
                    container->SetShape(i, made);
                    break;
                }
            }
        }
    }
    return copy;
}

bool CQLDimShape::Flip(FlipAction* action)
{
    // The base class moves the end points first, because UpdateDimStr measures the line as it
    // finds it. The other edits keep the same order.
    const bool done = CQLLineShape::Flip(action);
    UpdateDimStr(GetSurfaceManager(), this);
    return done;
}

void CQLDimShape::Rotate(RotateAction* action)
{
    CQLLineShape::Rotate(action);
    UpdateDimStr(GetSurfaceManager(), this);
}

bool CQLDimShape::Resize(ResizeAction* action)
{
    CQLLineShape::Resize(action);
    UpdateDimStr(GetSurfaceManager(), this);
    return true;
}

void CQLDimShape::Map(MapAction* action)
{
    CQLLineShape::Map(action);
    UpdateDimStr(GetSurfaceManager(), this);
}

void CQLDimShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLLineShape::MirrorAcrossLine(a, b);
    UpdateDimStr(GetSurfaceManager(), this);
}

bool CQLDimShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint&, const TypedResizeValues&)
{
    if (record) {
        if (record->fHandle == -1)
            record->fHandle = 1;
        record->fOffset = CoordPoint();
    }
    return true;
}

void CQLDimShape::InsertVertex(std::vector<CQLShape*>&, const CoordPoint&, bool) { }

TidyUpTask* CQLDimShape::CreateTidyUpTask(DBPoint*, void*, long)
{
    return nullptr;
}

// Does nothing if the line is null or has no text. Both shapes are invalidated before and after
// the change, so the old and the new areas are redrawn.
void CQLDimShape::UpdateDimStr(CSurfaceManager* layer, CQLDimShape* line)
{
    auto* text = line ? dynamic_cast<CQLDimStr*>(line->fDimStr) : nullptr;
    if (!text)
        return;
    line->Invalidate();
    text->Invalidate();
    const CoordPoint p0 = line->GetScaledShapePoint(0, nullptr);
    const CoordPoint p1 = line->GetScaledShapePoint(1, nullptr);
    const CoordPoint d = p1 - p0;
    // The length is the distance between the end points: a difference of (3, 4) gives 5.
    line->fLength = SafeHypot(d.v, d.h);
    if (text->fDimFlags & CQLDimensionShape::kTurnedFlag) {
        float angle = PointAngle(d);
        // Angles over 90 and up to 270 are turned by half a circle so the text does not stand
        // upside down: 135 becomes -45 and 270 becomes 90, while 90 and 300 stay.
        if (angle > 90 && angle <= 270)
            angle -= 180;
        text->fAngle = angle;
    }
    if (line->fFlags & kKeepTextAtMidpoint)
        text->fAnchor.SetCoordPoint(CoordPoint((p0.v + p1.v) / 2, (p0.h + p1.h) / 2));
    line->SetShapePoint(0, p0);
    line->SetShapePoint(1, p1);
    line->RecalcExtents();
    // Comes after the angle and the anchor are set, because the text computes its extents from
    // both.
    text->UpdateValueText(layer, line->fLength);
    text->Invalidate();
    line->Invalidate();
}

CQLShape* DimensionLineText(CQLShape* line)
{
    auto* dimension = dynamic_cast<CQLDimShape*>(line);
    return dimension ? dimension->fDimStr : nullptr;
}
