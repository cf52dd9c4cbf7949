#pragma once

#include "engine/imaging/TransformedScaledQuartzIS.h"

// The printer's imaging system: no snapping, print output with its own output factor, and
// crop marks at the page corners.
class PrintingIS : public TransformedScaledQuartzIS {
public:
    PrintingIS(
        bool cropMarks, bool option, GraphicsContext& context, float scale, double outputFactor);

    bool IsScreen() override;
    bool IsPrintOutput() override;
    double GetOutputFactor() override;

    // Four corner marks 10 device units long inside the page (a surface rectangle).
    virtual void DrawCropMarks(const CRect& page);

    bool GetOption() const { return fOption; }

private:
    double fOutputFactor;
    bool fCropMarks;
    bool fOption;
};
