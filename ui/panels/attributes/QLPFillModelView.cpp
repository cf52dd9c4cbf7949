/*
 * Paints a fill model as a rounded swatch and works out which model to paint. paintEvent asks the
 * virtual fillModel, which the fill, pen and parallel views answer from the document's selection
 * at that moment. drawFill then branches on the fill type and resolves type 2 through patternFor,
 * to a gradient painted by the gradient preview code or to another pattern painted through a
 * QuartzIS on top of the QPainter. The draw functions are static, so QLPPatternView can use
 * drawPattern as well. Documents and patterns are borrowed pointers and must stay valid while a
 * view can still paint.
 */
#include "ui/panels/attributes/QLPFillModelView.h"

#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/Layer.h"
#include "engine/imaging/QuartzIS.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLShape.h"
#include "platform/graphics/QtGraphicsContext.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/panels/attributes/QLPGradientPreviewView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kCornerRadius = 4;

QColor StopColor(const GradientStop& stop)
{
    // Components outside 0 to 1 are moved to the nearest limit, so 1.2 is painted as 1.
    return QColor::fromRgbF(std::clamp(stop.red, 0.f, 1.f), std::clamp(stop.green, 0.f, 1.f),
        std::clamp(stop.blue, 0.f, 1.f), std::clamp(stop.alpha, 0.f, 1.f));
}

// The stops last to first at 1 - position, along 450 - angle or about the centre.
void DrawGradient(QPainter& painter, const QRectF& rect, const CGradientPattern& pattern)
{
    const uint64_t count = pattern.fStops.GetCount();
    if (count == 0)
        return;
    QGradientStops stops;
    // The unsigned index is tested before it is decremented, so the body sees count - 1 down to 0
    // without wrapping. Walking backwards keeps the mirrored stops ascending: positions 0, 0.25, 1
    // become 0, 0.75, 1.
    for (uint64_t i = count; i-- > 0;) {
        const GradientStop& stop = pattern.fStops[i];
        stops.append({std::clamp(1.0 - stop.position, 0.0, 1.0), StopColor(stop)});
    }
    // A pattern angle of 90 is passed on as 360. The centre goes from a 0 to 1 range to -1 to 1
    // with y turned over: (0.5, 0.5) becomes (0, 0) and (1, 1) becomes (1, -1).
    if (pattern.IsLinear())
        QLPGradientPreviewView::drawLinear(painter, rect, stops, 450.0 - pattern.fAngle);
    else
        QLPGradientPreviewView::drawRadial(painter, rect, stops,
            QPointF(2 * pattern.fCenterX - 1, 1 - 2 * pattern.fCenterY));
}

// Finds the shape that speaks for a multiple selection: the first unlocked one that supports the
// attribute, or else the first locked one. Null when no selected shape qualifies; has is an
// optional extra test.
const CQLShape* FirstQualifying(Layer* layer, int kind, bool (*has)(CQLShape*))
{
    const ShapeArray& selection = layer->GetSelection();
    for (int pass = 0; pass < 2; ++pass) {
        for (uint64_t i = 0; i < selection.GetCount(); ++i) {
            CQLShape* shape = selection[i];
            // Pass 0 accepts only unlocked shapes and pass 1 only locked ones.
            if (shape->IsLocked() == (pass == 1) && shape->SupportsAttribute(kind)
                && (!has || has(shape)))
                return shape;
        }
    }
    return nullptr;
}

bool HasParallel(CQLShape* shape)
{
    return dynamic_cast<CParallelMixIn*>(shape) != nullptr;
}

// Puts the pen's colour, opacity, type and index into a fill model, so that drawFill can paint a
// pen like a fill. Fields not copied keep their FillModel defaults.
FillModel PenColour(const PenModel& pen)
{
    FillModel fill;
    fill.fRed = pen.fRed;
    fill.fGreen = pen.fGreen;
    fill.fBlue = pen.fBlue;
    fill.fOpacity = pen.fOpacity;
    fill.fFillType = pen.fFillType;
    fill.fFillIndex = pen.fFillIndex;
    return fill;
}

} // namespace

QLPFillModelView::QLPFillModelView(QWidget* parent)
    : QWidget(parent)
{
    setupBorderColor();
}

void QLPFillModelView::setDrawingFillModel(const FillModel& model)
{
    m_fillModel = model;
    update();
}

void QLPFillModelView::getFillIndex(int* index, int* type) const
{
    // Fetched once, so that both results describe the same fill. fFillIndex counts from 1: entry 3
    // is reported as 2, and an index of 0 as -1.
    const FillModel model = fillModel();
    if (index)
        *index = model.fFillIndex - 1;
    if (type)
        *type = model.fFillType;
}

void QLPFillModelView::setupBorderColor()
{
    m_borderColor = AppearanceThemes::isDarkMode(this) ? QColor::fromRgbF(1, 1, 1, 0.2) : QColor::fromRgbF(0, 0, 0, 0.2);
    update();
}

void QLPFillModelView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        setupBorderColor();
    QWidget::changeEvent(event);
}

CGenericPattern* QLPFillModelView::patternFor(
    const FillModel& model, CDocument* document, CGenericPattern* drawingPattern)
{
    if (model.fFillType != 2)
        return nullptr;
    // The drawing pattern wins without a look at the index or the document, so a pattern that is
    // in no list can be shown.
    if (drawingPattern)
        return drawingPattern;
    if (!document)
        return nullptr;
    TDynamicArray<CGenericPattern*>* list = document->GetPatternList();
    // Indices from a file may name no entry.
    if (!list || model.fFillIndex < 1 || uint64_t(model.fFillIndex) > list->GetCount())
        return nullptr;
    return (*list)[uint64_t(model.fFillIndex - 1)];
}

