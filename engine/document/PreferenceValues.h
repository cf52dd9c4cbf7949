#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <cstdint>
#include <string>

// A point of two 16-bit halves as the preferences keep it: v down, h across.
struct PreferencePoint {
    int16_t v = 1;
    int16_t h = 1;

    friend bool operator==(const PreferencePoint&, const PreferencePoint&) = default;
};

// The point as one 32-bit value: v in the low half, h in the high half (65537 is v 1, h 1).
inline int32_t PackPreferencePoint(PreferencePoint point)
{
    return int32_t((uint32_t(uint16_t(point.h)) << 16) | uint16_t(point.v));
}
inline PreferencePoint UnpackPreferencePoint(int32_t packed)
{
    return PreferencePoint {int16_t(uint32_t(packed) & 0xFFFF), int16_t(uint32_t(packed) >> 16)};
}

// Readers of one value of a stored dictionary: the place takes the key's value, or the
// default when the key is absent or holds no number (booleans count as numbers). A number of
// another size is cut to the place's size; a char keeps the low byte, signed.
void GetPrefBool(const char* key, uint8_t& place, const QVariantMap& dictionary, uint8_t def);
void GetPrefChar(const char* key, int8_t& place, const QVariantMap& dictionary, int8_t def);
void GetPrefShort(const char* key, int16_t& place, const QVariantMap& dictionary, int16_t def);
void GetPrefInt(const char* key, int32_t& place, const QVariantMap& dictionary, int32_t def);
// A sub-dictionary of the numbers "h" and "v"; each missing half takes that half of def.
void GetPrefPoint(
    const char* key, PreferencePoint& place, const QVariantMap& dictionary, int32_t def);

// The writers: one value under the key.
void PutPrefBool(const char* key, bool value, QVariantMap& dictionary);
void PutPrefChar(const char* key, int8_t value, QVariantMap& dictionary);
void PutPrefShort(const char* key, int16_t value, QVariantMap& dictionary);
void PutPrefInt(const char* key, int32_t value, QVariantMap& dictionary);
void PutPrefPoint(const char* key, PreferencePoint value, QVariantMap& dictionary);

// The key's data; false when it is absent or not data.
bool GetPrefData(const char* key, QByteArray& data, const QVariantMap& dictionary);
// The key's string in UTF-8; empty when it is absent or not a string.
std::string GetPrefString(const char* key, const QVariantMap& dictionary);
// The key's sub-dictionary; empty when it is absent or not a dictionary.
QVariantMap GetPrefDictionary(const char* key, const QVariantMap& dictionary);
