#pragma once

#include "engine/geometry/TDynamicArray.h"
#include "engine/imaging/ISTypes.h"
#include "engine/stream/CDocumentItem.h"

#include <cstdint>

class CQLShape;
class IS;
struct FillModel;
struct RGBAColor;

// The phase offset handed to a pattern.
struct CQVector {
    float x = 0;
    float y = 0;
};

using CQTransform = AffineTransform;

// Kind codes of the document's pattern entries.
enum : uint32_t {
    kPixelPatternID = 0x1000011,
    kGradientPatternID = 0x1000012,
};

// An entry of the document's pattern list (a pixel pattern or a gradient). It paints the
// imaging system's current path: its interior (by the even-odd rule when asked) or, with
// stroke set, it sets itself up for the next stroke.
class CGenericPattern : public CDocumentItem {
public:
    ~CGenericPattern() override;
    // Only a pattern of the same class can be equal, by that class's rule; the base knows
    // only identity.
    virtual bool IsEqual(const CGenericPattern& other) const;
    virtual bool IsDifferent(const CGenericPattern& other) const { return !IsEqual(other); }
    virtual void DrawFillPattern(IS* is, const CQVector& phase, bool stroke, bool evenOdd,
        const CQLShape* shape, const CQTransform* transform)
        = 0;
    // The pattern's rotation in degrees.
    virtual float GetAngle() const { return 0; }
};

// 0 no paint (no fill, type 0, or a pattern fill naming index 0), 1 a colour (red, green and
// blue copied to colourOut), 2 a pattern (patternOut set to entry fill index - 1). An index
// outside the list names nothing: 0.
short ResolveFillModel(TDynamicArray<CGenericPattern*>* patterns, const FillModel* fill,
    RGBAColor* colourOut, CGenericPattern** patternOut);

// The shared pattern that strokes outlines in grey mode; the pattern module installs it.
CGenericPattern* GetGreyModePattern();
void SetGreyModePattern(CGenericPattern* pattern);
