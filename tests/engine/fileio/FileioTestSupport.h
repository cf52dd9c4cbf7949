#pragma once

#include "engine/geometry/LException.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace fileio_test {

// Expected bytes built by hand, big-endian.
class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        fData.append(char(v));
        return *this;
    }
    Bytes& I16(int16_t v) { return Big(uint16_t(v), 2); }
    Bytes& I32(int32_t v) { return Big(uint32_t(v), 4); }
    Bytes& I64(int64_t v) { return Big(uint64_t(v), 8); }
    Bytes& F32(float v) { return Big(std::bit_cast<uint32_t>(v), 4); }
    Bytes& F64(double v) { return Big(std::bit_cast<uint64_t>(v), 8); }
    Bytes& Text(const std::string& text)
    {
        I32(int32_t(text.size()));
        fData.append(text.data(), qsizetype(text.size()));
        return *this;
    }
    Bytes& Raw(const char* text)
    {
        fData.append(text);
        return *this;
    }
    Bytes& Repeat(uint8_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            U8(v);
        return *this;
    }
    const QByteArray& Data() const { return fData; }

private:
    Bytes& Big(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            fData.append(char(uint8_t(v >> (8 * i))));
        return *this;
    }
    QByteArray fData;
};

// The bytes with the one big-endian float64 `from` changed to `to`; false when `from` is not
// there exactly once.
inline bool ReplaceF64(QByteArray& bytes, double from, double to)
{
    const QByteArray old = Bytes().F64(from).Data();
    const qsizetype at = bytes.indexOf(old);
    if (at < 0 || bytes.indexOf(old, at + 1) >= 0)
        return false;
    bytes.replace(at, old.size(), Bytes().F64(to).Data());
    return true;
}

inline QByteArray Written(const QLMemoryStream& stream)
{
    return QByteArray(stream.GetData(), stream.GetLength());
}

// A stream over a copy of the bytes, marker at 0.
class ByteStream : public QLMemoryStream {
public:
    explicit ByteStream(const QByteArray& bytes)
    {
        QLMemoryStream::SetLength(int32_t(bytes.size()));
        if (!bytes.isEmpty())
            std::memcpy(fData, bytes.constData(), size_t(bytes.size()));
    }
};

// The LException code thrown by the operation, 0 when none.
inline int Thrown(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

} // namespace fileio_test
