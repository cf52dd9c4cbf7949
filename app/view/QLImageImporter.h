#pragma once

#include "engine/geometry/CoordPoint.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>

class CDocument;
class Layer;

// Brings image files into a drawing as bitmap shapes.
class QLImageImporter {
public:
    // Imports the image file into the document's active layer as one "Import Image" step.
    // Only local files are read; false when nothing was inserted.
    static bool importImageFrom(const QUrl& url, CDocument* toDocument);
    // The image of a local file, re-encoded as PNG unless it is one; null when unreadable.
    static QImage prepareImageFrom(const QUrl& url);
};

// A bitmap shape sized from the image's resolution (72 dpi when it has none), the document
// resolution and the layer's scale, at the origin or centred on where; added at the end,
// selected. An image equal to the one imported last shares its bitmap-list entry.
bool InsertImageAsBitmap(const QImage& image, Layer* layer, const CoordPoint* where, bool centred);
// Forgets the image imported last.
void ResetLastImportedBitmap();

// The bytes of a local file; empty when they cannot be read or the location is not a file.
QByteArray CopyDataWithContentsOfURL(const QUrl& url);
