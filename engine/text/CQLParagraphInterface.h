#pragma once

#include <cstdint>

// The paragraph operations of texts. Codes: horizontal 0 left, 1 centre, -1 right, -2 mixed;
// vertical 0 top, 1 middle, 2 bottom; spacing -3 single, -2 one and a half, -1 double,
// 127 other, 128 mixed.
class CQLParagraphInterface {
public:
    virtual ~CQLParagraphInterface() = default;
    virtual void SetHorizontalAlignment(int16_t code) = 0;
    virtual int16_t GetHorizontalAlignment() = 0;
    virtual void SetVerticalAlignment(int16_t code) = 0;
    virtual int16_t GetVerticalAlignment() = 0;
    virtual void SetLineSpacing(int32_t code) = 0;
    virtual int32_t GetLineSpacing() = 0;
};
