/*
 * Reads and writes typed values in a preference dictionary and tolerates absent keys and values of
 * the wrong type. The char, short and int readers fetch a 64-bit number through GetNumber and
 * narrow it; the data, string and dictionary readers compare the variant's type instead. A point
 * is a nested dictionary, so its reader and writer are built on those for shorts.
 */
#include "engine/document/PreferenceValues.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringConversions.h"

namespace {

QVariant Value(const char* key, const QVariantMap& dictionary)
{
    return dictionary.value(QString::fromUtf8(key));
}

// The key's number, or nothing.
bool GetNumber(const char* key, const QVariantMap& dictionary, qint64& out)
{
    const QVariant value = Value(key, dictionary);
    // On false, out is not written, so callers use it only after true.
    if (!PropertyList::isNumber(value))
        return false;
    out = PropertyList::integerValue(value);
    return true;
}

void Put(const char* key, QVariant value, QVariantMap& dictionary)
{
    dictionary.insert(QString::fromUtf8(key), std::move(value));
}

} // namespace

void GetPrefBool(const char* key, uint8_t& place, const QVariantMap& dictionary, uint8_t def)
{
    const QVariant value = Value(key, dictionary);
    // A stored number becomes exactly 0 or 1, while def is passed on as it is.
    place = PropertyList::isNumber(value) ? (PropertyList::boolValue(value) ? 1 : 0) : def;
}

void GetPrefChar(const char* key, int8_t& place, const QVariantMap& dictionary, int8_t def)
{
    qint64 n;
    // The cast through the unsigned type keeps the low 8 bits: 300 becomes 44 and 255 becomes -1.
    place = GetNumber(key, dictionary, n) ? int8_t(uint8_t(n)) : def;
}

void GetPrefShort(const char* key, int16_t& place, const QVariantMap& dictionary, int16_t def)
{
    qint64 n;
    // Keeps the low 16 bits: 70000 becomes 4464.
    place = GetNumber(key, dictionary, n) ? int16_t(uint16_t(n)) : def;
}

void GetPrefInt(const char* key, int32_t& place, const QVariantMap& dictionary, int32_t def)
{
    qint64 n;
    place = GetNumber(key, dictionary, n) ? int32_t(uint32_t(n)) : def;
}

void GetPrefPoint(
    const char* key, PreferencePoint& place, const QVariantMap& dictionary, int32_t def)
{
    const PreferencePoint fallback = UnpackPreferencePoint(def);
    // A missing or mistyped value arrives as an empty map, so both halves then take the fallback:
    // def 131073 gives v 1, h 2.
    const QVariantMap point = GetPrefDictionary(key, dictionary);
    GetPrefShort("v", place.v, point, fallback.v);
    GetPrefShort("h", place.h, point, fallback.h);
}

void PutPrefBool(const char* key, bool value, QVariantMap& dictionary)
{
    Put(key, QVariant(value), dictionary);
}

void PutPrefChar(const char* key, int8_t value, QVariantMap& dictionary)
{
    // Widened so that the three integer writers store the same variant type.
    Put(key, QVariant(qlonglong(value)), dictionary);
}

void PutPrefShort(const char* key, int16_t value, QVariantMap& dictionary)
{
    Put(key, QVariant(qlonglong(value)), dictionary);
}

void PutPrefInt(const char* key, int32_t value, QVariantMap& dictionary)
{
    Put(key, QVariant(qlonglong(value)), dictionary);
}

void PutPrefPoint(const char* key, PreferencePoint value, QVariantMap& dictionary)
{
    QVariantMap point;
    PutPrefShort("h", value.h, point);
    PutPrefShort("v", value.v, point);
    Put(key, QVariant(point), dictionary);
}

bool GetPrefData(const char* key, QByteArray& data, const QVariantMap& dictionary)
{
    const QVariant value = Value(key, dictionary);
    // The exact type is compared because toByteArray would also convert a string. On false, data
    // keeps its old content.
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    data = value.toByteArray();
    return true;
}

std::string GetPrefString(const char* key, const QVariantMap& dictionary)
{
    const QVariant value = Value(key, dictionary);
    // Without this test toString would turn a stored number into text.
    if (value.typeId() != QMetaType::QString)
        return std::string();
    return STLStringFromCF(value.toString(), kStringEncodingUTF8);
}

QVariantMap GetPrefDictionary(const char* key, const QVariantMap& dictionary)
{
    const QVariant value = Value(key, dictionary);
    if (value.typeId() != QMetaType::QVariantMap)
        return QVariantMap();
    return value.toMap();
}
