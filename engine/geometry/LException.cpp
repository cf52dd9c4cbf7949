/*
 * Throws numeric error codes as C++ exceptions and discards any message text passed along.
 */
#include "engine/geometry/LException.h"

LException::LException(int code, const unsigned char* /*text*/)
    : fErrorCode(code)
    , fErrorString {}
{
}

LException::LException(const LException& other)
    : std::exception(other)
    , fErrorCode(other.fErrorCode)
    , fErrorString {}
{
}

LException& LException::operator=(const LException& other)
{
    fErrorCode = other.fErrorCode;
    return *this;
}

LException::~LException() = default;

void LException::SetErrorString(const unsigned char* /*text*/)
{
    fErrorString[0] = 0;
}

// Ends the text after its length byte's count; length 0 puts the terminator at index 1, giving an
// empty string. At 255 it replaces the last character.
const char* LException::what() const noexcept
{
    const unsigned length = fErrorString[0];
    fErrorString[length < 255 ? length + 1 : 255] = 0;
    return reinterpret_cast<const char*>(fErrorString + 1);
}

void LException::Throw(int code)
{
    throw LException(code);
}

void LException::Throw(int code, const unsigned char* text)
{
    throw LException(code, text);
}
