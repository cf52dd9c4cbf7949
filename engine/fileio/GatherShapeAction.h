#pragma once

#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <functional>

class CQLShape;

// Which fills the fill-entity sections carry: 1 colours, 2 patterns (the fill type they match).
using FillType = int32_t;
constexpr FillType kColorFillType = 1;
constexpr FillType kPatternFillType = 2;

using GatherSink = std::function<void(CQLShape*)>;

// Collects shapes from a selection, descending into containers: each wanted shape goes to the
// sink, then the members of a container are visited whether or not it was wanted.
class GatherShapeAction {
public:
    explicit GatherShapeAction(GatherSink sink)
        : fSink(std::move(sink))
    {
    }
    virtual ~GatherShapeAction() = default;

    virtual bool IsWanted(CQLShape* shape) = 0;
    void GatherFromShape(CQLShape* shape);
    void GatherFromArray(const TDynamicArray<CQLShape*>& shapes);

protected:
    GatherSink fSink;
};

// Bitmap shapes only.
class GatherBitmapsAction : public GatherShapeAction {
public:
    using GatherShapeAction::GatherShapeAction;
    bool IsWanted(CQLShape* shape) override;
};

// Every shape, in pre-order.
class GatherGroupMembersAction : public GatherShapeAction {
public:
    using GatherShapeAction::GatherShapeAction;
    bool IsWanted(CQLShape* shape) override;
};

// Shapes with at least one fill model of the fill type.
class GatherFillTypeShapesAction : public GatherShapeAction {
public:
    GatherFillTypeShapesAction(GatherSink sink, FillType type)
        : GatherShapeAction(std::move(sink))
        , fFillType(type)
    {
    }
    bool IsWanted(CQLShape* shape) override;

private:
    FillType fFillType;
};
