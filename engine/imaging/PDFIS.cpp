/*
 * Adds print answers and a flipped page origin to the image drawing.
 */
#include "engine/imaging/PDFIS.h"

#include "platform/graphics/PdfGraphicsContext.h"

PDFIS::PDFIS(GraphicsContext& context, const GRect& mediaBox, float scale, double outputFactor)
    : ImageIS(context, mediaBox, scale)
    , fOutputFactor(outputFactor)
{
}

bool PDFIS::IsPrintOutput()
{
    return true;
}

double PDFIS::GetOutputFactor()
{
    return fOutputFactor;
}

void PDFIS::BeginPage(const GRect& mediaBox)
{
    if (auto* pdf = dynamic_cast<PdfGraphicsContext*>(&Context()))
        pdf->BeginPage(&mediaBox);
    // Translating before flipping puts y at height - 0.5 - y: with a height of 800, y 0 lands at
    // 799.5 and y 10 at 789.5.
    Context().TranslateCTM(0.5, GetImageRect().height - 0.5);
    Context().ScaleCTM(1, -1);
}

void PDFIS::EndPage()
{
    if (auto* pdf = dynamic_cast<PdfGraphicsContext*>(&Context()))
        pdf->EndPage();
}
