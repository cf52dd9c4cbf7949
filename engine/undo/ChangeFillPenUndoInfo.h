/*
 * Provides undo records that each change one pen or fill attribute on a list of shapes. A
 * constructor expands the groups and stores one new value per shape; Do and UndoRedo then run the
 * same swap, which leaves the replaced values in the record for the next run. Derived classes
 * supply just the reading and writing of their attribute, and may ask for an extra invalidation
 * before the write.
 */
#pragma once

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/ShapeLayer.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"
#include "engine/undo/UndoInfo.h"

#include <cstdint>

// The base of the records that change one pen or fill attribute of a selection: groups are
// opened up, every member (nested ones too) coming before its group.
class ChangeFillPenUndoInfo : public UndoInfo {
public:
    // Passes no layer to the base; the shapes come from the list given to Expand.
    ChangeFillPenUndoInfo();

protected:
    void Expand(const TDynamicArray<CQLShape*>& shapes);
};

// Keeps one value per shape; every performance swaps it with the shape's value.
template <typename Value>
class SwapFillPenUndoInfo : public ChangeFillPenUndoInfo {
public:
    void Do() override { Swap(); }
    // The base class does its own part after the shapes have changed.
    void UndoRedo() override
    {
        Swap();
        UndoInfo::UndoRedo();
    }

    // Entry i belongs to fShapes[i]. It holds the new value before Do, the old one after it, and
    // the new one again after an undo.
    TDynamicArray<Value> fValues;

protected:
    // Called from the derived constructors and uses neither Read nor Write, which couldn't reach a
    // derived override while the base is being built. Constructors may then adjust single entries.
    void Fill(const TDynamicArray<CQLShape*>& shapes, const Value& value)
    {
        Expand(shapes);
        for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
            fValues.Append(value);
    }
    void Swap()
    {
        // One repaint for all the shapes changed, and one refresh for those who wait.
        NotificationBurst burst;
        // Both objects are named locals so that they last through the whole loop; as temporaries
        // they would end before the first shape.
        ShapeInvalidationBatch batch;
        for (uint64_t i = 0; i < fShapes.GetCount(); ++i) {
            CQLShape* shape = fShapes[i];
            // The old value must be read before the write. With a pen width of 1 and a stored 3,
            // the shape gets 3 and the record keeps 1; the next swap gives back 1 and keeps 3.
            Value old = Read(shape);
            if (InvalidateBefore())
                InvalidateShape(shape);
            // The invalidation before this line covers the shape as it was, the one after it the
            // shape as it has become.
            Write(shape, fValues[i]);
            InvalidateShape(shape);
            fValues[i] = old;
        }
    }
    // Must return the same attribute that Write sets, in a form Write can take back, since the
    // result is what undo writes.
    virtual Value Read(CQLShape* shape) = 0;
    virtual void Write(CQLShape* shape, const Value& value) = 0;
    // Off by default; the fill, pen colour, pen width and end mark ratio records turn it on.
    virtual bool InvalidateBefore() { return false; }
    static void InvalidateShape(CQLShape* shape);
};

class ChangeFillModelUndoInfo : public SwapFillPenUndoInfo<FillModel> {
public:
    // Each shape keeps its own fill opacity.
    ChangeFillModelUndoInfo(const TDynamicArray<CQLShape*>& shapes, const FillModel& fill);
    const char* GetTitle() override { return "Fill Change"; }

protected:
    FillModel Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const FillModel& value) override;
    bool InvalidateBefore() override { return true; }
};

// Changes opacity alone and leaves the fill's colour in place, the counterpart of the fill record,
// which keeps opacity.
class ChangeFillOpacityUndoInfo : public SwapFillPenUndoInfo<float> {
public:
    ChangeFillOpacityUndoInfo(const TDynamicArray<CQLShape*>& shapes, float opacity);
    const char* GetTitle() override { return "Fill Change"; }

protected:
    float Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const float& value) override;
};

class ChangePenFillModelUndoInfo : public SwapFillPenUndoInfo<FillModel> {
public:
    // Each shape keeps its own pen opacity.
    ChangePenFillModelUndoInfo(const TDynamicArray<CQLShape*>& shapes, const FillModel& penColor);
    const char* GetTitle() override { return "Pen Change"; }

protected:
    FillModel Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const FillModel& value) override;
    bool InvalidateBefore() override { return true; }
};

// Swaps a single float, so the pen's colour isn't saved or written.
class ChangePenOpacityUndoInfo : public SwapFillPenUndoInfo<float> {
public:
    ChangePenOpacityUndoInfo(const TDynamicArray<CQLShape*>& shapes, float opacity);
    const char* GetTitle() override { return "Pen Change"; }

protected:
    float Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const float& value) override;
};

// Requests the early invalidation, as a width change can alter the area a shape covers.
class ChangePenWidthUndoInfo : public SwapFillPenUndoInfo<float> {
public:
    ChangePenWidthUndoInfo(const TDynamicArray<CQLShape*>& shapes, float width);
    const char* GetTitle() override { return "Pen Change"; }

protected:
    float Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const float& value) override;
    bool InvalidateBefore() override { return true; }
};

// Stores a whole dash style per shape, so shapes that had different dashes get their own back.
class ChangePenDashUndoInfo : public SwapFillPenUndoInfo<DashStyle> {
public:
    ChangePenDashUndoInfo(const TDynamicArray<CQLShape*>& shapes, const DashStyle& dash);
    const char* GetTitle() override { return "Pen Change"; }

protected:
    DashStyle Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const DashStyle& value) override;
};

class ChangePenBorderPositionUndoInfo : public SwapFillPenUndoInfo<int32_t> {
public:
    ChangePenBorderPositionUndoInfo(const TDynamicArray<CQLShape*>& shapes, int position);
    const char* GetTitle() override { return "Pen Change"; }

protected:
    int32_t Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const int32_t& value) override;
};

class ChangePenEndCapUndoInfo : public SwapFillPenUndoInfo<uint8_t> {
public:
    // whichEnd non-zero: the first end of the line, 0 the second.
    ChangePenEndCapUndoInfo(const TDynamicArray<CQLShape*>& shapes, int kind, int whichEnd);
    const char* GetTitle() override { return "Endmark"; }

    // Fixed at construction and read on every swap; changing it between Do and undo would write
    // the saved marks to the other end.
    int32_t fWhichEnd;

protected:
    uint8_t Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const uint8_t& value) override;
};

// Separate from the mark's kind, so undoing a ratio change leaves the kind alone. Its constructor
// takes the end before the value, unlike the end mark record.
class ChangePenEndCapRatioUndoInfo : public SwapFillPenUndoInfo<float> {
public:
    ChangePenEndCapRatioUndoInfo(const TDynamicArray<CQLShape*>& shapes, int whichEnd, float ratio);
    const char* GetTitle() override { return "Endmark Ratio"; }

    int32_t fWhichEnd;

protected:
    float Read(CQLShape* shape) override;
    void Write(CQLShape* shape, const float& value) override;
    bool InvalidateBefore() override { return true; }
};
