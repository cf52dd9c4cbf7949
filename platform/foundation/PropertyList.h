#pragma once

// Property lists as QVariant trees.
//
// Values read from a property list have these types: bool, qlonglong (integers, signed
// 64-bit), double, QString, QByteArray (data), QDateTime in UTC (dates), QVariantList
// (arrays) and QVariantMap (dictionaries). A keyed-archive reference reads as a dictionary
// {"CF$UID": number}, as it looks in XML. Writing accepts those types and also the other
// integer types, float, QStringList and QVariantHash.
//
// Both the XML and the binary form are read; property lists are always written as XML.
// XML dates hold whole seconds.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace PropertyList {

enum class Format { Xml, Binary };

// Parses a property list in either form. On failure the result is invalid and `error`
// (when given) says why; damaged data never gets further than that. A string that would not
// read back whole (holding U+0000, or not valid UTF-16 or UTF-8) counts as damage.
QVariant fromData(const QByteArray& data, QString* error = nullptr, Format* format = nullptr);

// Reads a whole file and parses it.
QVariant fromFile(const QString& path, QString* error = nullptr);

// Serialises a tree as an XML property list; empty on failure, with `error` set.
QByteArray toXml(const QVariant& root, QString* error = nullptr);

// The value in the canonical types listed above, or an invalid QVariant when the value (or
// something inside it) cannot be stored in a property list.
QVariant normalized(const QVariant& value);

// Numbers in the platform's sense: booleans, integers and reals.
bool isNumber(const QVariant& value);
// The number's Boolean value (non-zero is true); false for anything that is not a number.
bool boolValue(const QVariant& value);
// The number's integer value (reals truncated towards zero and clamped); 0 otherwise.
qint64 integerValue(const QVariant& value);
// The number's value as a double; 0 otherwise.
double doubleValue(const QVariant& value);

} // namespace PropertyList
