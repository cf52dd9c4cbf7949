/*
 * Caches a document's colours, gradients and pixel patterns, and translates between an index
 * within one kind and a position in the shared pattern list. An edit checks its index and runs as
 * an undo record; it leaves the cached arrays alone, and processNotification later updates them
 * and tells the delegate. Gradient previews bypass that path by swapping the list entry directly,
 * so gradient and pixel pattern edits first put the original back. The document is not owned and
 * must still be alive whenever a preview is taken down.
 */
#include "ui/panels/attributes/QLPColorManager.h"

#include "engine/core/CQLPCocoaObserver.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/document/PatternList.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ColorPatternUndoInfo.h"
#include "ui/panels/attributes/AttributeSetters.h"

#include <algorithm>

namespace {

// The fill type a shape carries when its fill index refers to the pattern list. Such indices are
// 1-based, so list position 0 is stored as 1.
constexpr int kPatternFillType = 2;

// processNotification looks a removed pattern up in the list to learn its kind, so the pattern
// WillRemove notice has to be posted before the entry goes.
const char* const kObservedNames[]
    = {kDBDocumentColorDidAdd, kDBDocumentColorWillRemove, kDBDocumentColorDidChange,
        kDBDocumentPatternDidAdd, kDBDocumentPatternWillRemove, kDBDocumentPatternDidChange};

// A null entry counts as neither kind, because dynamic_cast of a null pointer yields null.
bool IsGradient(const CGenericPattern* p)
{
    return dynamic_cast<const CGradientPattern*>(p);
}
bool IsPixel(const CGenericPattern* p)
{
    return dynamic_cast<const CPixelPattern*>(p);
}

// Entries of the kind before list position p.
template <typename Is> int64_t CountBefore(CDocument* document, int64_t p, Is is)
{
    if (!document || p <= 0)
        return 0;
    const auto& list = *document->GetPatternList();
    // The clamp lets callers pass INT64_MAX to count the whole list. With gradient, pixel,
    // gradient in the list, p = 2 gives one gradient and INT64_MAX gives two.
    const uint64_t end = std::min<uint64_t>(uint64_t(p), list.GetCount());
    int64_t n = 0;
    for (uint64_t i = 0; i < end; ++i)
        n += is(list[i]) ? 1 : 0;
    return n;
}

// Takes over the record: the undo manager receives it if the document has one, otherwise it is run
// once and destroyed, leaving nothing to undo.
void Perform(CDocument* document, BaseUndoInfo* record)
{
    if (CUndoManager* bridge = DocumentUndoManager(document)) {
        bridge->PerformUndoInfo(record);
        return;
    }
    std::unique_ptr<BaseUndoInfo> owned(record);
    owned->Do();
}

ColorInfo ColorInfoOf(const QColor& color)
{
    // An invalid QColor has zero components and is therefore stored as black.
    const QColor rgb = color.spec() == QColor::Rgb ? color : color.toRgb();
    return ColorInfo(float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()));
}

} // namespace

QLPColorManager::QLPColorManager(CDocument* document, QObject* parent)
    : QObject(parent)
    , fDocument(document)
{
    subscribeToNotifications();
}

QLPColorManager::~QLPColorManager()
{
    // Must come first while the document is still reachable; otherwise its list would keep the
    // preview and the original would be deleted with this object.
    restorePreview();
    CQLPCocoaObserver::Release(fObserver);
}

void QLPColorManager::subscribeToNotifications()
{
    // The observer is created once and reused when the document changes. Without a document it
    // exists but has no subscriptions.
    if (!fObserver)
        fObserver = CreateCocoaObserver(this, nullptr, nullptr);
    if (!fObserver || !fDocument)
        return;
    for (const char* name : kObservedNames)
        SubscribeToNotification(fObserver, name, fDocument);
}

