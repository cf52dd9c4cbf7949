#include "platform/text/RtfReader.h"

RtfReader::Result RtfReader::Read(const QByteArray&)
{
    return {};
}
