#pragma once

#include "engine/imaging/ImageIS.h"

// Draws onto a PDF context page by page, print output with its own output factor; each page's
// y axis runs downwards from its top, like the screen's.
class PDFIS : public ImageIS {
public:
    PDFIS(GraphicsContext& context, const GRect& mediaBox, float scale, double outputFactor);

    bool IsPrintOutput() override;
    double GetOutputFactor() override;

    void BeginPage(const GRect& mediaBox) override;
    void EndPage() override;

private:
    double fOutputFactor;
};
