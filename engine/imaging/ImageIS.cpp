/*
 * Adapts the scaled drawing to an image, passing page starts and ends on when the context is a PDF
 * one and ignoring them otherwise.
 */
#include "engine/imaging/ImageIS.h"

#include "platform/graphics/PdfGraphicsContext.h"

ImageIS::ImageIS(GraphicsContext& context, const GRect& imageRect, float scale)
    : TransformedScaledQuartzIS(context, scale)
    , fImageRect(imageRect)
{
    SetPixelSnapping(false);
}

bool ImageIS::IsScreen()
{
    return false;
}

bool ImageIS::DrawsLikeScreen()
{
    return fDrawsLikeScreen;
}

void ImageIS::BeginPage(const GRect& mediaBox)
{
    if (auto* pdf = dynamic_cast<PdfGraphicsContext*>(&Context()))
        pdf->BeginPage(&mediaBox);
}

void ImageIS::EndPage()
{
    if (auto* pdf = dynamic_cast<PdfGraphicsContext*>(&Context()))
        pdf->EndPage();
}

void ImageIS::SetOption(bool drawsLikeScreen)
{
    fDrawsLikeScreen = drawsLikeScreen;
    // ApplyPenModel's line width depends on DrawsLikeScreen, so a stroke remembered under the old
    // answer must not be repeated.
    ForgetLastLine();
}
