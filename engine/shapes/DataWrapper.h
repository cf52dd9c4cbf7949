#pragma once

#include <cstdint>
#include <memory>

// Carries platform data across the engine's interfaces: styled text saved by undo records,
// a font of a dimension, a path of an outline.
class DataWrapper {
public:
    virtual ~DataWrapper() = default;
    // The data exported in a form by index (0 RTF, 1 HTML, 2 plain text); null, and *length
    // 0, for a form the data does not offer.
    virtual std::unique_ptr<uint8_t[]> CopyDataOfType(int index, uint64_t* length) = 0;
    virtual void* GetData() = 0;
    virtual void SetData(void* data) = 0;
};
