#pragma once

#include "engine/imaging/ScaledQuartzIS.h"

// A scaled Quartz imaging system with an optional transform applied at the start of every
// shape's bracket (the tools draw their live feedback moved or rotated through it).
class TransformedScaledQuartzIS : public ScaledQuartzIS {
public:
    TransformedScaledQuartzIS(GraphicsContext& context, float scale);

    void BeginDrawing() override;
    void SetTransform(const AffineTransform& t, float factor) override;
    void ClearTransform() override;
    float GetTransformFactor() override;

    // Transforming off, the transform back to identity; the factor is kept.
    void ResetTransform();
    // The stored transform followed by t when transforming; otherwise t, and transforming on.
    void ConcatTransform(const AffineTransform& t);

    bool IsTransforming() const { return fTransforming; }
    const AffineTransform& GetStoredTransform() const { return fTransform; }

private:
    bool fTransforming = false;
    float fTransformFactor = 1.0f;
    AffineTransform fTransform;
};