void QLPColorManager::unsubscribeFromNotifications()
{
    // The notification centre may already be gone during shutdown, hence the check before asking
    // for the instance.
    if (fObserver && CQLPNotificationCenter::IsAlive())
        CQLPNotificationCenter::GetInstance()->RemoveObserver(fObserver, nullptr, nullptr);
}

void QLPColorManager::setDocument(CDocument* document)
{
    if (document == fDocument)
        return;
    // Both steps need the old state: restorePreview works on the list of the current fDocument, so
    // the pointer may change only afterwards.
    restorePreview();
    unsubscribeFromNotifications();
    fDocument = document;
    // The delegate is not told about the switch, so a caller showing the arrays has to read them
    // again.
    fColors.reset();
    fGradients.reset();
    fPixelPatterns.reset();
    subscribeToNotifications();
}

QLPColorManagerDelegate* QLPColorManager::delegate() const
{
    // The raw pointer is used only while the delegate's own token lives. The token is a member of
    // the delegate, so it expires on destruction without any unregistering.
    return fDelegateAlive.expired() ? nullptr : fDelegate;
}

void QLPColorManager::setDelegate(QLPColorManagerDelegate* delegate)
{
    fDelegate = delegate;
    fDelegateAlive = delegate ? std::weak_ptr<bool>(delegate->fAlive) : std::weak_ptr<bool>();
}

template <typename Send> void QLPColorManager::tell(Send send)
{
    if (QLPColorManagerDelegate* d = delegate())
        send(d);
}

// --- Colours

QColor QLPColorManager::colorOfEntry(int64_t index) const
{
    // Reads the document rather than the cache and needs a non-null fDocument. An index out of
    // range yields an invalid QColor.
    const auto& list = fDocument->GetColors();
    if (index < 0 || uint64_t(index) >= list.size())
        return QColor();
    const ColorInfo& c = list[size_t(index)];
    return QColor::fromRgbF(c.fRed, c.fGreen, c.fBlue, 1.0f);
}

void QLPColorManager::buildColors()
{
    // An empty colour list is not cached: fColors stays unset and the next request looks again.
    if (fColors || !fDocument || fDocument->GetColors().empty())
        return;
    std::vector<QColor> colors;
    colors.reserve(fDocument->GetColors().size());
    for (size_t i = 0; i < fDocument->GetColors().size(); ++i)
        colors.push_back(colorOfEntry(int64_t(i)));
    fColors = std::move(colors);
}

// The reference points into the cache, so a later notification or setDocument call can invalidate
// it or its elements. Copy the vector to keep it across edits.
const std::vector<QColor>& QLPColorManager::colors()
{
    static const std::vector<QColor> kNone;
    buildColors();
    return fColors ? *fColors : kNone;
}

QColor QLPColorManager::colorAtIndex(int64_t index)
{
    const auto& all = colors();
    return index >= 0 && uint64_t(index) < all.size() ? all[size_t(index)] : QColor();
}

void QLPColorManager::insertColor(const QColor& color, int64_t atIndex)
{
    // An index equal to the size is allowed and appends: with three colours, 3 is valid here but
    // rejected by removal and modification.
    if (!fDocument || atIndex < 0 || uint64_t(atIndex) > fDocument->GetColors().size())
        return;
    Perform(fDocument, new InsertColorUndoInfo(fDocument, ColorInfoOf(color), uint64_t(atIndex)));
}

void QLPColorManager::removeColorAtIndex(int64_t index)
{
    if (!fDocument || index < 0 || uint64_t(index) >= fDocument->GetColors().size())
        return;
    Perform(fDocument, new RemoveColorUndoInfo(fDocument, uint64_t(index)));
}

void QLPColorManager::modifyColor(const QColor& color, int64_t atIndex)
{
    if (!fDocument || atIndex < 0 || uint64_t(atIndex) >= fDocument->GetColors().size())
        return;
    const ColorInfo c = ColorInfoOf(color);
    Perform(fDocument,
        new ModifyColorUndoInfo(fDocument, c.fRed, c.fGreen, c.fBlue, uint64_t(atIndex)));
}

