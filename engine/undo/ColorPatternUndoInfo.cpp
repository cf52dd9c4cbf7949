/*
 * Edits the document's colour palette and pattern list with undo, and keeps the numbers by which
 * fills name their entries in step with the lists. Insert and remove records share a pair of
 * helpers per list, so undoing one kind runs the helper of the other. A removal notes who used the
 * entry, and the insertion that undoes it reads those notes to link them again. The modify records
 * swap an entry with their own copy, so one routine serves do, undo and redo. A record's fIndex is
 * 0-based, while fill indexes count from 1.
 */
#include "engine/undo/ColorPatternUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ShapeAttributes.h"

#include <array>
#include <functional>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kColorFillType = 1;
constexpr int kPatternFillType = 2;

// Every shape of the drawing once: the layers in list order, each shape of a layer's list
// followed by the members of its containers (nested ones too), which a layer's list need not
// hold.
void ForEachShape(CDocument* document, const std::function<void(CQLShape*)>& visit)
{
    // A shape may stand both in a layer's list and in a container. Visiting it twice would shift
    // its fill indexes twice, so seen lets it through once; this also ends the walk if containers
    // form a loop.
    std::unordered_set<CQLShape*> seen;
    std::vector<CQLShape*> pending;
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext()) {
        for (CQLShape* top = layer->GetFirstShape(); top; top = top->fNext) {
            pending.push_back(top);
            while (!pending.empty()) {
                CQLShape* shape = pending.back();
                pending.pop_back();
                if (!shape || !seen.insert(shape).second)
                    continue;
                visit(shape);
                if (shape->IsContainer()) {
                    // Members are pushed last to first because the stack hands back the newest:
                    // with members B and C, C goes on first and B is visited first.
                    for (long i = shape->GetShapeCount(); i > 0; --i)
                        pending.push_back(shape->GetShape(i - 1));
                }
            }
        }
    }
}

// A default's colour reference: its type and index fields and its components.
struct DefaultRef {
    FillModelType type;
    int32_t* fillType;
    int32_t* fillIndex;
    float* rgb[3];
};

// The references point into the document, so what visit writes changes the default at once.
// Defaults of another fill type are passed over, as their index does not count palette colours.
template <typename Visit> void ForEachDefault(CDocument* document, Visit visit)
{
    PenModel* pen = document->GetPenModel();
    FillModel* fill = document->GetFillModel();
    FillModel* parallel = &document->fAttributes.fParallelAttr.fFillModel;
    DefaultRef refs[] = {
        {0, &pen->fFillType, &pen->fFillIndex, {&pen->fRed, &pen->fGreen, &pen->fBlue}},
        {1, &fill->fFillType, &fill->fFillIndex, {&fill->fRed, &fill->fGreen, &fill->fBlue}},
        {2, &parallel->fFillType, &parallel->fFillIndex,
            {&parallel->fRed, &parallel->fGreen, &parallel->fBlue}},
    };
    for (DefaultRef& ref : refs) {
        if (*ref.fillType == kColorFillType)
            visit(ref);
    }
}

// k is a 1-based position, so 3 reads colors[2]. For 0 or a position past the end the default
// keeps the components it has.
void CopyComponents(CDocument* document, DefaultRef& ref, int32_t k)
{
    const auto& colors = document->GetColors();
    if (k < 1 || uint64_t(k) > colors.size())
        return;
    const ColorInfo& entry = colors[size_t(k - 1)];
    *ref.rgb[0] = entry.fRed;
    *ref.rgb[1] = entry.fGreen;
    *ref.rgb[2] = entry.fBlue;
}

// The type and index fields of a document default: 0 the pen's colour, 1 the fill, 2 the
// parallel-line fill.
int32_t* DefaultFillType(CDocument* document, FillModelType type)
{
    switch (type) {
    case 0:
        return &document->GetPenModel()->fFillType;
    case 1:
        return &document->GetFillModel()->fFillType;
    case 2:
        return &document->fAttributes.fParallelAttr.fFillModel.fFillType;
    default:
        return nullptr;
    }
}

// Must use the same numbering as DefaultFillType, because DoRemovePattern reads the type from one
// and the index from the other.
int32_t* DefaultFillIndex(CDocument* document, FillModelType type)
{
    switch (type) {
    case 0:
        return &document->GetPenModel()->fFillIndex;
    case 1:
        return &document->GetFillModel()->fFillIndex;
    case 2:
        return &document->fAttributes.fParallelAttr.fFillModel.fFillIndex;
    default:
        return nullptr;
    }
}

