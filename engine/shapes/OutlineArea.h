#pragma once

#include <cstddef>

class CQLShape;
struct CoordRect;

// The raster that measures an outline with these extents: its columns, rows and the zoom
// from drawing units to pixels. False when there is nothing to measure.
bool GetOutlineRaster(const CoordRect& extents, std::size_t* columns, std::size_t* rows, double* zoom);

// The area enclosed by the shape's outline, measured on a raster of at most 1000 pixels along
// its longer side: the black share of the pixels times the extents' area. 0 when the extents
// have no width or height or are not finite.
double ComputeOutlineArea(CQLShape* shape);
