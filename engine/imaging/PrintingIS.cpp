/*
 * Answers as a printer and strokes corner marks when they were asked for at construction. The
 * marks are drawn in model coordinates, so their length is divided by the scale to come out the
 * same on paper.
 */
#include "engine/imaging/PrintingIS.h"

#include "platform/graphics/GraphicsContext.h"

#include <cmath>

PrintingIS::PrintingIS(
    bool cropMarks, bool option, GraphicsContext& context, float scale, double outputFactor)
    : TransformedScaledQuartzIS(context, scale)
    , fOutputFactor(outputFactor)
    , fCropMarks(cropMarks)
    , fOption(option)
{
    SetPixelSnapping(false);
}

bool PrintingIS::IsScreen()
{
    return false;
}

bool PrintingIS::IsPrintOutput()
{
    return true;
}

double PrintingIS::GetOutputFactor()
{
    return fOutputFactor;
}

void PrintingIS::DrawCropMarks(const CRect& page)
{
    if (!fCropMarks)
        return;
    const double length = std::trunc(10.0 / GetScale());
    // At scale 4, 10 / 4 is cut to 2 model units. A scale of 0 gives infinity, and that or a
    // length beyond 16 bits becomes 0 before the cast.
    const float n = std::isfinite(length) && std::fabs(length) < 32768 ? float(int16_t(length)) : 0;
    SetLineWidth(1);
    SetStrokeColor(0, 0, 0, 1);
    const CoordRect r = SurfaceToModelRect(page);
    // Each corner is an open run of two segments, one unit inside the page: with left and top 0
    // and n 10, it goes (11, 1), (1, 1), (1, 11).
    BeginPath();
    MoveTo(r.left + 1 + n, r.top + 1);
    LineTo(r.left + 1, r.top + 1);
    LineTo(r.left + 1, r.top + n + 1);
    MoveTo(r.right - n - 1, r.top + 1);
    LineTo(r.right - 1, r.top + 1);
    LineTo(r.right - 1, r.top + n + 1);
    MoveTo(r.left + 1 + n, r.bottom - 1);
    LineTo(r.left + 1, r.bottom - 1);
    LineTo(r.left + 1, r.bottom - 1 - n);
    MoveTo(r.right - n - 1, r.bottom - 1);
    LineTo(r.right - 1, r.bottom - 1);
    LineTo(r.right - 1, r.bottom - n - 1);
    StrokePath();
}