// While this is null, or the function it names returns null, pattern edits leave the copied
// attributes out.
ShapeAttributes* (*gCopiedAttributes)() = nullptr;

ShapeAttributes* CopiedAttributes()
{
    return gCopiedAttributes ? gCopiedAttributes() : nullptr;
}

// The pattern indexes of the pen, fill and parallel-line fill of copied attributes (null
// where that part is no pattern fill), with their type fields.
std::array<int32_t*, 3> PatternReferences(ShapeAttributes& attributes, int32_t** types)
{
    struct Part {
        int32_t* type;
        int32_t* index;
    };
    Part parts[3] = {{&attributes.fPenModel.fFillType, &attributes.fPenModel.fFillIndex},
        {&attributes.fFillModel.fFillType, &attributes.fFillModel.fFillIndex},
        {&attributes.fParallelAttr.fFillModel.fFillType,
            &attributes.fParallelAttr.fFillModel.fFillIndex}};
    std::array<int32_t*, 3> out {};
    for (size_t p = 0; p < 3; ++p) {
        if (types)
            types[p] = parts[p].type;
        if (*parts[p].type == kPatternFillType)
            out[p] = parts[p].index;
    }
    return out;
}

} // namespace

ColorUndoInfo::ColorUndoInfo(CDocument* document, uint64_t index)
    : UndoInfo(nullptr)
    , fDocument(document)
    , fIndex(index)
{
}

// Makes room at index for the entry. With index 2, a fill naming colour 3 moves to 4 and one
// naming 2 stays. Fills noted by an earlier removal of this record get their old number back
// instead of being shifted.
void InsertRemoveColorUndoInfo::DoInsertColorInfo(const ColorInfo& entry, uint64_t index)
{
    fDocument->InsertColor(entry, index);
    const int64_t i = int64_t(index);
    ForEachShape(fDocument, [&](CQLShape* shape) {
        const auto stored = fShapeIndexMap.find(shape);
        shape->EnumerateFillModels([&](FillModel* fill, int* kind) {
            if (fill->fFillType != kColorFillType)
                return;
            // The removal set this fill's index to 0, which the shift below leaves alone, so only
            // the note can restore the link. The kind must match too, since the shape's other fill
            // models are shifted in the usual way.
            if (stored != fShapeIndexMap.end() && stored->second.first == *kind)
                fill->fFillIndex = stored->second.second;
            else if (fill->fFillIndex - 1 >= i && fill->fFillIndex != 0)
                fill->fFillIndex += 1;
        });
    });
    ForEachDefault(fDocument, [&](DefaultRef& ref) {
        const auto stored = fDocumentIndexMap.find(ref.type);
        // A noted default did not go to 0 if the palette still had colours; it moved to a
        // neighbour. Shifting that number could leave it on the wrong colour, so the note comes
        // first.
        if (stored != fDocumentIndexMap.end())
            *ref.fillIndex = stored->second;
        else if (*ref.fillIndex != 0 && *ref.fillIndex - 1 >= i)
            *ref.fillIndex += 1;
        else
            return;
        CopyComponents(fDocument, ref, *ref.fillIndex);
    });
}

// Takes the entry at index out. With index 2, fills naming colour 3 are noted and set to 0, those
// naming 4 move to 3, and lower ones stay. The fill type stays a colour fill, which the later
// insertion needs to find them.
void InsertRemoveColorUndoInfo::DoRemoveColorInfo(uint64_t index)
{
    const int32_t named = int32_t(index) + 1;
    ForEachShape(fDocument, [&](CQLShape* shape) {
        shape->EnumerateFillModels([&](FillModel* fill, int* kind) {
            if (fill->fFillType != kColorFillType)
                return;
            if (fill->fFillIndex == named) {
                fShapeIndexMap[shape] = {*kind, fill->fFillIndex};
                fill->fFillIndex = 0;
            } else if (fill->fFillIndex > named) {
                fill->fFillIndex -= 1;
            }
        });
    });
    // The defaults are handled after the removal, because the count and the components they take
    // must come from the shortened palette.
    fDocument->RemoveColor(index);
    const uint64_t count = fDocument->GetColors().size();
    ForEachDefault(fDocument, [&](DefaultRef& ref) {
        int32_t& k = *ref.fillIndex;
        // With index 2 and five colours, a default naming 3 keeps 3 and takes on the colour that
        // moved into that place. With three colours, 3 is now past the end, so it drops to 2.
        if (k == named) {
            fDocumentIndexMap[ref.type] = k;
            // A default keeps a palette link while the palette has a colour; with the only
            // colour gone it names none and keeps its components.
            if (count == 0)
                k = 0;
            else if (uint64_t(k) > count)
                k -= 1;
            CopyComponents(fDocument, ref, k);
        } else if (k > named) {
            k -= 1;
            CopyComponents(fDocument, ref, k);
        }
    });
}

