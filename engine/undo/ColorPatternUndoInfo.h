#pragma once

#include "engine/document/ColorInfo.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/undo/UndoInfo.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CDocument;
class CGenericPattern;
struct ShapeAttributes;

// Which fill model of a shape or of the document: 0 the pen's colour, 1 the fill, 2 the
// parallel-line fill.
using FillModelType = int;

// Edits of the document's palette. Shapes and defaults name colours by 1-based position, so
// every edit renumbers the references after the changed position.
class ColorUndoInfo : public UndoInfo {
public:
    ColorUndoInfo(CDocument* document, uint64_t index);
    const char* GetTitle() override { return nullptr; }

    CDocument* fDocument; // not owned
    uint64_t fIndex;
};

class InsertRemoveColorUndoInfo : public ColorUndoInfo {
public:
    using ColorUndoInfo::ColorUndoInfo;

protected:
    void DoInsertColorInfo(const ColorInfo& entry, uint64_t index);
    void DoRemoveColorInfo(uint64_t index);

public:
    // What a removal took away: the former index of each default and of one fill model per
    // shape.
    std::map<FillModelType, int32_t> fDocumentIndexMap;
    std::map<CQLShape*, std::pair<FillModelType, int32_t>> fShapeIndexMap;
};

class InsertColorUndoInfo : public InsertRemoveColorUndoInfo {
public:
    InsertColorUndoInfo(CDocument* document, const ColorInfo& color, uint64_t index);
    void Do() override;
    void UndoRedo() override;

    ColorInfo fColor;
};

class RemoveColorUndoInfo : public InsertRemoveColorUndoInfo {
public:
    RemoveColorUndoInfo(CDocument* document, uint64_t index);
    void Do() override;
    void UndoRedo() override;

    ColorInfo fColor;
};

// Undo and redo swap the palette entry with fColor.
class ModifyColorUndoInfo : public ColorUndoInfo {
public:
    ModifyColorUndoInfo(CDocument* document, float red, float green, float blue, uint64_t index);
    void Do() override { Modify(); }
    void UndoRedo() override
    {
        Modify();
        UndoInfo::UndoRedo();
    }

    ColorInfo fColor;

private:
    void Modify();
};

// Edits of the pattern list. A removal sets the fills that used the pattern to none and
// keeps them, so that undo gives them the pattern back.
class BaseInsertRemovePatternUndoInfo : public UndoInfo {
public:
    BaseInsertRemovePatternUndoInfo(CDocument* document, CGenericPattern* pattern, uint64_t index);
    const char* GetTitle() override { return nullptr; }
    virtual void DoInsertPattern(CGenericPattern* pattern, uint64_t index);
    virtual void DoRemovePattern(uint64_t index);

    TDynamicArray<CQLShape*> fFillUsers;
    TDynamicArray<CQLShape*> fPenUsers;
    TDynamicArray<CQLShape*> fParallelUsers;
    // The document defaults (of FillModelType) that the last removal set to none.
    std::vector<FillModelType> fDefaultUsers;
    CDocument* fDocument; // not owned
    CGenericPattern* fPattern; // owned while out of the list
    uint64_t fIndex;
};

class InsertPatternUndoInfo : public BaseInsertRemovePatternUndoInfo {
public:
    // Takes the pattern over.
    InsertPatternUndoInfo(CDocument* document, CGenericPattern* pattern, uint64_t index);
    ~InsertPatternUndoInfo() override;
    void Do() override;
    void UndoRedo() override;
};

class RemovePatternUndoInfo : public BaseInsertRemovePatternUndoInfo {
public:
    RemovePatternUndoInfo(CDocument* document, uint64_t index);
    ~RemovePatternUndoInfo() override;
    void Do() override;
    void UndoRedo() override;
};

// Undo and redo swap the list's pattern with fPattern, which the record always owns.
class ModifyPatternUndoInfo : public UndoInfo {
public:
    // Takes the new pattern over.
    ModifyPatternUndoInfo(CDocument* document, CGenericPattern* pattern, uint64_t index);
    ~ModifyPatternUndoInfo() override;
    void Do() override { Modify(); }
    void UndoRedo() override
    {
        Modify();
        UndoInfo::UndoRedo();
    }
    const char* GetTitle() override { return nullptr; }

    CDocument* fDocument; // not owned
    CGenericPattern* fPattern;
    uint64_t fIndex;

private:
    void Modify();
};

// Where the attribute dropper keeps the attributes it copied, so that pattern edits renumber
// them too; null for none.
void SetCopiedAttributesSource(ShapeAttributes* (*source)());
