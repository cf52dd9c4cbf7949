#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// An opaque, retained colour space. Copies share one object; the device spaces are shared by
// the whole process.
class ColorSpace {
public:
    enum class Model : int { Monochrome = 0, RGB = 1, Indexed = 5, Pattern = 6 };

    ColorSpace() = default; // no colour space

    static ColorSpace CreateDeviceRGB();
    static ColorSpace CreateDeviceGray();
    // A space for coloured patterns: the pattern paints its own colours.
    static ColorSpace CreatePattern();
    // lastIndex + 1 entries of base colour components (bytes) each; null when the table is
    // missing, the base is not a device space or lastIndex is outside 0...255.
    static ColorSpace CreateIndexed(const ColorSpace& base, int lastIndex, const uint8_t* table);

    bool IsNull() const { return !fData; }
    Model GetModel() const;
    // Components of a colour in this space (without alpha): 3 for RGB, 1 for grey and
    // indexed, 0 for patterns.
    int GetNumberOfComponents() const;
    ColorSpace GetBaseColorSpace() const;
    int GetColorTableCount() const;
    // The indexed table, GetColorTableCount() entries of the base's components.
    const std::vector<uint8_t>& GetColorTable() const;

    // Same object, or the same model, base and table.
    bool operator==(const ColorSpace& other) const;

private:
    struct Data;
    explicit ColorSpace(std::shared_ptr<const Data> data)
        : fData(std::move(data))
    {
    }
    std::shared_ptr<const Data> fData;
};
