#pragma once

class Layer;

// Deletes a layer that is out of the document's chain. With its shapes, every shape still in
// its list goes with it (locked ones too); without, the list is only forgotten (the shapes
// belong to another layer now).
void DeleteDetachedLayer(Layer* layer, bool withShapes);
