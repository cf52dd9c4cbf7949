/*
 * Moves shapes, text and images between a layer and the pasteboard, and draws the selection into
 * images. Paste and drop differ only in what they read and a flag; both end in
 * InsertPasteboardObjects, which tries one kind of content after another and registers one undo
 * record if something went in. Encoded shapes are first decoded into a temporary layer, from which
 * they are duplicated into the destination with their links rebuilt. Copying, thumbnails and drag
 * images share one renderer, whose callers must expect a null image.
 */
#include "app/view/PasteboardOperations.h"

#include "app/view/QLCLegacyLibraryItemReader.h"
#include "app/view/QLCLibraryItemWrapper.h"
#include "app/view/QLCShapesArrayWrapper.h"
#include "app/view/QLImageImporter.h"
#include "engine/actions/DrawImageAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/ImageIS.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/text/CQLText.h"
#include "engine/text/FontBridge.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardRichText.h"
#include "platform/appkit/PasteboardString.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PasteboardURL.h"
#include "platform/graphics/BitmapGraphicsContext.h"
#include "platform/graphics/ColorSpace.h"
#include "platform/text/AttributedString.h"
#include "platform/text/RtfReader.h"
#include "platform/text/TextStorage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kPasteCommand = 153;
constexpr int kAddAtEndSelected = 157;

// The context string is part of the translation lookup, so changing it loses the existing
// translations of these texts.
QString Tr(const char* text)
{
    return QCoreApplication::translate("PasteboardOperations", text);
}

// Divides out the common factor, so 48/96 becomes 1/2. A ratio that still does not fit 32 bits
// becomes 1/1, which callers then treat as no change of scale. For 0/0 the gcd is 0 and the
// division is skipped.
LongRatio Reduced(int64_t n, int64_t d)
{
    const int64_t g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    if (n > INT32_MAX || d > INT32_MAX || n < INT32_MIN || d < INT32_MIN)
        return LongRatio {1, 1};
    return LongRatio {int32_t(n), int32_t(d)};
}

// (dN * sD, dD * sN), reduced.
LongRatio MultiplyLongRatios(LongRatio s, LongRatio d)
{
    // The result is the destination's ratio divided by the source's, so argument order matters: s
    // = 1/48 and d = 1/96 give 48/96, that is 1/2. The products are formed in 64 bits so that two
    // large 32-bit terms do not overflow.
    return Reduced(int64_t(d.fN) * s.fD, int64_t(d.fD) * s.fN);
}

void RegisterPaste(Layer* layer)
{
    auto* record = new ObjectCreateUndoInfo(layer, nullptr, kPasteCommand);
    record->SetKind(ObjectCreateUndoInfo::kPaste);
    CUndoManager* undo = DocumentUndoManager(layer->GetDocument());
    if (undo) {
        undo->PerformUndoInfo(record);
        return;
    }
    // A document without an undo manager still gets the record performed, by a temporary manager
    // that lasts until the return.
    CUndoManager none;
    none.PerformUndoInfo(record);
}

// Lists a shape and then its members, depth first, a container before its contents. The paste
// matches this order position by position with the new shapes in the destination's list, so it
// must not change on its own. Null shapes are dropped, so the list holds no null pointer.
void GatherWithMembers(CQLShape* shape, std::vector<CQLShape*>& out)
{
    if (!shape)
        return;
    out.push_back(shape);
    if (shape->IsContainer()) {
        for (long i = 0; i < shape->GetShapeCount(); ++i)
            GatherWithMembers(shape->GetShape(i), out);
    }
}

// Walks the layer's flat list, which holds the members of containers as well as the outer shapes,
// so text inside a group is found without recursion.
bool HasText(Layer* layer)
{
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext) {
        if (s->fShapeType == CQLText::kTypeId)
            return true;
    }
    return false;
}

CoordPoint Scaled(const CoordPoint& p, double k)
{
    return CoordPoint(float(p.v * k), float(p.h * k));
}

// Decodes the blob into a temporary layer and pastes from there, so a blob that fails to decode
// leaves the destination without half of its shapes. An empty layer is not an error and gives
// false without a beep.
bool InsertEncoded(QLBaseDataTransfer& object, Layer* destination, const CoordPoint& where,
    bool unscaled, bool askTextScale)
{
    std::unique_ptr<ShapesPasteboardLayer> layer
        = object.createLayerWithEncodedShapesArrayObjectsGlobalsManager(destination);
    if (!layer) {
        // A damaged blob: nothing was merged, nothing is pasted.
        AppKitServices::beeper().beep();
        return false;
    }
    if (!layer->HasShapes())
        return false;
    return PasteShapesObjectsFromLayer(where, layer.get(), destination, unscaled, askTextScale);
}

