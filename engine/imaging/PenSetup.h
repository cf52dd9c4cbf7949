#pragma once

#include "engine/imaging/CGenericPattern.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"

struct FillModel;
struct PenModel;
class CQLShape;

// The pen width in whole device units, at least 1.
short GetDevicePenWidth(const PenModel* pen, CGlobalsManager* globals, CSurfaceManager* surface);

// A pen-related length in device units when line weights follow the zoom, else unchanged.
short ScaleLengthForSurface(short length, CGlobalsManager* globals, CSurfaceManager* surface);

// Sets up the pen and strokes the current path.
void ApplyPenModel(IS* is, const PenModel* pen, int penStyle, CGlobalsManager* globals,
    bool outlineMode, bool squareCaps);

// Fills the current path. The pattern list comes from the shape's surface manager when a shape
// is given, otherwise from the globals; extra is handed on to the pattern.
void ApplyFillModel(IS* is, const FillModel* fill, CQLShape* shape, CGlobalsManager* globals,
    const CQTransform* extra, bool evenOdd);

// Fills and strokes the current path in one drawing step; the globals are the shape's surface
// manager.
void ApplyPenModelToPath(
    IS* is, const FillModel* fill, const PenModel* pen, int penStyle, CQLShape* shape);

// How the pen set-up finds the surface manager of a shape; the shape model installs it.
// Returns the lookup it replaces, so that a caller can put it back.
using ShapeSurfaceManagerLookup = CSurfaceManager* (*)(const CQLShape* shape);
ShapeSurfaceManagerLookup SetShapeSurfaceManagerLookup(ShapeSurfaceManagerLookup lookup);

// The record a pixel pattern hands to the platform with its image tile, and the callbacks that
// draw the image at (0, 0) at its own size and release the record with the image.
struct ImagePatternInfo {
    Image image;
};
void DrawImagePatternCallback(void* info, GraphicsContext& context);
void ReleaseImagePatternCallback(void* info);
