#pragma once

#include "engine/shapes/CQLLineShape.h"

#include <cstdint>

class CQLDimStr;
class HashTable;

// A line that carries its measured length and may have a dimension text (type 79) showing it,
// stored as type 90. Every geometric edit brings the text up to date.
class CQLDimShape : public CQLLineShape {
public:
    static constexpr int32_t kTypeId = 90;
    // Keep the text at the midpoint of the line.
    static constexpr int16_t kKeepTextAtMidpoint = 0x0001;

    CQLDimShape();
    explicit CQLDimShape(const LongLineSkPBlock* block);
    // The copy's vertices are plain copies.
    CQLDimShape(const CQLDimShape& other);
    CQLDimShape(LStream* stream, int type);
    // The other platform's record.
    CQLDimShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLDimShape() override;

    bool IsDimension() override;
    void CopyFrom(CQLShape* other) override;
    void WriteData(LStream* stream) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void Rotate(RotateAction* action) override;
    bool Resize(ResizeAction* action) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void InsertVertex(
        std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;

    // Refreshes the line's text: length, turn, place and value. Nothing without a text.
    static void UpdateDimStr(CSurfaceManager* layer, CQLDimShape* line);
    // The text named by the identity read from a file, once the drawing's shapes are known.
    void ResolveText(const HashTable* identities);

    int16_t fFlags = 0;
    double fLength = 0;
    CQLShape* fDimStr = nullptr; // not owned
    double fReserved = 0;
    // As read from a file, until ResolveText.
    int64_t fTextIdentity = 0;
};

// The line's text (the dimension text it shows), null for other shapes.
CQLShape* DimensionLineText(CQLShape* line);
