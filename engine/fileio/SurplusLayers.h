#pragma once

#include <cstdint>

class CDocument;
class Layer;

// More layers than this are merged when a drawing is read.
constexpr int64_t kLayerLimit = 5;

// While the document holds more than five layers, moves each drawn layer's shapes, in their
// order, behind the last shape of the first later layer of the same scale and removes the
// layer. Returns the last layer that received shapes, renamed from "Merged Layer-%d", or null.
Layer* MergeSurplusLayers(CDocument* document);
