/*
 * Describes colour spaces as small handles to shared, immutable data. The device and pattern
 * spaces are made once on first use, while each indexed space gets data of its own, with a copy of
 * its table. A handle without data is the null space, and the accessors answer for it without
 * failing.
 */
#include "platform/graphics/ColorSpace.h"

struct ColorSpace::Data {
    Model model = Model::RGB;
    ColorSpace base;
    std::vector<uint8_t> table;
};

namespace {

const std::vector<uint8_t>& EmptyTable()
{
    static const std::vector<uint8_t> empty;
    return empty;
}

} // namespace

ColorSpace ColorSpace::CreateDeviceRGB()
{
    static const std::shared_ptr<const Data> rgb
        = std::make_shared<Data>(Data {Model::RGB, {}, {}});
    return ColorSpace(rgb);
}

ColorSpace ColorSpace::CreateDeviceGray()
{
    static const std::shared_ptr<const Data> gray
        = std::make_shared<Data>(Data {Model::Monochrome, {}, {}});
    return ColorSpace(gray);
}

ColorSpace ColorSpace::CreatePattern()
{
    static const std::shared_ptr<const Data> pattern
        = std::make_shared<Data>(Data {Model::Pattern, {}, {}});
    return ColorSpace(pattern);
}

ColorSpace ColorSpace::CreateIndexed(const ColorSpace& base, int lastIndex, const uint8_t* table)
{
    if (!table || lastIndex < 0 || lastIndex > 255 || base.IsNull())
        return {};
    const Model baseModel = base.GetModel();
    // Ruling out indexed and pattern bases keeps nesting to one level and the component count at 1
    // or 3.
    if (baseModel != Model::RGB && baseModel != Model::Monochrome)
        return {};
    // The caller's table must hold this many bytes: lastIndex 255 over RGB reads 256 * 3 = 768.
    const size_t bytes = size_t(lastIndex + 1) * size_t(base.GetNumberOfComponents());
    auto data = std::make_shared<Data>();
    data->model = Model::Indexed;
    data->base = base;
    data->table.assign(table, table + bytes);
    return ColorSpace(std::move(data));
}

ColorSpace::Model ColorSpace::GetModel() const
{
    // A null space also reports RGB, so callers that must tell them apart need IsNull.
    return fData ? fData->model : Model::RGB;
}

int ColorSpace::GetNumberOfComponents() const
{
    if (!fData)
        return 0;
    switch (fData->model) {
    case Model::RGB:
        return 3;
    case Model::Monochrome:
    case Model::Indexed:
        return 1;
    case Model::Pattern:
        return 0;
    }
    return 0;
}

ColorSpace ColorSpace::GetBaseColorSpace() const
{
    return fData ? fData->base : ColorSpace();
}

int ColorSpace::GetColorTableCount() const
{
    if (!fData || fData->model != Model::Indexed)
        return 0;
    // The base has 1 or 3 components by construction, so this cannot divide by zero: 768 bytes
    // over RGB give 256 entries.
    return int(fData->table.size() / size_t(fData->base.GetNumberOfComponents()));
}

const std::vector<uint8_t>& ColorSpace::GetColorTable() const
{
    // The reference is into the shared data, so it lasts only while some handle to that data does.
    return fData ? fData->table : EmptyTable();
}

bool ColorSpace::operator==(const ColorSpace& other) const
{
    if (fData == other.fData)
        return true;
    if (!fData || !other.fData)
        return false;
    return fData->model == other.fData->model && fData->base == other.fData->base
        && fData->table == other.fData->table;
}
