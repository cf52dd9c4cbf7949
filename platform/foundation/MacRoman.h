#pragma once

#include <QByteArray>
#include <QString>

// Mac OS Roman, the 8-bit "system encoding" of legacy drawings. Every byte has a character;
// characters outside the table have no byte.
char16_t MacRomanToUnicode(unsigned char byte);
// False when the character has no Mac OS Roman byte.
bool UnicodeToMacRoman(char16_t character, unsigned char& byte);

QString DecodeMacRoman(const char* bytes, qsizetype size);
// False (and out unchanged) when a character of the text has no Mac OS Roman byte.
bool EncodeMacRoman(const QString& text, QByteArray& out);
