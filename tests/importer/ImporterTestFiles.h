#pragma once

#include "engine/fileio/ShapeStream.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/text/CQLText.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"
#include "tests/engine/fileio/FileioTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace importer_test {

using fileio_test::Bytes;

// A drawing file built by hand: the signature, zeroed directory slots up to byte 1072, and
// chunks appended after them.
class DrawingFile {
public:
    explicit DrawingFile(const char* signature = "QL70")
        : fData(kHeaderBytes, '\0')
    {
        fData.replace(0, 4, signature);
    }
    static constexpr int kHeaderBytes = 1072;

    DrawingFile& Chunk(int32_t slot, const QByteArray& bytes)
    {
        Bytes entry;
        entry.I32(int32_t(fData.size())).I32(int32_t(bytes.size()));
        fData.replace(slot, 8, entry.Data());
        fData.append(bytes);
        return *this;
    }
    const QByteArray& Data() const { return fData; }

private:
    QByteArray fData;
};

// A layer record of the current layout.
inline Bytes& LayerRecord(Bytes& b, const std::string& name)
{
    b.I64(0).I64(0).I64(0);
    for (int i = 0; i < 6; ++i)
        b.I32(0);
    b.I16(0).U8(0).U8(0);
    b.I32(0).I32(4).I32(1).I32(1).I32(2);
    return b.I16(63).Text(name);
}

inline QByteArray LayerChunk(const std::vector<std::string>& names)
{
    Bytes b;
    b.I32(int32_t(names.size()));
    for (const std::string& name : names)
        LayerRecord(b, name);
    return b.Data();
}

inline QByteArray ObjectInfoChunk(const std::vector<std::string>& names)
{
    Bytes b;
    for (const std::string& name : names)
        b.Text(name);
    return b.Data();
}

// A report chunk holding one report: its name, a text row with the cells given and a
// function row whose cells are never reported.
inline QByteArray ReportChunk(const std::string& name, const std::vector<std::string>& cells)
{
    Bytes b;
    b.I32(1).I16(1);
    b.I16(0).Text(name);
    b.Text("Helvetica").I32(12).I32(0).I16(0).I32(0).I32(0).I32(-3).I32(1).U8(0).I16(0);
    b.F32(0).F32(0).F32(0).F32(1).I16(0);
    b.I16(0).Repeat(0, 12).I16(0).I16(2); // second word, six words, third word, two rows
    b.I32(0).I32(0); // no data blocks
    b.I32(2).U8(0).U8(1).I16(0).I32(1).U8(0).U8(3).I16(0).I32(1);
    b.Repeat(0, 40);
    for (size_t i = 0; i < 6; ++i)
        b.Text(i < cells.size() ? cells[i] : std::string());
    b.Repeat(0, 40);
    for (int i = 0; i < 6; ++i)
        b.Text("hidden");
    return b.Data();
}

inline std::unique_ptr<CQLText> MakeText(const QString& content)
{
    auto text = std::make_unique<CQLText>(CoordRect(0, 0, 40, 200), TextParams(), 0);
    TextStorage* storage = text->GetTextStorage();
    storage->Replace({0, storage->Length()}, AttributedString(content));
    return text;
}

inline std::unique_ptr<CQLShape> MakeLine()
{
    const CoordPoint a(0, 0), b(10, 10);
    return std::make_unique<CQLLineShape>(&a, &b, nullptr, 1);
}

inline void SetObjectInfo(CQLShape& shape, const std::vector<std::string>& fields)
{
    shape.SetObjectInfoPresent(true);
    for (size_t i = 0; i < fields.size() && i < 5; ++i)
        shape.StoreObjectInfoField(int(i), fields[i]);
}

// One layer's shape list as the program writes it.
inline QByteArray ShapeList(const std::vector<CQLShape*>& shapes)
{
    TDynamicArray<CQLShape*> array;
    for (CQLShape* s : shapes)
        array.Append(s);
    QLMemoryStream out;
    WriteShapeArray(&out, array, nullptr);
    return fileio_test::Written(out);
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace importer_test
