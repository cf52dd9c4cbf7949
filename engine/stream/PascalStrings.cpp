/*
 * Converts between C strings and length-prefixed strings, and appends, joins and inserts within
 * fixed limits. Text that does not fit is cut, with no error reported. The converters that work in
 * place reuse the caller's buffer, while PascalToCStringTemp lends out static storage.
 */
#include "engine/stream/PascalStrings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void CToPascalString31(unsigned char* result, const char* text)
{
    // Null text gives an empty string, and at most 31 bytes of the text are looked at.
    const size_t length = text ? strnlen(text, 31) : 0;
    if (length)
        std::memcpy(result + 1, text, length);
    result[0] = static_cast<unsigned char>(length);
}

void AppendCharToPascalString(unsigned char* string, char c)
{
    if (string[0] < 255)
        string[++string[0]] = static_cast<unsigned char>(c);
}

void AppendCharToPascalString31(unsigned char* string, char c)
{
    if (string[0] < 31)
        string[++string[0]] = static_cast<unsigned char>(c);
}

void ConcatPascalStrings(
    unsigned char* result, const unsigned char* first, const unsigned char* second)
{
    const unsigned firstLength = first[0];
    const unsigned secondLength = std::min<unsigned>(second[0], 255 - firstLength);
    // Joining in a separate buffer lets result be the same memory as first or second.
    unsigned char joined[256];
    std::memcpy(joined + 1, first + 1, firstLength);
    std::memcpy(joined + 1 + firstLength, second + 1, secondLength);
    joined[0] = static_cast<unsigned char>(firstLength + secondLength);
    std::memcpy(result, joined, size_t(joined[0]) + 1);
}

void InsertPascalString(
    unsigned char* target, const unsigned char* source, int position, int maximum)
{
    maximum = std::clamp(maximum, 0, 255);
    position = std::max(position, 1);
    const int length = target[0];
    const int sourceLength = source[0];
    // A position past the end means append, so no gap of undefined characters can appear.
    if (length < maximum && position > length + 1)
        position = length + 1;
    // The source is cut first: at position 8 with maximum 10, only 3 of 5 characters go in.
    const int inserted = position + sourceLength > maximum ? maximum - position + 1 : sourceLength;
    if (inserted <= 0)
        return; // nothing fits at that position
    // Then the old tail is cut to the room left. With length 8, maximum 10 and 5 characters
    // inserted at 4, kept is 6 - 4 = 2 and the final length is 2 + 4 + 5 - 1 = 10.
    const int kept = std::max(
        (length + inserted + 1 > maximum ? maximum - inserted + 1 : length + 1) - position, 0);
    // The source may lie inside the target: take it before the tail moves.
    unsigned char copy[256];
    std::memcpy(copy, source + 1, size_t(inserted));
    std::memmove(target + position + inserted, target + position, size_t(kept));
    std::memcpy(target + position, copy, size_t(inserted));
    target[0] = static_cast<unsigned char>(kept + position + inserted - 1);
}

void CStringToPascalAndApply(unsigned char* target, const char* text, int position, int maximum)
{
    unsigned char source[256];
    const size_t length = text ? strnlen(text, 255) : 0;
    source[0] = static_cast<unsigned char>(length);
    if (length)
        std::memcpy(source + 1, text, length);
    InsertPascalString(target, source, position, maximum);
}

char* PascalToCString(unsigned char* string)
{
    const size_t length = string[0];
    // The move overwrites the length byte, so the length is read beforehand.
    std::memmove(string, string + 1, length);
    string[length] = 0;
    return reinterpret_cast<char*>(string);
}

unsigned char* CToPascalString(char* text)
{
    const size_t length = strnlen(text, 255);
    // The text moves up over its own terminator, so no byte beyond the C string's storage is
    // needed.
    std::memmove(text + 1, text, length);
    auto* string = reinterpret_cast<unsigned char*>(text);
    string[0] = static_cast<unsigned char>(length);
    return string;
}

const char* PascalToCStringTemp(const unsigned char* string)
{
    // Up to eight results can be in use at once, for instance as arguments of one call.
    static char buffers[8][256];
    static uint16_t last = 0;
    last = uint16_t((last + 1) % 8);
    char* buffer = buffers[last];
    const size_t length = string[0];
    std::memcpy(buffer, string + 1, length);
    buffer[length] = 0;
    return buffer;
}
