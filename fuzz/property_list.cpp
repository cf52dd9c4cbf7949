// Feeds arbitrary bytes to the property-list reader, in XML and in binary form: it must give a
// value or an error, and a value read must write as XML.
#include "platform/foundation/PropertyList.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 24)
        return 0;
    // The first byte 'b' puts the binary signature before the rest, so that mutations of the
    // rest reach the binary reader.
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] == 'b')
        bytes.prepend("bplist00");
    QString error;
    const QVariant value = PropertyList::fromData(bytes, &error);
    if (!value.isValid()) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    QString writeError;
    if (PropertyList::toXml(value, &writeError).isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(writeError));
        std::abort();
    }
    return 0;
}