void QLPFillModelView::drawNoFill(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    // Saved so that the red pen and the antialiasing do not leak into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.restore();
}

void QLPFillModelView::drawPattern(QPainter& painter, const QRectF& rect, CGenericPattern* pattern)
{
    if (!pattern)
        return;
    if (auto* gradient = dynamic_cast<CGradientPattern*>(pattern)) {
        DrawGradient(painter, rect, *gradient);
        return;
    }
    painter.save();
    // The pattern is drawn from the origin, so the painter is moved to the rectangle's corner
    // first.
    painter.translate(rect.topLeft());
    {
        // The inner block destroys the QuartzIS and then the context it draws to before the
        // painter's state is restored below.
        QtGraphicsContext context(painter, GSize {rect.width(), rect.height()}, true);
        QuartzIS is(context);
        is.BeginDrawing();
        is.BeginPath();
        is.AddRect(GRect {0, 0, rect.width(), rect.height()});
        pattern->DrawFillPattern(&is, CQVector(), false, false, nullptr, nullptr);
        is.EndDrawing();
    }
    painter.restore();
}

void QLPFillModelView::drawFill(QPainter& painter, const QRectF& rect, const FillModel& model,
    CDocument* document, CGenericPattern* drawingPattern)
{
    switch (model.fFillType) {
    case 0:
        drawNoFill(painter, rect);
        break;
    case 1:
        // The model's opacity is left out and alpha is fixed at 1, so a nearly transparent fill
        // still shows its colour.
        painter.fillRect(rect,
            QColor::fromRgbF(std::clamp(model.fRed, 0.f, 1.f), std::clamp(model.fGreen, 0.f, 1.f),
                std::clamp(model.fBlue, 0.f, 1.f), 1));
        break;
    case 2:
        if (CGenericPattern* pattern = patternFor(model, document, drawingPattern))
            drawPattern(painter, rect, pattern);
        else
            drawNoFill(painter, rect); // an index naming no entry
        break;
    // An unknown type paints nothing, unlike a type 2 index without an entry, which shows as no
    // fill.
    default:
        break;
    }
}

void QLPFillModelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    painter.save();
    // The clip is set between save and restore, so the border below is drawn unclipped over the
    // edge of the fill.
    painter.setClipPath(clip);
    drawFill(painter, bounds, fillModel(), m_document, m_drawingPattern);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(m_borderColor, 1));
    // A pen of width 1 is centred on its path, so the half-pixel inset puts it on whole pixels: in
    // a 20 wide view the side lines run at 0.5 and 19.5 and cover columns 0 and 19.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

FillModel QLPFillColorView::fillModel() const
{
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!doc)
        return FillModel();
    if (!layer || layer->GetSelectionCount() == 0)
        return *doc->GetFillModel();
    // A single selected shape answers even when it is locked or lacks the attribute. With several,
    // FirstQualifying chooses, and the first selected shape answers if none qualifies.
    if (const CQLShape* shape = layer->GetSelectionCount() == 1
            ? layer->GetSelection()[0]
            : FirstQualifying(layer, CQLShape::kFillAttribute, nullptr))
        return const_cast<CQLShape*>(shape)->GetFillModel();
    return layer->GetSelection()[0]->GetFillModel();
}

FillModel QLPPenColorView::fillModel() const
{
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!doc)
        return FillModel();
    if (!layer || layer->GetSelectionCount() == 0)
        return PenColour(*doc->GetPenModel());
    // The same choice as in QLPFillColorView, made for the pen colour attribute.
    if (const CQLShape* shape = layer->GetSelectionCount() == 1
            ? layer->GetSelection()[0]
            : FirstQualifying(layer, CQLShape::kPenColorAttribute, nullptr))
        return PenColour(const_cast<CQLShape*>(shape)->GetPenModel());
    return PenColour(layer->GetSelection()[0]->GetPenModel());
}

FillModel QLPParallelColorView::fillModel() const
{
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!doc)
        return FillModel();
    const FillModel documentFill = doc->GetParallelAttr().fFillModel;
    if (!layer || layer->GetSelectionCount() == 0)
        return documentFill;
    const CQLShape* shape = nullptr;
    if (layer->GetSelectionCount() == 1) {
        // Unlike the fill and pen views, a shape without CParallelMixIn is not asked; the
        // document's parallel fill is shown for it.
        shape = HasParallel(layer->GetSelection()[0]) ? layer->GetSelection()[0] : nullptr;
    } else {
        shape = FirstQualifying(layer, CQLShape::kParallelFillAttribute, HasParallel);
    }
    // The cast of a null shape gives null, so the case of no qualifying shape also ends at the
    // document's fill.
    if (auto* parallel = dynamic_cast<const CParallelMixIn*>(shape))
        return parallel->fParallelAttr.fFillModel;
    return documentFill;
}

QLPFillModelBorderView::QLPFillModelBorderView(QWidget* parent)
    : QWidget(parent)
{
}

void QLPFillModelBorderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

void QLPPatternView::setPixelPattern(const std::optional<QLPPixelPattern>& pattern)
{
    m_pattern = pattern;
    update();
}

void QLPPatternView::paintEvent(QPaintEvent*)
{
    if (!m_pattern)
        return;
    // The engine pattern is built anew for each paint and lives until the drawing below is done.
    std::unique_ptr<CPixelPattern> engine = m_pattern->makePixelPattern();
    if (!engine)
        return;
    QPainter painter(this);
    QLPFillModelView::drawPattern(painter, rect(), engine.get());
}