// --- Patterns

void QLPColorManager::buildPatterns()
{
    // Returns early only when both arrays exist. One scan of the list fills both, and a missing
    // array is enough to trigger it.
    if (!fDocument || (fGradients && fPixelPatterns))
        return;
    std::vector<QLPGradient> gradients;
    std::vector<QLPPixelPattern> pixels;
    const auto& list = *fDocument->GetPatternList();
    for (uint64_t i = 0; i < list.GetCount(); ++i) {
        if (const auto* g = dynamic_cast<const CGradientPattern*>(list[i]))
            gradients.push_back(*QLPGradient::gradientFromGradientPattern(*g));
        else if (const auto* p = dynamic_cast<const CPixelPattern*>(list[i]))
            pixels.push_back(*QLPPixelPattern::patternFromPixelPattern(*p));
    }
    // An array that is already present, for example through setGradients, is kept and the freshly
    // built one is discarded.
    if (!fGradients)
        fGradients = std::move(gradients);
    if (!fPixelPatterns)
        fPixelPatterns = std::move(pixels);
}

const std::vector<QLPGradient>& QLPColorManager::gradients()
{
    static const std::vector<QLPGradient> kNone;
    buildPatterns();
    return fGradients ? *fGradients : kNone;
}

const std::vector<QLPPixelPattern>& QLPColorManager::pixelPatterns()
{
    static const std::vector<QLPPixelPattern> kNone;
    buildPatterns();
    return fPixelPatterns ? *fPixelPatterns : kNone;
}

// An index out of range gives a default-constructed gradient rather than an error, so check
// against numberOfGradients where the difference matters.
QLPGradient QLPColorManager::gradientAtIndex(int64_t index)
{
    const auto& all = gradients();
    return index >= 0 && uint64_t(index) < all.size() ? all[size_t(index)] : QLPGradient();
}

QLPPixelPattern QLPColorManager::pixelPatternAtIndex(int64_t index)
{
    const auto& all = pixelPatterns();
    return index >= 0 && uint64_t(index) < all.size() ? all[size_t(index)] : QLPPixelPattern();
}

// The entry at p itself is not counted, so for a gradient at p the result is its own ordinal. With
// pixel, gradient, gradient in the list, position 2 maps to gradient 1.
int64_t QLPColorManager::gradientIndexForPatternIndex(int64_t p) const
{
    return CountBefore(fDocument, p, IsGradient);
}

int64_t QLPColorManager::pixelPatternIndexForPatternIndex(int64_t p) const
{
    return CountBefore(fDocument, p, IsPixel);
}

// Inverse of the mapping above for existing gradients: with pixel, gradient, gradient in the list,
// gradient 1 maps back to position 2.
int64_t QLPColorManager::patternIndexForGradientIndex(int64_t n) const
{
    if (!fDocument || n < 0)
        return 0;
    return int64_t(GetGradientListIndex(uint64_t(n), *fDocument->GetPatternList()));
}

int64_t QLPColorManager::patternIndexForPixelPatternIndex(int64_t n) const
{
    if (!fDocument || n < 0)
        return 0;
    return int64_t(GetPixelPatternListIndex(uint64_t(n), *fDocument->GetPatternList()));
}

void QLPColorManager::insertPattern(std::unique_ptr<CGenericPattern> pattern, int64_t position)
{
    // release gives up ownership here, so the pattern belongs to the undo record from this point
    // on.
    Perform(fDocument, new InsertPatternUndoInfo(fDocument, pattern.release(), uint64_t(position)));
}

void QLPColorManager::removePattern(int64_t position)
{
    Perform(fDocument, new RemovePatternUndoInfo(fDocument, uint64_t(position)));
}

