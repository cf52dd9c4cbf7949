/*
 * Converts between Mac OS Roman bytes and UTF-16 through one table of the upper 128 characters;
 * ASCII maps to itself. Decoding indexes the table directly, while encoding searches a copy sorted
 * by character at compile time, so a change to the table reaches both directions.
 */
#include "platform/foundation/MacRoman.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The characters of bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // F8
};

using Entry = std::pair<char16_t, unsigned char>;

// The upper half sorted by character, for encoding.
constexpr std::array<Entry, 128> SortedByCharacter()
{
    std::array<Entry, 128> entries {};
    // The byte is the table index plus 0x80: U+00E9 stands at index 14, so its entry is {0x00E9,
    // 0x8E}.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(entries.begin(), entries.end());
    return entries;
}

constexpr std::array<Entry, 128> kByCharacter = SortedByCharacter();

} // namespace

char16_t MacRomanToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80];
}

bool UnicodeToMacRoman(char16_t character, unsigned char& byte)
{
    if (character < 0x80) {
        byte = static_cast<unsigned char>(character);
        return true;
    }
    // The search needs the sorted order and yields the first entry not below the character, which
    // may be a different one; hence the equality test after it.
    const auto it = std::lower_bound(kByCharacter.begin(), kByCharacter.end(), character,
        [](const Entry& e, char16_t c) { return e.first < c; });
    if (it == kByCharacter.end() || it->first != character)
        return false;
    byte = it->second;
    return true;
}

QString DecodeMacRoman(const char* bytes, qsizetype size)
{
    // The text starts uninitialised and the loop writes each of its characters. NUL bytes are kept
    // as U+0000, since the size sets the length.
    QString text(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = MacRomanToUnicode(static_cast<unsigned char>(bytes[i]));
    return text;
}

bool EncodeMacRoman(const QString& text, QByteArray& out)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // This goes by UTF-16 unit, so a character outside the basic plane fails at its first
    // surrogate.
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char byte;
        if (!UnicodeToMacRoman(text[i].unicode(), byte))
            return false;
        bytes[i] = static_cast<char>(byte);
    }
    // Assigned only once the whole text is converted, which keeps the caller's array intact on
    // failure.
    out = std::move(bytes);
    return true;
}
