#pragma once

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictImportState.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace picture_test {

// Big-endian bytes built by hand.
class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        fData.append(char(v));
        return *this;
    }
    Bytes& I16(int16_t v) { return Big(uint16_t(v), 2); }
    Bytes& I32(int32_t v) { return Big(uint32_t(v), 4); }
    Bytes& F32(float v) { return Big(std::bit_cast<uint32_t>(v), 4); }
    Bytes& F64(double v) { return Big(std::bit_cast<uint64_t>(v), 8); }
    Bytes& Fixed(double v) { return I32(int32_t(v * 65536.0)); }
    Bytes& Text(const char* text, size_t n)
    {
        fData.append(text, qsizetype(n));
        return *this;
    }
    Bytes& Zeros(int n)
    {
        fData.append(QByteArray(n, '\0'));
        return *this;
    }
    Bytes& Append(const QByteArray& bytes)
    {
        fData.append(bytes);
        return *this;
    }
    // Zeros up to the size.
    Bytes& PadTo(int size)
    {
        if (fData.size() < size)
            Zeros(int(size - fData.size()));
        return *this;
    }
    int Size() const { return int(fData.size()); }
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

// The version-6 fill (28 bytes) and pen (72 bytes).
inline Bytes& V6Fill(Bytes& b, int type, int index, float grey = 0, float opacity = 1)
{
    return b.F32(grey).F32(grey).F32(grey).F32(opacity).I32(type).I32(index).I32(0);
}

inline Bytes& V6Pen(Bytes& b, double width = 1, int16_t ratio = 100)
{
    V6Fill(b, 1, 0);
    b.Zeros(4).F64(width).U8(0).U8(0).Zeros(2).I32(2);
    b.U8(0).Zeros(15); // solid
    return b.I16(ratio).I16(ratio).Zeros(4);
}

// "QL60", the sub-kind, the angle, the pen and, unless told otherwise, a fill: 116 bytes.
inline Bytes V6Head(int16_t subKind, float angle = 0, bool fill = true)
{
    Bytes b;
    b.Text("QL60", 4).I16(subKind).Zeros(2).F32(angle).Zeros(4);
    V6Pen(b);
    if (fill)
        V6Fill(b, 1, 0, 0.5f);
    return b;
}

// A classic pen record of 16 bytes.
inline Bytes& ClassicPen(Bytes& b, int16_t width, uint8_t kind, uint16_t style, int16_t index)
{
    return b.I16(width)
        .Zeros(2)
        .U8(2)
        .Zeros(3)
        .U8(kind)
        .U8(0)
        .I16(int16_t(style))
        .I16(index)
        .Zeros(2);
}

// Any signature but "QL60", the sub-kind, a 16.16 angle, a black one-point pen and a fill of
// the given kind: 30 bytes.
inline Bytes ClassicHead(int16_t subKind, int16_t fillKind = 0, int16_t fillIndex = 0)
{
    Bytes b;
    b.Text("QLxx", 4).I16(subKind).Fixed(0);
    ClassicPen(b, 1, 2, 0, 0);
    return b.I16(fillKind).I16(fillIndex);
}

// A version-2 picture of long comments.
class Picture {
public:
    Picture()
    {
        fBytes.I16(0).I16(0).I16(0).I16(0).I16(0); // size word, frame
        fBytes.I16(0x0011).I16(0x02FF);
    }
    Picture& Comment(int16_t kind, const QByteArray& data)
    {
        fBytes.I16(0x00A1).I16(kind).I16(int16_t(data.size())).Append(data);
        if (data.size() % 2)
            fBytes.U8(0);
        return *this;
    }
    Picture& Comment(int16_t kind, const Bytes& data) { return Comment(kind, data.Data()); }
    Picture& Short(int16_t kind)
    {
        fBytes.I16(0x00A0).I16(kind);
        return *this;
    }
    Picture& Op(uint16_t opcode, const QByteArray& operands = {})
    {
        fBytes.I16(int16_t(opcode)).Append(operands);
        return *this;
    }
    QByteArray End()
    {
        Bytes done = fBytes;
        done.I16(0x00FF);
        return done.Data();
    }

private:
    Bytes fBytes;
};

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

// A drawing in fractional inches with one layer, and the builder's state reset around each
// test.
class PictureImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPictImportState() = PictImportState();
        fDocument.SetDefaultUnits(kUnitFractionalInches);
        fLayer = fDocument.AddNewLayer("Layer", false);
    }
    void TearDown() override
    {
        GetPictImportState() = PictImportState();
        fDocument.Close();
    }

    void Convert(const QByteArray& picture)
    {
        ByteStream stream(picture);
        ConvertPictureToShapes(fLayer, &stream);
    }

    // The state a direct call of a builder operation needs.
    PictImportState& Direct(double importScale = 1)
    {
        PictImportState& s = GetPictImportState();
        s.fLayer = fLayer;
        s.fDocument = &fDocument;
        s.fImportScale = importScale;
        return s;
    }

    std::vector<CQLShape*> Shapes() const
    {
        std::vector<CQLShape*> shapes;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            shapes.push_back(s);
        return shapes;
    }

    CDocument fDocument;
    Layer* fLayer = nullptr;
};

} // namespace picture_test