void QLPColorManager::modifyPattern(std::unique_ptr<CGenericPattern> pattern, int64_t position)
{
    Perform(fDocument, new ModifyPatternUndoInfo(fDocument, pattern.release(), uint64_t(position)));
}

std::unique_ptr<CGradientPattern> QLPColorManager::gradientPatternFromGradient(
    const QLPGradient& gradient)
{
    return gradient.makeGradientPattern();
}

std::unique_ptr<CPixelPattern> QLPColorManager::pixelPatternFromPattern(
    const QLPPixelPattern& pattern)
{
    return pattern.makePixelPattern();
}

void QLPColorManager::insertGradient(const QLPGradient& gradient, int64_t atIndex)
{
    // Counting ahead of the null check is fine, since CountBefore returns 0 without a document.
    const int64_t count = gradientIndexForPatternIndex(INT64_MAX);
    if (!fDocument || atIndex < 0 || atIndex > count)
        return;
    restorePreview();
    // The new gradient takes the list position of the one now at atIndex. With gradient, pixel,
    // gradient in the list, index 1 inserts at position 2, and index 2 has no gradient to displace
    // and so appends at position 3.
    insertPattern(gradientPatternFromGradient(gradient), patternIndexForGradientIndex(atIndex));
}

void QLPColorManager::removeGradientAtIndex(int64_t index)
{
    if (!fDocument || index < 0 || index >= gradientIndexForPatternIndex(INT64_MAX))
        return;
    // If the preview stayed in the list, the removal would act on it instead of the document's own
    // gradient.
    restorePreview();
    removePattern(patternIndexForGradientIndex(index));
}

void QLPColorManager::modifyGradient(const QLPGradient& gradient, int64_t atIndex)
{
    if (!fDocument || atIndex < 0 || atIndex >= gradientIndexForPatternIndex(INT64_MAX))
        return;
    // The record keeps what the list holds as the state to undo to: the original.
    restorePreview();
    modifyPattern(gradientPatternFromGradient(gradient), patternIndexForGradientIndex(atIndex));
}

void QLPColorManager::insertPixelPattern(const QLPPixelPattern& pattern, int64_t atIndex)
{
    const int64_t count = pixelPatternIndexForPatternIndex(INT64_MAX);
    if (!fDocument || atIndex < 0 || atIndex > count)
        return;
    // Pixel pattern edits end a gradient preview too: both kinds share one list, so an insertion
    // or removal can shift the entry that fPreviewPosition points to.
    restorePreview();
    insertPattern(pixelPatternFromPattern(pattern), patternIndexForPixelPatternIndex(atIndex));
}

void QLPColorManager::removePixelPatternAtIndex(int64_t index)
{
    if (!fDocument || index < 0 || index >= pixelPatternIndexForPatternIndex(INT64_MAX))
        return;
    restorePreview();
    removePattern(patternIndexForPixelPatternIndex(index));
}

void QLPColorManager::modifyPixelPattern(const QLPPixelPattern& pattern, int64_t atIndex)
{
    if (!fDocument || atIndex < 0 || atIndex >= pixelPatternIndexForPatternIndex(INT64_MAX))
        return;
    restorePreview();
    modifyPattern(pixelPatternFromPattern(pattern), patternIndexForPixelPatternIndex(atIndex));
}

// Repaints the shapes filled from one list entry. Previews post no notification, so without this
// call their users would keep showing the earlier fill. The walk covers every shape in each
// layer's own list.
void QLPColorManager::invalidateFillUsers(int64_t position)
{
    for (Layer* layer = fDocument->GetFirstLayer(); layer; layer = layer->GetNext()) {
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext) {
            const FillModel fill = shape->GetFillModel();
            // Fill indices are 1-based: list position 0 matches fFillIndex 1.
            if (fill.fFillType == kPatternFillType && fill.fFillIndex == position + 1)
                shape->Invalidate();
        }
    }
}

