#include "engine/undo/ColorPatternUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/shapes/CQLShape.h"

#include <functional>

namespace {

constexpr int kColorFillType = 1;
constexpr int kPatternFillType = 2;

// Every shape directly on a layer, the layers in list order.
void ForEachShape(CDocument* document, const std::function<void(CQLShape*)>& visit)
{
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext()) {
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
            visit(shape);
    }
}

// A default's colour reference: its type and index fields and its components.
struct DefaultRef {
    FillModelType type;
    int32_t* fillType;
    int32_t* fillIndex;
    float* rgb[3];
};

template <typename Visit>
void ForEachDefault(CDocument* document, Visit visit)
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

} // namespace

ColorUndoInfo::ColorUndoInfo(CDocument* document, uint64_t index)
    : UndoInfo(nullptr)
    , fDocument(document)
    , fIndex(index)
{
}

void InsertRemoveColorUndoInfo::DoInsertColorInfo(const ColorInfo& entry, uint64_t index)
{
    fDocument->InsertColor(entry, index);
    const int64_t i = int64_t(index);
    ForEachShape(fDocument, [&](CQLShape* shape) {
        const auto stored = fShapeIndexMap.find(shape);
        shape->EnumerateFillModels([&](FillModel* fill, int* kind) {
            if (fill->fFillType != kColorFillType)
                return;
            if (stored != fShapeIndexMap.end() && stored->second.first == *kind)
                fill->fFillIndex = stored->second.second;
            else if (fill->fFillIndex - 1 >= i && fill->fFillIndex != 0)
                fill->fFillIndex += 1;
        });
    });
    ForEachDefault(fDocument, [&](DefaultRef& ref) {
        const auto stored = fDocumentIndexMap.find(ref.type);
        if (stored != fDocumentIndexMap.end())
            *ref.fillIndex = stored->second;
        else if (*ref.fillIndex != 0 && *ref.fillIndex - 1 >= i)
            *ref.fillIndex += 1;
        else
            return;
        CopyComponents(fDocument, ref, *ref.fillIndex);
    });
}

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
    fDocument->RemoveColor(index);
    const uint64_t count = fDocument->GetColors().size();
    ForEachDefault(fDocument, [&](DefaultRef& ref) {
        int32_t& k = *ref.fillIndex;
        if (k == named) {
            fDocumentIndexMap[ref.type] = k;
            // A default keeps a palette link while the palette has a colour.
            if (uint64_t(k) > count && k > 1)
                k -= 1;
            CopyComponents(fDocument, ref, k);
        } else if (k > named) {
            k -= 1;
            CopyComponents(fDocument, ref, k);
        }
    });
}

InsertColorUndoInfo::InsertColorUndoInfo(CDocument* document, const ColorInfo& color, uint64_t index)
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
    if (index < document->GetColors().size())
        fColor = document->GetColors()[size_t(index)];
    fColor.fRed = red;
    fColor.fGreen = green;
    fColor.fBlue = blue;
}

void ModifyColorUndoInfo::Modify()
{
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

void BaseInsertRemovePatternUndoInfo::DoInsertPattern(CGenericPattern* pattern, uint64_t index)
{
    const int64_t i = int64_t(index);
    if (index < fDocument->GetPatternList()->GetCount()) {
        ForEachShape(fDocument, [&](CQLShape* shape) {
            const FillModel fill = shape->GetFillModel();
            if (fill.fFillType == kPatternFillType && fill.fFillIndex - 1 >= i)
                shape->SetFillIndex(fill.fFillIndex + 1);
            const PenModel pen = shape->GetPenModel();
            if (pen.fFillType == kPatternFillType && pen.fFillIndex - 1 >= i)
                shape->SetPenFillIndex(pen.fFillIndex + 1);
        });
    }
    // The document renumbers its own defaults.
    fDocument->InsertPattern(pattern, index);
    for (CQLShape* shape : fFillUsers) {
        shape->SetFillType(kPatternFillType);
        shape->Invalidate();
    }
    for (CQLShape* shape : fPenUsers) {
        shape->SetPenFillType(kPatternFillType);
        shape->Invalidate();
    }
    fFillUsers.SetCount(0);
    fPenUsers.SetCount(0);
    fParallelUsers.SetCount(0);
}

void BaseInsertRemovePatternUndoInfo::DoRemovePattern(uint64_t index)
{
    const int32_t named = int32_t(index) + 1;
    ForEachShape(fDocument, [&](CQLShape* shape) {
        const FillModel fill = shape->GetFillModel();
        if (fill.fFillType == kPatternFillType) {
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
    });
    fDocument->RemovePattern(index);
}

InsertPatternUndoInfo::InsertPatternUndoInfo(
    CDocument* document, CGenericPattern* pattern, uint64_t index)
    : BaseInsertRemovePatternUndoInfo(document, pattern, index)
{
    fDone = 0; // the pattern is the record's until Do puts it in the list
}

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
    fDone = 0;
}

RemovePatternUndoInfo::~RemovePatternUndoInfo()
{
    if (fDone)
        delete fPattern;
}

void RemovePatternUndoInfo::Do()
{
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
    delete fPattern;
}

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
