#include "platform/text/Font.h"

Font::Font(const QString& family, double pointSize, bool bold, bool italic)
    : fFamily(family)
    , fPointSize(pointSize)
    , fBold(bold)
    , fItalic(italic)
{
}

Font Font::SystemFont(double pointSize)
{
    return Font(QStringLiteral("DejaVu Sans"), pointSize);
}

bool Font::FromName(const QString&, double, Font&)
{
    return false;
}

QString Font::FaceName() const
{
    return fFamily;
}

Font Font::WithFamily(const QString& family) const
{
    Font f = *this;
    f.fFamily = family;
    return f;
}

Font Font::WithPointSize(double pointSize) const
{
    Font f = *this;
    f.fPointSize = pointSize;
    return f;
}

Font Font::WithTraits(unsigned traits) const
{
    Font f = *this;
    f.fBold = traits & kBold;
    f.fItalic = traits & kItalic;
    return f;
}

QString Font::DrawnFamily() const
{
    return fFamily;
}

QFont Font::ToQFont() const
{
    return QFont(fFamily);
}

QRawFont Font::RawFont() const
{
    return QRawFont::fromFont(ToQFont());
}

Path Font::GlyphOutline(uint32_t) const
{
    return {};
}