InsertColorUndoInfo::InsertColorUndoInfo(
    CDocument* document, const ColorInfo& color, uint64_t index)
    : InsertRemoveColorUndoInfo(document, index)
    , fColor(color)
{
}

void InsertColorUndoInfo::Do()
{
    DoInsertColorInfo(fColor, fIndex);
}

void InsertColorUndoInfo::UndoRedo()
{
    // fDone tells which way to go and is read before the base class's UndoRedo runs.
    if (fDone)
        DoRemoveColorInfo(fIndex);
    else
        DoInsertColorInfo(fColor, fIndex);
    UndoInfo::UndoRedo();
}

RemoveColorUndoInfo::RemoveColorUndoInfo(CDocument* document, uint64_t index)
    : InsertRemoveColorUndoInfo(document, index)
{
}

void RemoveColorUndoInfo::Do()
{
    // The entry is copied before it leaves the palette, since undo inserts this copy. at() throws
    // if the index is out of range, before anything has changed.
    fColor = fDocument->GetColors().at(size_t(fIndex));
    DoRemoveColorInfo(fIndex);
}

void RemoveColorUndoInfo::UndoRedo()
{
    if (fDone)
        DoInsertColorInfo(fColor, fIndex);
    else
        DoRemoveColorInfo(fIndex);
    UndoInfo::UndoRedo();
}

ModifyColorUndoInfo::ModifyColorUndoInfo(
    CDocument* document, float red, float green, float blue, uint64_t index)
    : ColorUndoInfo(document, index)
{
    // Starting from the present entry keeps its other fields, so that the edit replaces only the
    // three components.
    if (index < document->GetColors().size())
        fColor = document->GetColors()[size_t(index)];
    fColor.fRed = red;
    fColor.fGreen = green;
    fColor.fBlue = blue;
}

// Swaps fColor with the palette entry and then brings the components held by shapes and defaults
// into line. No index changes, as the position stays the same.
void ModifyColorUndoInfo::Modify()
{
    // A copy, not a reference: the entry is overwritten on the next line and its old value must
    // survive to become fColor.
    const ColorInfo kept = fDocument->GetColors().at(size_t(fIndex));
    fDocument->ModifyColor(fColor, fIndex);
    fColor = kept;
    const ColorInfo& entry = fDocument->GetColors()[size_t(fIndex)];
    const int32_t named = int32_t(fIndex) + 1;
    ForEachShape(fDocument, [&](CQLShape* shape) {
        int matches = 0;
        shape->EnumerateFillModels([&](FillModel* fill, int*) {
            if (fill->fFillType != kColorFillType || fill->fFillIndex != named)
                return;
            fill->fRed = entry.fRed;
            fill->fGreen = entry.fGreen;
            fill->fBlue = entry.fBlue;
            ++matches;
        });
        for (int m = 0; m < matches; ++m)
            shape->Invalidate();
    });
    ForEachDefault(fDocument, [&](DefaultRef& ref) {
        if (*ref.fillIndex == named)
            CopyComponents(fDocument, ref, named);
    });
}

BaseInsertRemovePatternUndoInfo::BaseInsertRemovePatternUndoInfo(
    CDocument* document, CGenericPattern* pattern, uint64_t index)
    : UndoInfo(nullptr)
    , fDocument(document)
    , fPattern(pattern)
    , fIndex(index)
{
}

