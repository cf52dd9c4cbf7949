#pragma once

#include "engine/geometry/CPoint.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <QString>

#include <cstdint>
#include <string>

class CQLAssocDim;
class CQLDimensionShape;
class CSurfaceManager;
class IS;

// Draws a dimension text (fText when text is empty) in the shape's font and pen colour:
// translated to anchor, scaled by the zoom times factor and turned by -angle; origin is
// divided by zoom and factor first (and written back).
void DrawDimensionText(IS* is, CQLDimensionShape* shape, const std::string& text,
    const CoordPoint& anchor, CoordPoint& origin, float angle, float factor);
void DrawDimensionStringText(IS* is, CQLDimensionShape* shape, const QString& text,
    const CoordPoint& anchor, CoordPoint& origin, float angle, float factor);
// The dimension string's form: the pen's opacity, scaled by the surface's zoom, by the
// imaging system's output factor and by percent / 100. Origin is in screen units, as the text
// is laid out on screen; a printed page scales it with the text.
void DrawScaledDimensionText(IS* is, CQLDimensionShape* shape, const std::string& text,
    const CoordPoint& anchor, const CoordPoint& origin, float angle, float percent);
// The imaging system's output factor (points a screen unit on a printed page, 1 on screen),
// 1 when it is not a positive number.
float DimensionTextOutputFactor(IS* is);

// The zoom a value label or dimension string draws at: the view's on the screen, 1 on a
// printed or exported page, which shows the label as at 100 %.
float LabelZoom(IS* is, CSurfaceManager* surface);
// The label's extent on the imaging system's surface, at that zoom.
CRect LabelSurfaceRect(IS* is, CSurfaceManager* surface, const CoordRect& extent);

// The baseline origin that centres the shape's fText in the surface rectangle, the font taken
// at the label's zoom for the imaging system (the view's without one).
CPoint GetDimStrTextOrigin(const CRect& rect, CQLDimensionShape* shape, IS* is = nullptr);
// Where a dimension string's text goes: the string's extent on the output, its centre, the
// text's baseline origin there, and the origin to draw the text at from the centre, in the
// text's unzoomed units (it is drawn scaled by the zoom).
struct LabelTextPlace {
    CRect rect;
    CoordPoint centre;
    CPoint baseline;
    CoordPoint origin;
};
LabelTextPlace PlaceLabelText(IS* is, CQLDimensionShape* shape, const CoordRect& extent);
// The origin at which the text is centred in the rectangle scaled by the imaging system.
CoordPoint GetCenteredTextOrigin(
    const std::string& text, const CoordRect& rect, CQLDimensionShape* shape, IS* is);
CoordPoint GetCenteredLabelOrigin(
    const std::string& label, const CoordRect& rect, CQLDimensionShape* shape, IS* is);

// Tolerance line height and gap (both divided by scale) of the font at the size; answers the
// tolerance font size, textScale percent of the size, at least 2.
float GetToleranceLineMetrics(const std::string& fontName, float textScale, float spaceScale,
    float& lineHeight, float& gap, float fontSize, float scale);
// The rectangles of the two tolerance texts beside or around the value-text rectangle.
void ComputeToleranceRects(CQLAssocDim* dimension, CoordRect& rect1, CoordRect& rect2, float scale);

// The segment's ends moved outward by half of n along its axis-aligned direction; a slanted
// segment shorter than n on either axis stays as it is.
void ExtendSegmentEnds(int16_t n, const CPoint& p0, const CPoint& p1, CPoint& q0, CPoint& q1);
// Cohen-Sutherland clipping of the segment (changed in place) to the rectangle; false as
// soon as both ends lie beyond one edge.
bool ClipSegmentToRect(CoordPoint& p0, CoordPoint& p1, const CoordRect& rect);
// The same for a rectangle turned by angle about its centre: entry and exit receive the
// clipped ends.
bool ClipTurnedSegmentToRect(const CoordPoint& p0, const CoordPoint& p1, const CoordRect& rect,
    float angle, CoordPoint& entry, CoordPoint& exit);