// RTF data is parsed with its styles. Any other rich type falls back to its plain text and, when
// that is empty, to its raw bytes read as UTF-8.
AttributedString AttributedFromRichText(const PasteboardRichText& text)
{
    if (text.type() == PasteboardTypes::rtf())
        return RtfReader::ReadString(text.data());
    if (!text.plainText().isEmpty())
        return AttributedString(text.plainText());
    return AttributedString(QString::fromUtf8(text.data()));
}

} // namespace

std::vector<PasteboardReadingClass> PasteboardReadableClasses(bool fromDrop)
{
    std::vector<PasteboardReadingClass> classes {QLCShapesArrayWrapper::readingClass(),
        QLCLibraryItemWrapper::readingClass(), QLCLegacyLibraryItemReader::readingClass(),
        PasteboardRichText::readingClass(), PasteboardString::readingClass(),
        PasteboardImage::readingClass()};
    // URLs are asked for on a drop only, so pasting a copied file reference does not import the
    // file.
    if (fromDrop)
        classes.push_back(PasteboardURL::readingClass());
    return classes;
}

bool PasteFromGeneralPasteboard(Layer* destination, const CoordPoint* where, bool unscaled)
{
    std::shared_ptr<Pasteboard> pasteboard = Pasteboard::general();
    return InsertPasteboardObjects(
        pasteboard->readObjectsForClasses(PasteboardReadableClasses(false)), destination, where,
        unscaled, false);
}

bool ReadDraggedObjects(
    Pasteboard& pasteboard, Layer* destination, const CoordPoint* where, bool unscaled)
{
    return InsertPasteboardObjects(
        pasteboard.readObjectsForClasses(PasteboardReadableClasses(true)), destination, where,
        unscaled, true);
}

// Runs a chain of passes, each entered only while nothing has been inserted, so one copy offered
// as shapes, text and picture goes in once. Within a pass every matching object is inserted, so
// several dropped files all arrive.
bool InsertPasteboardObjects(const std::vector<std::shared_ptr<PasteboardReading>>& objects,
    Layer* destination, const CoordPoint* where, bool unscaled, bool fromDrop)
{
    if (!destination || objects.empty())
        return false;
    // The old selection is cleared before anything is tried, so it is lost even when no object can
    // be inserted.
    destination->DeselectAll();
    // Shapes need a definite point and get a default one here; the text and image calls below
    // receive the pointer itself, null included.
    const CoordPoint at = where ? *where : CoordPoint();
    bool inserted = false;
    // Encoded shapes first (library items, which are not asked about text, then the private
    // type), then styled text, plain text.
    for (const auto& object : objects) {
        // The insertion stands on the left of the || so that it runs even after an earlier object
        // has succeeded; swapping the operands would stop at the first one.
        if (auto* item = dynamic_cast<QLCLibraryItemWrapper*>(object.get()))
            inserted = InsertEncoded(*item, destination, at, unscaled, false) || inserted;
        else if (auto* legacy = dynamic_cast<QLCLegacyLibraryItemReader*>(object.get()))
            inserted = InsertEncoded(*legacy, destination, at, unscaled, false) || inserted;
    }
    if (!inserted) {
        for (const auto& object : objects) {
            auto* shapes = dynamic_cast<QLCShapesArrayWrapper*>(object.get());
            // A library item can also pass the cast to a shapes wrapper. It had its turn in the
            // first pass, so it is left out here and not decoded and beeped about twice.
            if (shapes && !dynamic_cast<QLCLibraryItemWrapper*>(shapes))
                inserted = InsertEncoded(*shapes, destination, at, unscaled, true) || inserted;
        }
    }
    if (!inserted) {
        for (const auto& object : objects) {
            if (auto* text = dynamic_cast<PasteboardRichText*>(object.get()))
                inserted = InsertTextFromAttributedString(
                               AttributedFromRichText(*text), destination, where)
                    || inserted;
        }
    }
    if (!inserted) {
        for (const auto& object : objects) {
            if (auto* text = dynamic_cast<PasteboardString*>(object.get()))
                inserted = InsertTextFromAttributedString(
                               AttributedString(text->string()), destination, where)
                    || inserted;
        }
    }
    if (!inserted) {
        for (const auto& object : objects) {
            if (auto* image = dynamic_cast<PasteboardImage*>(object.get()))
                inserted
                    = InsertImageAsBitmap(image->image(), destination, where, fromDrop) || inserted;
        }
    }
    if (!inserted) {
        // Only local files: a paste never fetches anything from the network.
        for (const auto& object : objects) {
            auto* url = dynamic_cast<PasteboardURL*>(object.get());
            if (!url || !url->url().isLocalFile())
                continue;
            const QImage image = QLImageImporter::prepareImageFrom(url->url());
            inserted = InsertImageAsBitmap(image, destination, where, fromDrop) || inserted;
        }
    }
    // One record covers the whole call, however many objects went in, and a call that inserted
    // nothing leaves no undo step.
    if (inserted)
        RegisterPaste(destination);
    return inserted;
}

