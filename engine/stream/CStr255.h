#pragma once

// A length-prefixed string: a length byte followed by up to 255 characters, no terminator.
class CStr255 {
public:
    CStr255() { fData[0] = 0; }
    // Copies a C string, cut at 255 characters; null gives the empty string.
    CStr255(const char* text);

    operator unsigned char*() { return fData; }
    operator const unsigned char*() const { return fData; }

    unsigned char Length() const { return fData[0]; }

    unsigned char fData[256];
};
