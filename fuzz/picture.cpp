// Feeds arbitrary bytes to the picture conversion on a layer: it must build what it can and
// never crash or read past its data. The first byte picks the form: odd, the rest is a
// picture as it is; even, the rest is cut into comments that make up a picture, so that the
// comment interpreter and the object readers see most of the input.
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictImportState.h"
#include "engine/stream/QLMemoryStream.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The kinds the interpreter knows, own objects most often.
constexpr int16_t kKinds[] = {100, 100, 100, 100, 43, 140, 141, 142, 143, 144, 145, 146, 150, 151,
    160, 161, 163, 165, 200, 201, 202, 214, 215, 220, 221, 222, 223, 224, 225, 226};

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

std::vector<uint8_t> CommentsPicture(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> picture(10, 0);
    Put16(picture, 0x0011);
    Put16(picture, 0x02FF);
    size_t at = 0;
    while (at + 3 <= size) {
        const int16_t kind = kKinds[data[at] % std::size(kKinds)];
        const size_t n = std::min<size_t>(size_t(data[at + 1]) << 8 | data[at + 2], size - at - 3);
        at += 3;
        Put16(picture, 0x00A1);
        Put16(picture, uint16_t(kind));
        Put16(picture, uint16_t(n));
        picture.insert(picture.end(), data + at, data + at + n);
        if (n % 2)
            picture.push_back(0);
        at += n;
    }
    Put16(picture, 0x00FF);
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    const bool raw = data[0] & 1;
    std::vector<uint8_t> picture
        = raw ? std::vector<uint8_t>(data + 1, data + size) : CommentsPicture(data + 1, size - 1);
    CDocument document;
    document.SetDefaultUnits((data[0] & 2) ? kUnitMillimetres : kUnitFractionalInches);
    Layer* layer = document.AddNewLayer("Fuzz", false);
    QLMemoryStream stream(picture.data(), int32_t(picture.size()), false);
    ConvertPictureToShapes(layer, &stream);
    document.Close();
    return 0;
}
