/*
 * Resets the caller's pen in place to its starting values; end-cap ratios are stored in
 * hundredths, 100 meaning 1.
 */
#include "engine/shapes/DrawingDefaults.h"

#include "engine/stream/PenModel.h"

void InitDefaultPenModel(PenModel* pen)
{
    if (!pen)
        return;
    *pen = PenModel(1, 2, 0.0f, 1.0f);
    pen->SetWidth(1.0f);
    pen->fAlignment = 2;
    pen->SetDashed(false);
    pen->SetEndCaps(0, 0);
    pen->fEndCapRatio[0] = 100;
    pen->fEndCapRatio[1] = 100;
}