// Duplicates the source layer's outer shapes into the destination so that their datum lands on the
// given point, then selects the copies and restores their links. The source layer is changed on
// the way: it takes over the destination's document and scale, and its selection is replaced.
bool PasteShapesObjectsFromLayer(
    const CoordPoint& where, Layer* source, Layer* destination, bool unscaled, bool askTextScale)
{
    if (!source || !destination)
        return false;
    source->SetDocument(destination->GetDocument());
    // The source's own ratio must be read before SetScale overwrites it; everything below that
    // compares or converts scales depends on this value.
    const LongRatio s = source->GetScaleRatio();
    const LongRatio d = destination->GetScaleRatio();
    source->SetScale(d);

    source->DeselectAll();
    ShapeArray top;
    for (CQLShape* shape = source->GetFirstShape(); shape; shape = shape->fNext) {
        // Members of a container are in the list too but come along with their owner; taking them
        // here as well would copy them twice.
        if (!shape->GetOwner())
            top.Append(shape);
    }
    if (top.GetCount() == 0)
        return false;
    source->SelectShapes(&top, false);
    const bool holdsText = HasText(source);

    // With 1/1 the shapes keep their model coordinates, and the text fonts are adapted at the end
    // instead.
    LongRatio r {1, 1};
    bool scaleFonts = true;
    // Cross multiplication compares the ratios without reducing them: 1/2 and 2/4 count as equal,
    // since 1 * 4 equals 2 * 2.
    const bool differ = int64_t(s.fN) * d.fD != int64_t(s.fD) * d.fN;
    if (!unscaled && askTextScale && holdsText && differ) {
        Alert alert;
        alert.messageText = Tr("You are moving text object(s) to a document or layer with a "
                               "different scale. Do you want to scale them?");
        alert.buttons = QStringList {Tr("Scale"), Tr("Don't Scale")};
        // Just the second button turns scaling off; any other response leaves the scaling defaults
        // in force.
        if (AppKitServices::alerts().runModal(alert).response == AlertResponse::SecondButton) {
            r = MultiplyLongRatios(s, d);
            scaleFonts = false;
        }
    } else if (unscaled) {
        r = MultiplyLongRatios(s, d);
        scaleFonts = false;
    }
    // The factor applied to the geometry is the inverse of r: from 1/48 to 1/96, r is 1/2 and k is
    // 2.
    const double k = double(r.fD) / double(r.fN);

    CoordPoint offset = where;
    if (top.GetCount() == 1) {
        CoordPoint datum;
        int kind = 0;
        top[0]->GetDatumAndKind(&datum, &kind);
        // The copy is scaled before it is moved, so the scaled datum is subtracted: with k = 2, a
        // datum at 10 and a target of 100, the offset is 80, and 2 * 10 + 80 lands on 100.
        offset = where - Scaled(datum, k);
        top[0]->SetSurfaceManager(source);
        top[0]->RecalcExtents();
    } else {
        int kind = 0;
        CoordPoint reference;
        // The first shape decides for the whole set: if it has no datum vertex, the reference
        // stays at its default. Otherwise shapes without a vertex are skipped.
        if (top[0]->GetDatumVertex(&kind)) {
            bool first = true;
            for (CQLShape* shape : top) {
                const DBPoint* vertex = shape->GetDatumVertex(&kind);
                if (!vertex)
                    continue;
                const CoordPoint p = vertex->GetCoordPoint();
                // The smallest v and the smallest h are taken separately, so the reference may lie
                // on no shape: (v 10, h 50) and (v 30, h 20) give (v 10, h 20).
                reference = first
                    ? p
                    : CoordPoint(std::min(reference.v, p.v), std::min(reference.h, p.h));
                first = false;
            }
        }
        offset = where - Scaled(reference, k);
    }

    DuplicateParams params;
    params.fUnits = destination->GetUnits();
    params.fOffset = offset;
    // The terms are swapped to give the same factor k that the offset was computed with; the two
    // must stay in step.
    params.fRatio = LongRatio {r.fD, r.fN};
    params.fSelect = 0;
    // Remembered before the duplication, since the new shapes are later found as those that follow
    // it in the list. It is null for an empty layer, and the search then starts at the first
    // shape.
    CQLShape* lastBefore = destination->GetLastShape();
    ShapeArray copies;
    {
        DuplicateAction action(source, destination, params);
        NotifyComplexPointsBegin(nullptr);
        // The end notification must follow the begin on both paths, so an exception is caught just
        // to send it and is then passed on.
        try {
            action.ApplyToArray(&top);
        } catch (...) {
            NotifyComplexPointsEnd(nullptr);
            throw;
        }
        NotifyComplexPointsEnd(nullptr);
        // The list of copies is fetched while the action still exists; it is destroyed at the end
        // of this block.
        copies = action.GetDuplicates();
    }
    destination->SelectShapes(&copies, true);

    // Links among the pasted shapes are made again among the copies.
    std::vector<CQLShape*> sources;
    for (CQLShape* shape : top)
        GatherWithMembers(shape, sources);
    // Each source carries its pre-order position as write index while the copies are relinked. The
    // indices are temporary and go back to -1 right after.
    for (size_t i = 0; i < sources.size(); ++i)
        SetShapeWriteIndex(sources[i], int32_t(i));
    std::vector<CQLShape*> added;
    for (CQLShape* shape = lastBefore ? lastBefore->fNext : destination->GetFirstShape(); shape;
         shape = shape->fNext)
        added.push_back(shape);
    RelinkAllCopies(added);
    for (CQLShape* shape : sources)
        SetShapeWriteIndex(shape, -1);

    // Chained texts are chained again among their copies, by pre-order position; when the
    // copies do not line up with the sources one to one nothing is linked.
    if (!added.empty() && added.size() == sources.size()) {
        std::unordered_map<const CQLShape*, size_t> position;
        for (size_t i = 0; i < sources.size(); ++i)
            position.emplace(sources[i], i);
        for (size_t i = 0; i < sources.size(); ++i) {
            auto* text = dynamic_cast<CQLText*>(sources[i]);
            // Non-text shapes, the last text of a chain and a text whose successor was not pasted
            // all end up at end(). A null successor cannot match, because the map holds no null
            // key. For sources group, A, B with A chained to B, the lookup from position 1 gives
            // 2, so added[1] is linked to added[2].
            const auto next = text ? position.find(text->GetNextLinkedText()) : position.end();
            if (next == position.end())
                continue;
            auto* first = dynamic_cast<CQLText*>(added[i]);
            auto* second = dynamic_cast<CQLText*>(added[next->second]);
            if (first && second)
                CQLText::LinkText(first, second, false);
        }
    }

    // When the geometry kept its model size, the fonts take the change of scale: from 1/48 to 1/96
    // the factor is 1/2, and 12-point text becomes 6. The loop goes over the destination's
    // selection, so it must come after the copies were selected above.
    if (holdsText && scaleFonts) {
        const LongRatio g = MultiplyLongRatios(s, d);
        const double f = double(g.fN) / double(g.fD);
        for (CQLShape* shape : destination->GetSelection())
            ScaleTextShapeFonts(shape, f, destination->GetDrawingScale());
    }
    return copies.GetCount() != 0;
}

