/*
 * Rebuilds glyph outlines as editable Bezier shapes. For each outline holding a non-empty path, a
 * shape gets a pen and a fill in the outline's colour, then AppendPath replays the path's elements
 * as cubic segments, and the extents are computed last. AppendPath tracks the current point, the
 * start of the sub-path and whether one is open, because every segment is built from where the
 * previous one ended.
 */
#include "engine/text/GlyphOutlineShapes.h"

#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "platform/graphics/Path.h"

#include <memory>

namespace {

CoordPoint At(const GPoint& p)
{
    // The vertical coordinate comes first in CoordPoint, so y is passed before x.
    return CoordPoint(float(p.y), float(p.x));
}

// The path's elements as anchors and segments: lines become segments whose controls sit on
// their ends, a close adds the segment back to the start when the pen is elsewhere.
void AppendPath(CQLSpecificBezierShape& shape, const Path& path)
{
    const std::vector<PathElement>& elements = path.Elements();
    bool open = false; // a sub-path has been started
    CoordPoint current, start;
    // Covers a segment that arrives without a move, such as one right after a close: a new
    // sub-path then begins at the current point.
    const auto ensureStart = [&] {
        if (!open) {
            shape.AppendMoveTo(current);
            start = current;
            open = true;
        }
    };
    for (size_t i = 0; i < elements.size(); ++i) {
        const PathElement& e = elements[i];
        switch (e.type) {
        case PathElementType::MoveToPoint:
            current = At(e.points[0]);
            open = false;
            // A move that is the last element is not appended, so it leaves no lone anchor behind.
            if (i + 1 < elements.size()) {
                shape.AppendMoveTo(current);
                start = current;
                open = true;
            }
            break;
        case PathElementType::AddLineToPoint: {
            ensureStart();
            const CoordPoint end = At(e.points[0]);
            shape.AppendCurveTo(current, end, end);
            current = end;
            break;
        }
        case PathElementType::AddQuadCurveToPoint: {
            // The same curve raised to a cubic.
            ensureStart();
            const CoordPoint q = At(e.points[0]);
            const CoordPoint end = At(e.points[1]);
            // Each control lies two thirds of the way from its end point to the quadratic control.
            // Along one axis, start 0, control 3 and end 6 give cubic controls 2 and 4.
            const CoordPoint c1(current.v + 2.0f / 3.0f * (q.v - current.v),
                current.h + 2.0f / 3.0f * (q.h - current.h));
            const CoordPoint c2(
                end.v + 2.0f / 3.0f * (q.v - end.v), end.h + 2.0f / 3.0f * (q.h - end.h));
            shape.AppendCurveTo(c1, c2, end);
            current = end;
            break;
        }
        case PathElementType::AddCurveToPoint: {
            ensureStart();
            const CoordPoint end = At(e.points[2]);
            shape.AppendCurveTo(At(e.points[0]), At(e.points[1]), end);
            current = end;
            break;
        }
        case PathElementType::CloseSubpath:
            // No closing segment is added when the pen is already at the start, which avoids one
            // of zero length. Otherwise the current point moves to the start, where a following
            // segment without a move continues.
            if (open && !(current == start)) {
                shape.AppendCurveTo(current, start, start);
                current = start;
            }
            open = false;
            break;
        }
    }
}

} // namespace

void ConvertBezierPathsToShapes(
    const std::vector<GlyphOutline>& entries, std::vector<CQLShape*>& shapes)
{
    for (const GlyphOutline& entry : entries) {
        // Entries that hold no wrapper, a wrapped text or an empty path are passed over, so there
        // can be fewer shapes than entries and indexes need not match.
        const auto* wrapper = dynamic_cast<const ObjcObjectWrapper*>(entry.fPath.get());
        const Path* path = wrapper ? wrapper->GetPath() : nullptr;
        if (!path || path->IsEmpty())
            continue;
        auto shape = std::make_unique<CQLSpecificBezierShape>();
        PenModel pen;
        InitDefaultPenModel(&pen);
        pen.SetWidth(0.24f);
        pen.fFillType = 1;
        pen.fFillIndex = 2;
        pen.fAlignment = 2;
        // Pen and fill share the outline's colour and opacity.
        pen.fRed = entry.fColor[0];
        pen.fGreen = entry.fColor[1];
        pen.fBlue = entry.fColor[2];
        pen.fOpacity = entry.fColor[3];
        shape->SetPenModel(pen);
        FillModel fill;
        fill.fFillType = 1;
        fill.fFillIndex = 2;
        fill.fRed = entry.fColor[0];
        fill.fGreen = entry.fColor[1];
        fill.fBlue = entry.fColor[2];
        fill.fOpacity = entry.fColor[3];
        shape->SetFillModel(fill);
        AppendPath(*shape, *path);
        // The extents depend on the anchors, so this must follow AppendPath.
        shape->RecalcExtents();
        shapes.push_back(shape.release());
    }
}
