/*
 * Holds one extra transform and a switch. While the switch is on, BeginDrawing opens the base
 * bracket first and then concatenates the transform onto the context's matrix. The methods that
 * alter the transform or the switch also call ForgetLastLine.
 */
#include "engine/imaging/TransformedScaledQuartzIS.h"

#include "platform/graphics/GraphicsContext.h"

TransformedScaledQuartzIS::TransformedScaledQuartzIS(GraphicsContext& context, float scale)
    : ScaledQuartzIS(context, scale)
    , fTransform(AffineTransform::Identity())
{
}

void TransformedScaledQuartzIS::BeginDrawing()
{
    QuartzIS::BeginDrawing();
    if (fTransforming)
        ConcatCTM(fTransform);
}

void TransformedScaledQuartzIS::SetTransform(const AffineTransform& t, float factor)
{
    fTransform = t;
    fTransformFactor = factor;
    fTransforming = true;
    ForgetLastLine();
}

void TransformedScaledQuartzIS::ClearTransform()
{
    // The matrix and factor stay stored, but a later ConcatTransform replaces the matrix instead
    // of building on it.
    fTransforming = false;
    ForgetLastLine();
}

float TransformedScaledQuartzIS::GetTransformFactor()
{
    return fTransformFactor;
}

void TransformedScaledQuartzIS::ResetTransform()
{
    fTransforming = false;
    fTransform = AffineTransform::Identity();
    ForgetLastLine();
}

void TransformedScaledQuartzIS::ConcatTransform(const AffineTransform& t)
{
    if (fTransforming) {
        fTransform = fTransform.Concat(t);
    } else {
        fTransform = t;
        fTransforming = true;
    }
    ForgetLastLine();
}