// Descends through containers and changes texts only; other shapes are left alone. The frame is
// fitted after the fonts have changed because its size follows from the text.
void ScaleTextShapeFonts(CQLShape* shape, double factor, float drawingScale)
{
    if (!shape)
        return;
    if (auto* text = dynamic_cast<CQLText*>(shape)) {
        text->ScaleFontSizes(factor);
        text->AdjustFrameToText(drawingScale);
        return;
    }
    if (shape->IsContainer()) {
        for (long i = 0; i < shape->GetShapeCount(); ++i)
            ScaleTextShapeFonts(shape->GetShape(i), factor, drawingScale);
    }
}

bool InsertTextFromAttributedString(
    const AttributedString& string, Layer* layer, const CoordPoint* where)
{
    // Refusing an empty string here also makes the look at character 0 further down valid.
    if (!layer || !layer->GetDocument() || string.Length() == 0)
        return false;
    const TextParams& params = layer->GetDocument()->GetTextParams();
    const CoordPoint at = where ? *where : CoordPoint();
    // The frame starts with no size at the insertion point and gets its extent from
    // AdjustFrameToText. Until the layer takes the text over, the unique_ptr frees it on an early
    // return.
    auto text = std::make_unique<CQLText>(CoordRect(at, at), params, 0);
    text->SetSurfaceManager(layer);
    FillModel fill = text->GetFillModel();
    fill.fFillType = 0;
    fill.fFillIndex = 0;
    text->SetFillModel(fill);
    TextStorage* storage = text->GetChainTextStorage();
    if (!storage)
        return false;
    storage->SetAttributedString(string);
    // Only the first character is checked. If it has a font, the string keeps its own styles;
    // otherwise the document's text settings are applied, with size 12 when theirs is not
    // positive.
    if (!string.AttributesAt(0).font)
        ApplyStyleRun(*storage, 0, params.fFontName, int(params.fSize > 0 ? params.fSize : 12),
            params.fStyle,
            TextColor {params.fColor.red, params.fColor.green, params.fColor.blue, 1});
    // Must come after the text and its style are set, as both determine the size of the frame.
    text->AdjustFrameToText(layer->GetDrawingScale());
    layer->AddShape(text.release(), nullptr, kAddAtEndSelected, true);
    return true;
}

