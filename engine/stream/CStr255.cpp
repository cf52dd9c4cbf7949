/*
 * Fills the length byte and the characters, leaving the rest of the buffer unset.
 */
#include "engine/stream/CStr255.h"

#include <cstring>

CStr255::CStr255(const char* text)
{
    const size_t length = text ? strnlen(text, 255) : 0;
    fData[0] = static_cast<unsigned char>(length);
    if (length)
        std::memcpy(fData + 1, text, length);
}