// Puts the pattern in the list at index and gives it back to the users noted by the last removal.
// Shapes are renumbered first and the noted users restored last: those still hold the pattern's
// number but have type 0, so the shift passes them by. Restored earlier, a fill with number 3 at
// index 2 would be pushed on to 4.
void BaseInsertRemovePatternUndoInfo::DoInsertPattern(CGenericPattern* pattern, uint64_t index)
{
    const int64_t i = int64_t(index);
    // k is 1-based and i 0-based: at index 2, number 3 gives 2 >= 2 and moves up, while number 2
    // gives 1 and stays.
    auto movesUp = [i](int32_t type, int32_t k) { return type == kPatternFillType && k - 1 >= i; };
    // A pattern added at the end pushes no other one along, so the walk over the drawing is left
    // out.
    if (index < fDocument->GetPatternList()->GetCount()) {
        ForEachShape(fDocument, [&](CQLShape* shape) {
            const FillModel fill = shape->GetFillModel();
            if (movesUp(fill.fFillType, fill.fFillIndex))
                shape->SetFillIndex(fill.fFillIndex + 1);
            const PenModel pen = shape->GetPenModel();
            if (movesUp(pen.fFillType, pen.fFillIndex))
                shape->SetPenFillIndex(pen.fFillIndex + 1);
            if (auto* wall = dynamic_cast<CQLWall*>(shape)) {
                const FillModel band = wall->GetWallFillModel();
                if (movesUp(band.fFillType, band.fFillIndex))
                    wall->SetWallFillIndex(band.fFillIndex + 1);
            }
        });
    }
    if (ShapeAttributes* copied = CopiedAttributes()) {
        for (int32_t* k : PatternReferences(*copied, nullptr)) {
            if (k && *k - 1 >= i)
                *k += 1;
        }
    }
    // The document renumbers its own defaults.
    fDocument->InsertPattern(pattern, index);
    // Only the type is set here, which counts on the index having stayed as it was when the type
    // went to 0.
    for (CQLShape* shape : fFillUsers) {
        shape->SetFillType(kPatternFillType);
        shape->Invalidate();
    }
    for (CQLShape* shape : fPenUsers) {
        shape->SetPenFillType(kPatternFillType);
        shape->Invalidate();
    }
    for (CQLShape* shape : fParallelUsers) {
        if (auto* wall = dynamic_cast<CQLWall*>(shape))
            wall->SetWallFillType(kPatternFillType);
        shape->Invalidate();
    }
    // The defaults that lost the pattern kept their index: it names the pattern again.
    for (FillModelType type : fDefaultUsers) {
        if (int32_t* fillType = DefaultFillType(fDocument, type))
            *fillType = kPatternFillType;
    }
    // The notes are used up; a redo of the removal appends to these lists afresh, and old entries
    // would otherwise appear twice.
    fFillUsers.SetCount(0);
    fPenUsers.SetCount(0);
    fParallelUsers.SetCount(0);
    fDefaultUsers.clear();
}

// Takes the pattern at index out of the list. With index 2, users of pattern 3 are noted and get
// type 0, and users of 4 move to 3. A shape can be noted in several lists, as its fill, pen and
// wall fill are tested separately.
void BaseInsertRemovePatternUndoInfo::DoRemovePattern(uint64_t index)
{
    const int32_t named = int32_t(index) + 1;
    auto isPattern = [](const FillModel& fill) { return fill.fFillType == kPatternFillType; };
    ForEachShape(fDocument, [&](CQLShape* shape) {
        const FillModel fill = shape->GetFillModel();
        if (isPattern(fill)) {
            // The index is left at the removed number on purpose: DoInsertPattern sets just the
            // type back.
            if (fill.fFillIndex == named) {
                fFillUsers.Append(shape);
                shape->SetFillType(0);
                shape->Invalidate();
            } else if (fill.fFillIndex > named) {
                shape->SetFillIndex(fill.fFillIndex - 1);
            }
        }
        const PenModel pen = shape->GetPenModel();
        if (pen.fFillType == kPatternFillType) {
            if (pen.fFillIndex == named) {
                fPenUsers.Append(shape);
                shape->SetPenFillType(0);
                shape->Invalidate();
            } else if (pen.fFillIndex > named) {
                shape->SetPenFillIndex(pen.fFillIndex - 1);
            }
        }
        if (auto* wall = dynamic_cast<CQLWall*>(shape)) {
            const FillModel band = wall->GetWallFillModel();
            if (isPattern(band)) {
                if (band.fFillIndex == named) {
                    fParallelUsers.Append(shape);
                    wall->SetWallFillType(0);
                    shape->Invalidate();
                } else if (band.fFillIndex > named) {
                    wall->SetWallFillIndex(band.fFillIndex - 1);
                }
            }
        }
    });
    // These attributes belong to no shape, so the walk above does not reach them.
    if (ShapeAttributes* copied = CopiedAttributes()) {
        int32_t* types[3];
        const auto refs = PatternReferences(*copied, types);
        for (size_t r = 0; r < refs.size(); ++r) {
            if (!refs[r])
                continue;
            if (*refs[r] == named)
                *types[r] = 0;
            else if (*refs[r] > named)
                *refs[r] -= 1;
        }
    }
    // The document clears its defaults that use the pattern; remember them for the undo.
    for (FillModelType type : {0, 1, 2}) {
        int32_t* fillType = DefaultFillType(fDocument, type);
        // This must come before RemovePattern, after which the defaults no longer show that they
        // used the pattern.
        if (fillType && *fillType == kPatternFillType
            && *DefaultFillIndex(fDocument, type) == named)
            fDefaultUsers.push_back(type);
    }
    fDocument->RemovePattern(index);
}