// Puts the selection on the pasteboard in several forms, richest first: the encoded shapes, the
// plain string of a single selected text, and a PNG picture. The last two are left out when they
// cannot be made.
void CopySelectionToPasteboard(Layer* layer)
{
    if (!layer || !layer->HasSelection())
        return;
    QLCShapesArrayWrapper shapesWrapper;
    if (!shapesWrapper.initWithSelectedShapesOnLayer(layer))
        return;
    // The shapes, also as a library item (their name, kind and thumbnail) that the library
    // takes in Paste; a drawing reads the shapes first, as from a drag. Both hold the one
    // encoding of the selection.
    auto shapes = std::make_shared<PasteboardItem>();
    shapes->setData(shapesWrapper.data(), PasteboardTypes::shapes());
    QLCLibraryItemWrapper libraryItem;
    if (libraryItem.initWithSelectedShapesOnLayer(layer, shapesWrapper.data()))
        shapes->setData(libraryItem.data(), PasteboardTypes::libraryItem());
    std::shared_ptr<Pasteboard> pasteboard = Pasteboard::general();
    // Cleared only after the shapes have been encoded, so an empty selection or a failed encoding
    // leaves the earlier contents in place.
    pasteboard->clearContents();
    std::vector<std::shared_ptr<PasteboardWriting>> objects {shapes};
    const ShapeArray& selection = layer->GetSelection();
    if (selection.GetCount() == 1) {
        if (auto* text = dynamic_cast<CQLText*>(selection[0])) {
            if (TextStorage* storage = text->GetChainTextStorage())
                objects.push_back(std::make_shared<PasteboardString>(storage->String()));
        }
    }
    // Zero limits turn the size fitting off, so the picture comes at the current zoom.
    const QImage image = RenderSelectionImage(layer, nullptr, nullptr, false, 0, 0, false);
    if (!image.isNull()) {
        auto item = std::make_shared<PasteboardItem>();
        item->setData(PasteboardImage::pngData(image), PasteboardTypes::png());
        objects.push_back(item);
    }
    pasteboard->writeObjects(objects);
}

