/*
 * Forwards a picture's shape verbs and comments to free functions, and manages the two pattern
 * copies the builder owns until it is destroyed.
 */
#include "engine/picture/QLPictBuilder.h"

#include "engine/picture/PictImportState.h"
#include "engine/picture/PictureComments.h"

QLPictBuilder::~QLPictBuilder()
{
    FreePicPattern(fPenPattern);
    FreePicPattern(fFillPattern);
}

// A null pattern leaves the held one in place. The same-pointer test must come before the free, or
// the copy would read released memory.
void QLPictBuilder::Hold(PicPattern*& held, const PicPattern* given)
{
    if (given == held || !given)
        return;
    FreePicPattern(held);
    held = CopyPicPattern(given);
}

void QLPictBuilder::Version(uint8_t) { }

void QLPictBuilder::Comment(int16_t kind, int16_t size, const uint8_t* data)
{
    InterpretPictureComment(kind, size, data);
}

void QLPictBuilder::Poly(uint8_t verb)
{
    DrawPicturePoly(verb);
}

void QLPictBuilder::Rect(uint8_t verb)
{
    DrawPictureRect(verb);
}

void QLPictBuilder::RRect(uint8_t verb)
{
    DrawPictureRRect(verb);
}

void QLPictBuilder::Rgn(uint8_t verb)
{
    DrawPictureRgn(verb);
}

void QLPictBuilder::Oval(uint8_t verb)
{
    DrawPictureOval(verb);
}

void QLPictBuilder::Arc(uint8_t verb)
{
    DrawPictureArc(verb);
}

void QLPictBuilder::EndPicture() { }