// Can be called repeatedly, as during a drag: the first call sets the original aside, and later
// calls for the same entry replace only the preview.
void QLPColorManager::updatePreviewWithGradient(const QLPGradient& gradient, int64_t atIndex)
{
    if (!fDocument || atIndex < 0 || atIndex >= gradientIndexForPatternIndex(INT64_MAX))
        return;
    const int64_t p = patternIndexForGradientIndex(atIndex);
    auto& list = *fDocument->GetPatternList();
    // A preview on another entry, or one that some edit has since replaced in the list, is closed
    // first. That clears fPreview, so the code below starts a new preview and saves the entry as
    // it now stands.
    if (fPreview && (fPreviewPosition != p || list[uint64_t(p)] != fPreview))
        restorePreview();
    CGenericPattern* preview = gradientPatternFromGradient(gradient).release();
    if (fPreview) {
        // The earlier preview was never registered: nothing else holds it.
        delete fPreview;
    } else {
        // Takes the original out of the list's hands before the slot is overwritten; from here
        // until the restore, fPreviewOriginal is its owner.
        fPreviewOriginal.reset(list[uint64_t(p)]);
    }
    list[uint64_t(p)] = preview;
    fPreview = preview;
    fPreviewPosition = p;
    invalidateFillUsers(p);
}

// Does nothing without a preview, which is why edits and the destructor can call it
// unconditionally.
void QLPColorManager::restorePreview()
{
    if (!fPreview)
        return;
    CGenericPattern* preview = fPreview;
    fPreview = nullptr;
    const int64_t p = fPreviewPosition;
    fPreviewPosition = -1;
    if (!fDocument) {
        fPreviewOriginal.reset();
        return;
    }
    auto& list = *fDocument->GetPatternList();
    // The swap back happens only if the slot still holds this very preview. Then the original
    // returns to the list, and the preview, owned by nothing else, is deleted.
    if (p >= 0 && uint64_t(p) < list.GetCount() && list[uint64_t(p)] == preview) {
        list[uint64_t(p)] = fPreviewOriginal.release();
        delete preview;
        invalidateFillUsers(p);
        return;
    }
    // The preview left its entry through another edit, whose record may hold it now.
    fPreviewOriginal.reset();
}

// Maps the gradient ordinal to its list position and adds 1 for the 1-based fill index. With
// pixel, gradient in the list, gradient 0 is at position 1 and is applied as fill index 2.
void QLPColorManager::applyToSelected(int64_t atIndex)
{
    if (!fDocument)
        return;
    ApplyFillIndex(fDocument->GetActiveLayer(), kPatternFillType,
        int(patternIndexForGradientIndex(atIndex) + 1));
}

void QLPColorManager::applyPatToSelected(int64_t atIndex)
{
    if (!fDocument)
        return;
    ApplyFillIndex(fDocument->GetActiveLayer(), kPatternFillType,
        int(patternIndexForPixelPatternIndex(atIndex) + 1));
}

// Needs a document, an active layer and a selection in that layer. Pixel patterns use the same
// test.
bool QLPColorManager::canApplyPatternGradientToSelected() const
{
    return fDocument && fDocument->GetActiveLayer() && fDocument->GetActiveLayer()->HasSelection();
}

bool QLPColorManager::canApplyPixelPatternToSelected() const
{
    return canApplyPatternGradientToSelected();
}

// --- Following the document

