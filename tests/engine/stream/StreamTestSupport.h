#pragma once

#include "engine/geometry/LException.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <string>

// The stream's bytes as spaced upper-case hex ("00 00 00 07").
inline std::string Hex(const QLMemoryStream& stream)
{
    const QByteArray bytes(stream.GetData(), stream.GetLength());
    return bytes.toHex(' ').toUpper().toStdString();
}

inline QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// A stream that reads the given hex bytes; it keeps its own copy of them.
class HexStream : public QLMemoryStream {
public:
    explicit HexStream(const char* hex)
        : fBytes(Bytes(hex))
    {
        QLMemoryStream::SetLength(int32_t(fBytes.size()));
        if (fBytes.size())
            std::memcpy(fData, fBytes.constData(), size_t(fBytes.size()));
    }

private:
    QByteArray fBytes;
};

// The LException code thrown by the operation, 0 when none.
inline int ThrownCode(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}
