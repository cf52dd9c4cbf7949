#pragma once

#include "engine/shapes/CQLShape.h"

// The base of every shape that encloses an area and can be filled.
class CQLFillShape : public CQLShape {
public:
    // Opaque white: fill type 1, index 1.
    CQLFillShape();
    CQLFillShape(const CQLFillShape& other);
    CQLFillShape(LStream* stream, int type);
    // The other platform's header and fill. The colour table holds colorCount rows of 30
    // bytes.
    CQLFillShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    FillModel GetFillModel() override;
    void SetFillModel(const FillModel& fill) override;
    void AssignFillModel(const FillModel& fill) override;
    void EnumerateFillModels(const FillModelCallback& callback) override;
    void SetFillOpacity(float opacity) override;
    float GetFillOpacity() override;
    void SetFillIndex(int index) override;
    void SetFillType(int type) override;
    void WriteHeader(LStream* stream) override;
    bool SupportsAttribute(int kind) override;
    void CopyFrom(CQLShape* other) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;

    FillModel fFillModel;
    uint8_t fHeaderMark = 0; // 1 once the header has been written
    int32_t fFillReserved1 = 0;
    uint8_t fFillReserved2 = 0;
    int16_t fFillReserved3 = 0;
};
