#pragma once

// Helpers for length-prefixed strings: a length byte followed by the characters. The full
// form holds up to 255 characters in 256 bytes, the short form up to 31 in 32 bytes.

// Copies a C string into the short form, keeping its first 31 characters.
void CToPascalString31(unsigned char* result, const char* text);

// Appends one character unless the string already holds 255.
void AppendCharToPascalString(unsigned char* string, char c);
// Appends one character unless the short string already holds 31.
void AppendCharToPascalString31(unsigned char* string, char c);

// result = first followed by as much of second as fits in 255 characters.
void ConcatPascalStrings(
    unsigned char* result, const unsigned char* first, const unsigned char* second);

// Inserts source at the 1-based position, never letting target exceed maximum characters.
void InsertPascalString(
    unsigned char* target, const unsigned char* source, int position, int maximum);
// The same with a C string (cut at 255 characters) as the source.
void CStringToPascalAndApply(unsigned char* target, const char* text, int position, int maximum);

// In place: the characters move one byte down and are terminated.
char* PascalToCString(unsigned char* string);
// In place: a text of 256 or more characters keeps its first 255.
unsigned char* CToPascalString(char* text);

// The string copied into the next of eight rotating buffers and terminated; valid until eight
// more calls have been made.
const char* PascalToCStringTemp(const unsigned char* string);
