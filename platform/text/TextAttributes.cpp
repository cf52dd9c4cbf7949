/*
 * Asks Font for the 12-point system font on each call, keeping no copy.
 */
#include "platform/text/TextAttributes.h"

Font TextAttributes::DefaultFont()
{
    return Font::SystemFont(12);
}
