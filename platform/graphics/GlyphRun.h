#pragma once

#include "platform/graphics/GraphicsGeometry.h"

#include <QRawFont>
#include <QString>

#include <cstdint>
#include <vector>

// Glyphs of one font at one size, drawn in the fill colour of the context.
//
// Positions are the glyphs' baseline origins in user space, and a glyph's up direction is -y
// of user space: text space is y-down, as a flipped view's is. A caller drawing into a y-up
// space scales by (1, -1) first.
struct GlyphRun {
    QRawFont font;
    std::vector<uint32_t> glyphs;
    std::vector<GPoint> positions;
    // The characters the glyphs show (logs, PDF text).
    QString text;

    bool IsEmpty() const { return glyphs.empty() || !font.isValid(); }
};
