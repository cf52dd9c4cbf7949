#pragma once

#include "platform/graphics/Path.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <cstdint>

// A font as the text keeps it: the family name as it was read or chosen (never replaced by
// the installed font drawn in its place), a point size, and the bold and italic traits.
// Equality is by value.
class Font {
public:
    static constexpr unsigned kBold = 1;
    static constexpr unsigned kItalic = 2;

    Font() = default;
    Font(const QString& family, double pointSize, bool bold = false, bool italic = false);

    // The application font's family at that size: what a missing or unknown name gives.
    static Font SystemFont(double pointSize);
    // A font of that face or family name ("DejaVu Sans Bold" gives DejaVu Sans, bold) when
    // the family is available (installed or aliased, see FontAliases); false otherwise.
    static bool FromName(const QString& name, double pointSize, Font& out);

    const QString& Family() const { return fFamily; }
    double PointSize() const { return fPointSize; }
    bool IsBold() const { return fBold; }
    bool IsItalic() const { return fItalic; }
    unsigned Traits() const { return (fBold ? kBold : 0) | (fItalic ? kItalic : 0); }
    bool IsNull() const { return fFamily.isEmpty(); }

    // The face name: the family, then " Bold", " Italic" or " Bold Italic" as the traits ask
    // ("Lucida Grande Bold"). FromName reads it back.
    QString FaceName() const;

    Font WithFamily(const QString& family) const;
    Font WithPointSize(double pointSize) const;
    Font WithTraits(unsigned traits) const;

    // The installed family drawn for this font (the alias table's answer).
    QString DrawnFamily() const;
    // The largest size drawn and measured; larger sizes are kept but drawn at this one.
    static constexpr double kMaxDrawnSize = 20000;
    // The QFont drawn for this font: the drawn family, the size in points (0 or less gives
    // 12), no hinting.
    QFont ToQFont() const;
    // The raw font of ToQFont() at the point size as pixel size (72 dpi text space), cached
    // per (family, size, traits).
    QRawFont RawFont() const;
    // The outline of a glyph of RawFont(), its origin at the baseline start, y down.
    Path GlyphOutline(uint32_t glyph) const;

    friend bool operator==(const Font& l, const Font& r)
    {
        return l.fFamily == r.fFamily && l.fPointSize == r.fPointSize && l.fBold == r.fBold
            && l.fItalic == r.fItalic;
    }

private:
    QString fFamily;
    double fPointSize = 0;
    bool fBold = false;
    bool fItalic = false;
};
