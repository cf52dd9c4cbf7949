#pragma once

#include "engine/document/Layer.h"

#include <cstdint>

// The layer that carries shapes on the pasteboard, in the unit code they were copied in. It
// owns its shapes.
class PasteboardLayer : public Layer {
public:
    explicit PasteboardLayer(uint16_t units = 0)
        : fUnits(units)
    {
    }
    // Detaches the shared resources of the top-level shapes, then deletes every shape.
    ~PasteboardLayer() override;

    uint16_t GetUnits() override { return fUnits; }

    uint16_t fUnits;
};