void QLPColorManager::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    // Notices from another sender are ignored, so the index read below always refers to this
    // document's lists.
    if (!fDocument || fromObject != fDocument || !userInfo)
        return;
    // The Index entry carries the address of the number, not the number itself, so it is copied at
    // once while the sender's variable is still valid.
    const auto* indexPointer
        = static_cast<const int64_t*>(userInfo->value(QStringLiteral("Index")).value<void*>());
    if (!indexPointer)
        return;
    const int64_t index = *indexPointer;

    if (name == QLatin1String(kDBDocumentColorDidAdd)) {
        // The colour is already in the document's list and is read from there. The cache is
        // updated before the delegate is told, so a delegate reading it back sees the new entry.
        // An unset cache is left alone and built on the next request.
        if (fColors && uint64_t(index) <= fColors->size())
            fColors->insert(fColors->begin() + index, colorOfEntry(index));
        tell([&](auto* d) { d->colorManagerDidAddColorAtIndex(this, index); });
    } else if (name == QLatin1String(kDBDocumentColorWillRemove)) {
        // The unsigned cast turns a negative index into a huge value, so this one comparison
        // covers both ends of the range.
        if (fColors && uint64_t(index) < fColors->size())
            fColors->erase(fColors->begin() + index);
        tell([&](auto* d) { d->colorManagerDidRemoveColorAtIndex(this, index); });
    } else if (name == QLatin1String(kDBDocumentColorDidChange)) {
        if (fColors && uint64_t(index) < fColors->size())
            (*fColors)[size_t(index)] = colorOfEntry(index);
        tell([&](auto* d) { d->colorManagerDidChangeColorAtIndex(this, index); });
    } else {
        const bool added = name == QLatin1String(kDBDocumentPatternDidAdd);
        const bool removed = name == QLatin1String(kDBDocumentPatternWillRemove);
        const bool changed = name == QLatin1String(kDBDocumentPatternDidChange);
        const auto& list = *fDocument->GetPatternList();
        // Also stops names not handled here. A removed pattern must still be in the list to pass
        // this range check.
        if (!(added || removed || changed) || index < 0 || uint64_t(index) >= list.GetCount())
            return;
        const CGenericPattern* entry = list[uint64_t(index)];
        if (const auto* g = dynamic_cast<const CGradientPattern*>(entry)) {
            // Converts the list position to the gradient's ordinal, which both the array and the
            // delegate use. Adding a gradient at position 2 after gradient, pixel gives n = 1.
            const int64_t n = gradientIndexForPatternIndex(index);
            auto& a = fGradients;
            if (added) {
                // n may equal the size, which appends; removal and change need an existing element
                // and therefore test with less than.
                if (a && uint64_t(n) <= a->size())
                    a->insert(a->begin() + n, *QLPGradient::gradientFromGradientPattern(*g));
                tell([&](auto* d) { d->colorManagerDidAddGradientAtIndex(this, n); });
            } else if (removed) {
                if (a && uint64_t(n) < a->size())
                    a->erase(a->begin() + n);
                tell([&](auto* d) { d->colorManagerDidRemoveGradientAtIndex(this, n); });
            } else {
                if (a && uint64_t(n) < a->size())
                    (*a)[size_t(n)] = *QLPGradient::gradientFromGradientPattern(*g);
                tell([&](auto* d) { d->colorManagerDidChangeGradientAtIndex(this, n); });
            }
        } else if (const auto* p = dynamic_cast<const CPixelPattern*>(entry)) {
            // Same steps as for gradients, but counted among pixel patterns, so a change to one
            // kind never moves the other kind's array.
            const int64_t n = pixelPatternIndexForPatternIndex(index);
            auto& a = fPixelPatterns;
            if (added) {
                if (a && uint64_t(n) <= a->size())
                    a->insert(a->begin() + n, *QLPPixelPattern::patternFromPixelPattern(*p));
                tell([&](auto* d) { d->colorManagerDidAddPatternAtIndex(this, n); });
            } else if (removed) {
                if (a && uint64_t(n) < a->size())
                    a->erase(a->begin() + n);
                tell([&](auto* d) { d->colorManagerDidRemovePatternAtIndex(this, n); });
            } else {
                if (a && uint64_t(n) < a->size())
                    (*a)[size_t(n)] = *QLPPixelPattern::patternFromPixelPattern(*p);
                tell([&](auto* d) { d->colorManagerDidChangePatternAtIndex(this, n); });
            }
        }
    }
}
