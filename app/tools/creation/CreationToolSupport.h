#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <QPointF>
#include <QString>

#include <cstdint>

class BaseUndoInfo;
class CDocument;
class CQLShape;
class Layer;

// Placement of a new shape: in front, others deselected, selected, invalidated, datum reset.
constexpr int32_t kCreateAddFlags = 153;

// Hands a record to the undo registration of the layer's document, which performs it.
void PerformCreationUndo(Layer* layer, BaseUndoInfo* record);
// Registers the creation of a shape with flags 153.
void SaveCreatedShape(Layer* layer, CQLShape* shape);

// The front-most shape of the active layer under a point, or none.
CQLShape* HitShapeAtPoint(Layer* layer, const CoordPoint& point);

void Beep();
// A plain modal alert with the localised message.
void ShowExplanationAlert(const QString& message);
QString ToolString(const char* text);
// Asks the create-rectangle dialog under the title for a width and a height in the layer's
// document units; false when cancelled, when there is no document, or for a size that is not
// positive.
bool AskShapeSize(Layer* layer, const QString& title, float* width, float* height);

// Centre and radius of a circle or circular arc (types 20, 21, 23).
bool GetCircleCenterAndRadius(CQLShape* shape, CoordPoint* centre, float* radius);

// The rectangle spanned by two points, ordered.
CoordRect SpanRect(const CoordPoint& a, const CoordPoint& b);
// The square about a centre, each side the radius away from it.
CoordRect AroundCentre(const CoordPoint& centre, float radius);
// A rectangle scaled about the origin.
CoordRect ScaleRect(const CoordRect& r, float factor);

class GraphicsContext;
class QLOverlayView;

// A full-opacity black hairline through layer points, drawn on the overlay.
void DrawConstructionLines(GraphicsContext& context, Layer* layer, const CoordPoint* points,
    int count, QPointF scrollOffset);
// Marks the whole overlay for redisplay.
void InvalidateWholeOverlay(QLOverlayView* overlay);