InsertPatternUndoInfo::InsertPatternUndoInfo(
    CDocument* document, CGenericPattern* pattern, uint64_t index)
    : BaseInsertRemovePatternUndoInfo(document, pattern, index)
{
    fDone = 0; // the pattern is the record's until Do puts it in the list
}

// While fDone is 0 the pattern is outside the list and belongs to this record; once inserted, it
// is the list's and must not be deleted here.
InsertPatternUndoInfo::~InsertPatternUndoInfo()
{
    if (!fDone)
        delete fPattern;
}

void InsertPatternUndoInfo::Do()
{
    DoInsertPattern(fPattern, fIndex);
    fDone = 1;
}

void InsertPatternUndoInfo::UndoRedo()
{
    if (fDone)
        DoRemovePattern(fIndex);
    else
        DoInsertPattern(fPattern, fIndex);
    UndoInfo::UndoRedo();
}

RemovePatternUndoInfo::RemovePatternUndoInfo(CDocument* document, uint64_t index)
    : BaseInsertRemovePatternUndoInfo(document, nullptr, index)
{
    // fPattern is still null, as the pattern is looked up only when Do runs.
    fDone = 0;
}

// The reverse of the insertion record: after the removal is done the record holds the pattern, and
// after an undo the list has it again.
RemovePatternUndoInfo::~RemovePatternUndoInfo()
{
    if (fDone)
        delete fPattern;
}

void RemovePatternUndoInfo::Do()
{
    // The pointer is fetched first, because after the removal this index no longer leads to the
    // pattern.
    fPattern = (*fDocument->GetPatternList())[fIndex];
    DoRemovePattern(fIndex);
    fDone = 1;
}

void RemovePatternUndoInfo::UndoRedo()
{
    if (fDone)
        DoInsertPattern(fPattern, fIndex);
    else
        DoRemovePattern(fIndex);
    UndoInfo::UndoRedo();
}

ModifyPatternUndoInfo::ModifyPatternUndoInfo(
    CDocument* document, CGenericPattern* pattern, uint64_t index)
    : UndoInfo(nullptr)
    , fDocument(document)
    , fPattern(pattern)
    , fIndex(index)
{
}

ModifyPatternUndoInfo::~ModifyPatternUndoInfo()
{
    // After an even number of swaps this is the new pattern, after an odd number the one it
    // replaced; either way it is the one outside the list.
    delete fPattern;
}

// Swaps the list's pattern with fPattern. Fill indexes stay valid because the position does not
// change, so shapes whose fill names it need only be redrawn.
void ModifyPatternUndoInfo::Modify()
{
    CGenericPattern* kept = (*fDocument->GetPatternList())[fIndex];
    fDocument->ModifyPattern(fPattern, fIndex);
    fPattern = kept;
    const int32_t named = int32_t(fIndex) + 1;
    ForEachShape(fDocument, [&](CQLShape* shape) {
        const FillModel fill = shape->GetFillModel();
        if (fill.fFillType == kPatternFillType && fill.fFillIndex == named)
            shape->Invalidate();
    });
}

// The function is stored, not its result, and is called again at each pattern insertion or
// removal, so it may return a different object from one edit to the next.
void SetCopiedAttributesSource(ShapeAttributes* (*source)())
{
    gCopiedAttributes = source;
}
