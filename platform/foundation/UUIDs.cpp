/*
 * Formats UUIDs as text; QUuid writes lower-case digits, hence toUpper.
 */
#include "platform/foundation/UUIDs.h"

QString newUUIDString()
{
    return UUIDString(QUuid::createUuid());
}

QString UUIDString(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}
