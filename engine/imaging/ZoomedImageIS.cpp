/*
 * Sets up the zoomed system for drawing into an image: pixel snapping is off and IsScreen answers
 * false, while DrawsLikeScreen follows a separate option.
 */
#include "engine/imaging/ZoomedImageIS.h"

#include "platform/graphics/PdfGraphicsContext.h"

ZoomedImageIS::ZoomedImageIS(
    GraphicsContext& context, const GRect& imageRect, float zoom, float scale)
    : ZoomedTransformedScaledQuartzIS(context, zoom, scale)
    , fImageRect(imageRect)
{
    SetPixelSnapping(false);
}

bool ZoomedImageIS::IsScreen()
{
    return false;
}

bool ZoomedImageIS::DrawsLikeScreen()
{
    return fDrawsLikeScreen;
}

void ZoomedImageIS::BeginPage(const GRect& mediaBox)
{
    // The page calls act on a PDF context; for another kind the cast gives null and nothing
    // happens.
    if (auto* pdf = dynamic_cast<PdfGraphicsContext*>(&Context()))
        pdf->BeginPage(&mediaBox);
}

void ZoomedImageIS::EndPage()
{
    if (auto* pdf = dynamic_cast<PdfGraphicsContext*>(&Context()))
        pdf->EndPage();
}

void ZoomedImageIS::SetOption(bool drawsLikeScreen)
{
    fDrawsLikeScreen = drawsLikeScreen;
    ForgetLastLine();
}