// Draws the selected shapes into a new bitmap. Here p is the selection's rectangle in drawing
// units, whose top left becomes the drawing origin, and r is the rectangle that gives the bitmap
// its size. The three modes differ in how they derive these two. An empty selection, an unusable
// size or an LException while drawing gives a null image.
QImage RenderSelectionImage(Layer* layer, const CoordPoint* mouse, CPoint* origin, bool forDrag,
    int32_t maxWidth, int32_t maxHeight, bool thumbnail)
{
    if (!layer)
        return {};
    ShapeArray selection;
    Layer::GetSelectedShapes(layer, &selection);
    if (selection.GetCount() == 0)
        return {};
    CoordRect e = selection[0]->GetExtents();
    for (CQLShape* shape : selection) {
        const CoordRect& x = shape->GetExtents();
        e = CoordRect(std::min(e.top, x.top), std::min(e.left, x.left),
            std::max(e.bottom, x.bottom), std::max(e.right, x.right));
    }
    const double u = layer->GetUnitConversion(1);
    const auto times = [](const CoordRect& r, double f) {
        return CoordRect(
            float(r.top * f), float(r.left * f), float(r.bottom * f), float(r.right * f));
    };
    CoordRect p, r;
    if (forDrag) {
        p = r = times(e, layer->GetScale());
    } else if (thumbnail) {
        p = times(e, layer->GetDrawingScale());
        r = times(p, 1 / u);
    } else {
        const float zoom = layer->GetZoom();
        p = CoordRect(layer->ModelToSurfaceRect(times(e, 1 / double(zoom))));
        const CoordRect q = times(p, 1 / u);
        // Truncating and then going one further makes room on each side, also for negative values:
        // 10.4 to 50.2 becomes 9 to 51. A selection with no height, at 7, still gets 6 to 8.
        r = CoordRect(std::trunc(q.top) - 1, std::trunc(q.left) - 1, std::trunc(q.bottom) + 1,
            std::trunc(q.right) + 1);
    }
    double f = 1;
    // Both limits must be nonzero to count. A normal image is only ever shrunk, while a thumbnail
    // is also enlarged to fit: 200 by 100 within 50 by 50 gives min(0.25, 0.5) = 0.25, so 50 by
    // 25.
    if (maxWidth != 0 && maxHeight != 0 && r.Width() > 0 && r.Height() > 0
        && (thumbnail || r.Width() > maxWidth || r.Height() > maxHeight))
        f = std::min(maxWidth / double(r.Width()), maxHeight / double(r.Height()));
    const double width = r.Width() * f, height = r.Height() * f;
    if (mouse && origin) {
        if (f != 1) {
            // Keeps the pointer over the same spot of the shrunken image: with the mouse at 100,
            // the left edge at 60 and f = 0.5, the new edge is 100 - 0.5 * 40 = 80. Adding 0.5
            // before the floor rounds to the nearest integer.
            origin->v = int32_t(std::floor(mouse->v - f * (mouse->v - r.top) + 0.5));
            origin->h = int32_t(std::floor(mouse->h - f * (mouse->h - r.left) + 0.5));
        } else {
            *origin = layer->ModelToSurfacePoint(CoordPoint(e.top, e.left));
        }
    }
    // The small allowance keeps rounding noise from adding a pixel: 64.0000001 gives 64, not 65.
    const size_t w = size_t(std::ceil(width - 1e-6)), h = size_t(std::ceil(height - 1e-6));
    if (!(width >= 1 && height >= 1 && w <= 32767 && h <= 32767))
        return {};
    auto bitmap = BitmapGraphicsContext::Create(nullptr, w, h, 8, 0, ColorSpace::CreateDeviceRGB(),
        MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
    if (!bitmap)
        return {};
    try {
        ImageIS is(*bitmap, GRect {0, 0, double(w), double(h)}, layer->GetDrawingScale());
        // The bitmap's y axis grows upward and the drawing's downward, so the origin is moved to
        // the top and the axis is turned over before anything is drawn.
        bitmap->TranslateCTM(0, double(h));
        bitmap->ScaleCTM(1, -1);
        // For a drag p and r are the same, so just the fit factor applies. In the other modes r
        // was derived from p divided by u, and the drawing must be divided likewise to fill the
        // bitmap.
        const double t = forDrag ? f : f / u;
        bitmap->ScaleCTM(t, t);
        // This shift comes after the scaling calls, so it is expressed in the units of p and not
        // in pixels.
        bitmap->TranslateCTM(-p.left, -p.top);
        DrawImageAction draw(layer, &is, nullptr);
        draw.ApplyToArray(&selection);
    } catch (const LException&) {
        return {};
    }
    // The deep copy lets the image outlive the bitmap context, which is released on return.
    return bitmap->GetQImage().copy();
}

// Uses one side length for both limits and keeps the proportions, so the result need not be
// square. With thumbnail false, a selection that already fits is not enlarged.
QImage CreateSelectionThumbnail(Layer* layer, int32_t side, bool thumbnail)
{
    return RenderSelectionImage(layer, nullptr, nullptr, false, side, side, thumbnail);
}

// The origin is written only when both mouse and origin are given, and may be set even if the
// image comes back null.
QImage CreateSelectionDragImage(
    Layer* layer, const CoordPoint* mouse, int32_t maxWidth, int32_t maxHeight, CPoint* origin)
{
    return RenderSelectionImage(layer, mouse, origin, true, maxWidth, maxHeight, false);
}
