/*
 * Edits and reports a frame's guides, converting between view locations and the model positions
 * the frame stores. The conversions look up the document's active layer afresh, so a change of
 * active layer can change the locations reported for the same guides. Dragging runs prepare, drag
 * and finish against one shared readout and leaves the stored guide alone; moveGuideAt is what
 * changes it. Without a frame the list calls do nothing.
 */
#include "app/view/QLCGuideManager.h"

#include "engine/document/CDocument.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"

#include <cmath>
#include <limits>

namespace {

GuideDragReadout* sharedReadout = nullptr;

// Casting a double outside int's range is undefined, so the value is clamped first. 12.9 gives 12,
// -12.9 gives -12, and NaN or an infinity gives 0 rather than a limit.
int TruncateToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

} // namespace

GuideDragReadout::~GuideDragReadout() = default;

GuideDragReadout* GuideDragReadout::shared()
{
    return sharedReadout;
}

GuideDragReadout* GuideDragReadout::setShared(GuideDragReadout* readout)
{
    GuideDragReadout* previous = sharedReadout;
    sharedReadout = readout;
    return previous;
}

Layer* QLCGuideManager::activeLayer() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetActiveLayer() : nullptr;
}

double QLCGuideManager::locationOfPosition(float position) const
{
    Layer* layer = activeLayer();
    return layer ? double(layer->ModelToSurfaceLength(position)) : double(position);
}

float QLCGuideManager::positionOfLocation(double location) const
{
    Layer* layer = activeLayer();
    // The fraction is dropped before the conversion, so a location of 12.9 is converted as 12;
    // with no active layer the result is 12 itself.
    const int whole = TruncateToInt(location);
    return layer ? layer->SurfaceToModelLength(whole) : float(whole);
}

void QLCGuideManager::enumerateGuides(const GuideVisitor& block) const
{
    if (!m_frame)
        return;
    const TDynamicArray<FrameGuide>& guides = m_frame->GetGuides();
    // The block may change the list: its count is read afresh each time.
    for (uint64_t i = 0; i < guides.GetCount(); ++i) {
        // A copy, so the values stay usable whatever the block does to the list. Bit 0 of the
        // flags marks a vertical guide, as appendGuideAt writes it.
        const FrameGuide guide = guides[i];
        if (!block((guide.fFlags & 1) != 0, locationOfPosition(guide.fPosition), int64_t(i)))
            return;
    }
}

void QLCGuideManager::appendGuideAt(double location, bool isVertical)
{
    if (m_frame)
        m_frame->GetGuides().Append(
            FrameGuide {uint8_t(isVertical ? 1 : 0), positionOfLocation(location)});
}

void QLCGuideManager::removeGuideAt(int64_t index)
{
    if (!m_frame)
        return;
    TDynamicArray<FrameGuide>& guides = m_frame->GetGuides();
    const uint64_t count = guides.GetCount();
    if (index < 0 || uint64_t(index) >= count)
        return;
    // Closes the gap and keeps the list order: removing index 1 of 4 moves guides 2 and 3 down to
    // 1 and 2, clears slot 3 and cuts the count to 3. Indices held for later guides are then one
    // too high.
    for (uint64_t i = uint64_t(index); i + 1 < count; ++i)
        guides[i] = guides[i + 1];
    guides[count - 1] = FrameGuide {};
    guides.SetCount(count - 1);
}

void QLCGuideManager::moveGuideAt(int64_t index, double toLocation)
{
    if (!m_frame)
        return;
    TDynamicArray<FrameGuide>& guides = m_frame->GetGuides();
    if (index < 0 || uint64_t(index) >= guides.GetCount())
        return;
    guides[uint64_t(index)].fPosition = positionOfLocation(toLocation);
}

void QLCGuideManager::prepareForGuideDraggingInView(QWidget* view)
{
    if (GuideDragReadout* readout = GuideDragReadout::shared())
        readout->prepareToShowWithGlobalsManager(activeLayer(), view);
}

void QLCGuideManager::dragGuideWithMouseAt(QPointF point, double position, bool isVertical)
{
    GuideDragReadout* readout = GuideDragReadout::shared();
    Layer* layer = activeLayer();
    if (!readout || !layer || !m_frame)
        return;
    // CPoint takes the vertical coordinate first. Halves round upwards: 10.5 gives 11 and -10.5
    // gives -10.
    const CPoint surface(
        TruncateToInt(std::floor(point.y() + 0.5)), TruncateToInt(std::floor(point.x() + 0.5)));
    const CoordPoint model = layer->SurfaceToModelPoint(surface);
    const CoordPoint origin = m_frame->GetRulerOrigin();
    // The value shown is measured from the ruler origin; a vertical guide lies at a horizontal
    // position, hence origin.h.
    const float value = positionOfLocation(position) - (isVertical ? origin.h : origin.v);
    readout->showGuideInfoForLocation(model, value, isVertical);
}

void QLCGuideManager::finishGuideDragging()
{
    if (GuideDragReadout* readout = GuideDragReadout::shared())
        readout->hide();
}

bool QLCGuideManager::isShowGuides() const
{
    return m_frame && m_frame->GetShowGuides();
}

void QLCGuideManager::setShowGuides(bool show)
{
    if (m_frame)
        m_frame->SetShowGuides(show);
}

QColor QLCGuideManager::guidesColor() const
{
    const CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return ToPlatformColor(ChooseInterfaceColor(document, kGuidesInterfaceColor));
}
