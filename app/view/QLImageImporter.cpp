#include "app/view/QLImageImporter.h"

#include "engine/document/CDocument.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/Layer.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/stream/PenModel.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/graphics/Image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

constexpr int kAddAtEndSelected = 157;
constexpr double kDefaultDpi = 72;

// The id of the image imported last; a hint checked against the target document's list.
struct LastImported {
    bool valid = false;
    uint32_t id = 0;
};
LastImported& LastImportedBitmap()
{
    static LastImported last;
    return last;
}

double DotsPerInch(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : kDefaultDpi;
}

void RegisterImport(Layer* layer)
{
    auto* record = new ObjectCreateUndoInfo(layer, nullptr, 0);
    record->SetKind(ObjectCreateUndoInfo::kImportImage);
    CUndoManager* undo = DocumentUndoManager(layer->GetDocument());
    if (undo) {
        undo->PerformUndoInfo(record);
        return;
    }
    CUndoManager none;
    none.PerformUndoInfo(record);
}

} // namespace

QByteArray CopyDataWithContentsOfURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage QLImageImporter::prepareImageFrom(const QUrl& url)
{
    QByteArray bytes = CopyDataWithContentsOfURL(url);
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    // Pictures as large as drawings hold, beyond the reader's default limit.
    reader.setAllocationLimit(kPictureDecodeLimitMB);
    QImage image = reader.read();
    if (image.isNull() || format == "png")
        return image;
    // Any other kind travels as PNG, keeping its resolution.
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG"))
        return {};
    QImage again = DecodePicture(png);
    if (again.isNull())
        return {};
    again.setDotsPerMeterX(image.dotsPerMeterX());
    again.setDotsPerMeterY(image.dotsPerMeterY());
    return again;
}

bool QLImageImporter::importImageFrom(const QUrl& url, CDocument* toDocument)
{
    Layer* layer = toDocument ? toDocument->GetActiveLayer() : nullptr;
    if (!layer)
        return false;
    const QImage image = prepareImageFrom(url);
    layer->DeselectAll();
    if (image.isNull())
        return false;
    const CoordPoint origin(0, 0);
    if (!InsertImageAsBitmap(image, layer, &origin, false))
        return false;
    RegisterImport(layer);
    return true;
}

void ResetLastImportedBitmap()
{
    LastImportedBitmap() = LastImported {};
}

bool InsertImageAsBitmap(const QImage& image, Layer* layer, const CoordPoint* where, bool centred)
{
    if (image.isNull() || !layer || !layer->GetDocument())
        return false;
    CRetainCollection* list = layer->GetBitmapList();
    if (!list)
        return false;
    const double pw = image.width(), ph = image.height();
    const double dpiH = DotsPerInch(image.dotsPerMeterX());
    const double dpiV = DotsPerInch(image.dotsPerMeterY());
    const LongRatio scale = layer->GetScaleRatio();
    const double ds = layer->GetDrawingScale();
    const double res = CDocument::GetDefResolution(layer->GetDocument());
    const double k = double(scale.fD) * ds / double(scale.fN);
    if (!(k > 0))
        return false;
    CoordRect r(0, 0, float(ph * res / (k * dpiV)), float(pw * res / (k * dpiH)));
    if (centred && where) {
        const float w = r.Width(), h = r.Height();
        r = CoordRect(where->v - h / 2, where->h - w / 2, where->v + h / 2, where->h + w / 2);
    }

    auto bitmap = std::make_unique<CQLBitmap>();
    bitmap->SetSurfaceManager(layer);
    PenModel pen;
    InitDefaultPenModel(&pen);
    pen.fFillType = 0;
    pen.fFillIndex = 0;
    pen.fOpacity = 1;
    bitmap->SetPenModel(pen);
    bitmap->SetFillModel(FillModel());

    auto data = std::make_unique<BitmapImage>(image);
    LastImported& last = LastImportedBitmap();
    BitmapListElem* held = last.valid ? list->Get(last.id) : nullptr;
    uint32_t id;
    if (held && held->GetImageData() && held->GetImageData()->IsSameImage(*data)) {
        id = last.id;
    } else {
        id = list->Add(new BitmapListElem(data.release(), 0));
        last = LastImported {true, id};
    }
    bitmap->SetBitmapID(int32_t(id));
    bitmap->ResolveBitmapListElem();
    const CoordPoint corners[4] = {CoordPoint(r.top, r.left), CoordPoint(r.top, r.right),
        CoordPoint(r.bottom, r.right), CoordPoint(r.bottom, r.left)};
    for (int i = 3; i >= 0; --i)
        bitmap->SetShapeDBPoint(i, DBPoint(corners[i], 0, 0));
    bitmap->RecalcExtents();
    layer->AddShape(bitmap.release(), nullptr, kAddAtEndSelected, true);
    return true;
}
