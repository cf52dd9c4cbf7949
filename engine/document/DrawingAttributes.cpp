/*
 * Puts a block of drawing attributes back to its defaults by filling a fresh block and assigning
 * it over the old one, after copying across the values that have to survive.
 */
#include "engine/document/DrawingAttributes.h"

void ResetDrawingAttributes(DrawingAttributes* attributes)
{
    if (!attributes)
        return;
    // The member initialisers supply most defaults; only those that differ are set below.
    DrawingAttributes reset;
    reset.fShowGuideLines = 1;
    reset.fDimEndMark1 = 6;
    reset.fDimEndMark2 = 6;
    // Keep what only the file format reads and writes.
    reset.fCarried16 = attributes->fCarried16;
    reset.fCarriedByte1 = attributes->fCarriedByte1;
    reset.fCarriedByte2 = attributes->fCarriedByte2;
    reset.fCarried32 = attributes->fCarried32;
    reset.fCarriedValue1 = attributes->fCarriedValue1;
    reset.fCarriedLength1 = attributes->fCarriedLength1;
    reset.fCarriedValue2 = attributes->fCarriedValue2;
    reset.fCarriedValue3 = attributes->fCarriedValue3;
    reset.fCarriedLength2 = attributes->fCarriedLength2;
    reset.fCarriedLength3 = attributes->fCarriedLength3;
    reset.fCarriedValue4 = attributes->fCarriedValue4;
    *attributes = reset;
}
