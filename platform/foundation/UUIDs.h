#pragma once

// UUIDs in their string form: 36 characters, upper-case hexadecimal digits in groups of 8, 4,
// 4, 4 and 12 separated by hyphens.

#include <QString>
#include <QUuid>

// The string form of a new random UUID.
QString newUUIDString();

// The string form of a given UUID.
QString UUIDString(const QUuid& uuid);
