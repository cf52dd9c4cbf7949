#pragma once

#include "engine/geometry/CoordRect.h"
// Before any Qt header: the array uses a name that Qt defines as a macro.
#include "engine/geometry/TDynamicArray.h"
#include "platform/graphics/GraphicsGeometry.h"

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

class CDocument;
class GraphicsContext;
class LStream;

// What an export draws: the PDF media box (x = left, y = −top, width, height) and the extent
// of the drawing (document units × output factor) shown in it. The content scale is 1, or
// the factor by which content too large for a PDF page was shrunk to fit the box.
struct ExportBounds {
    GRect fMediaBox;
    CoordRect fExtent;
    double fContentScale = 1;
};

// The export options: what is exported, and its background.
enum : int {
    kExportContentOnly = 0,
    kExportWholeDocument = 1,
    kExportPageByPage = 2,
};
enum : int {
    kExportBackgroundDocument = 0,
    kExportBackgroundWhite = 1,
    kExportBackgroundTransparent = 2,
};

// The media box of an extent.
GRect ExportMediaBox(const CoordRect& extent);
// The shapes' extent within the drawing area grown by 6, times f; a box past 32767 on either
// axis is shrunk until it fits.
ExportBounds CalcExportContentBounds(CDocument* document, double outputFactor);
// The drawing area grown by 6, times f; no limit.
ExportBounds CalcExportDrawingBounds(CDocument* document, double outputFactor);

// One page of the PDF context showing the bounds' extent with every visible layer.
void DrawExportPage(GraphicsContext& pdf, CDocument* document, const ExportBounds& bounds,
    int backgroundMode, double outputFactor);
// One page per entry: media box i showing page rectangle i.
void DrawExportPages(GraphicsContext& pdf, CDocument* document, const std::vector<GRect>& boxes,
    const TDynamicArray<CoordRect>& pages, int backgroundMode, double outputFactor);

// Writes the PDF file at the path (UTF-8). False, with nothing written, when the file cannot
// be created or the export option is none of the three.
bool ExportDocumentToPDF(
    const std::string& path, CDocument* document, int backgroundOption, int exportOption);
// How the picture of a saved drawing is drawn: by a writer of its own for a drawing of paths
// in plain colours and through the full PDF writer otherwise, or through the full writer alone.
enum class PictureWriter { Fastest, Full };
// The content-only PDF of the drawing (f = 1, the document's background), without a time of
// its own; empty when rendering fails.
QByteArray MakeDocumentPicture(CDocument* document, PictureWriter writer = PictureWriter::Fastest);
// Appends MakeDocumentPicture's PDF. When rendering fails the stream gets an empty PDF document
// instead and the answer is false.
bool WritePDFRenderingToStream(LStream& stream, CDocument* document);

// The content-only picture at f = 1 over the document's background: the extent grown by 6 on
// every side, one pixel a unit. Null when the bitmap cannot be made.
QImage MakeDocumentImage(CDocument* document);
