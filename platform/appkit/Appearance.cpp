/*
 * Applies a theme by setting the application palette, and answers colour questions from palettes.
 * The palette found at construction is kept as the system's; the light and dark ones either reuse
 * it, when it already has that lightness, or are built around its accent. Darkness is not stored
 * but read from the window colour each time, so the named colours, picked from a table of light
 * and dark pairs, follow the palette in force.
 */
#include "platform/appkit/Appearance.h"

#include <QApplication>
#include <QWidget>

namespace {

// Holds plain literals rather than QString and QColor, which lets the table be constexpr.
struct NamedColor {
    const char* name;
    QRgb light;
    QRgb dark;
};

// The program's colour assets.
constexpr NamedColor kNamedColors[] = {
    {"documentViewBackground", qRgb(0xE4, 0xE4, 0xE4), qRgb(0x28, 0x28, 0x28)},
    {"documentCanvasBackground", qRgb(0xD2, 0xD2, 0xD2), qRgb(0x1E, 0x1E, 0x1E)},
    {"rulerBackground", qRgb(0xF4, 0xF4, 0xF4), qRgb(0x32, 0x32, 0x32)},
    {"rulerDivisions", qRgb(0x50, 0x50, 0x50), qRgb(0xB4, 0xB4, 0xB4)},
    {"rulerSeparator", qRgb(0xBE, 0xBE, 0xBE), qRgb(0x14, 0x14, 0x14)},
    {"contrastFieldBackground", qRgb(0xFF, 0xFF, 0xFF), qRgb(0x3C, 0x3C, 0x3C)},
    {"contrastFieldBorder", qRgb(0xC8, 0xC8, 0xC8), qRgb(0x55, 0x55, 0x55)},
    {"darkSeparator", qRgb(0xD0, 0xD0, 0xD0), qRgb(0x18, 0x18, 0x18)},
    {"editPatternViewGrid", qRgb(0xB0, 0xB0, 0xB0), qRgb(0x5A, 0x5A, 0x5A)},
    {"penAttributesButtonBorder", qRgb(0xC0, 0xC0, 0xC0), qRgb(0x5C, 0x5C, 0x5C)},
    {"roundedTextFieldBorder", qRgb(0xC8, 0xC8, 0xC8), qRgb(0x5C, 0x5A, 0x58)},
    {"templatePickerSelectionBackground", qRgb(0xD6, 0xE4, 0xF7), qRgb(0x34, 0x4A, 0x66)},
    {"toolsDropDownBackground", qRgb(0xF6, 0xF6, 0xF6), qRgb(0x2C, 0x2C, 0x2C)},
    {"toolsDropDownButtonArrow", qRgb(0x40, 0x40, 0x40), qRgb(0xD0, 0xD0, 0xD0)},
};

QPalette makePalette(bool dark, const QColor& accent)
{
    // Each value must stay on its own side of the limit in isDark(), or the palette would be taken
    // for the opposite kind: 0x32 has lightness 50 and reads as dark, 0xEC has 236 and reads as
    // light.
    const QColor window = dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC);
    const QColor base = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xFF, 0xFF, 0xFF);
    const QColor text = dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x1A, 0x1A, 0x1A);
    const QColor disabled = dark ? QColor(0x80, 0x80, 0x80) : QColor(0xA0, 0xA0, 0xA0);
    const QColor button = dark ? QColor(0x46, 0x46, 0x46) : QColor(0xF6, 0xF6, 0xF6);
    QPalette palette;
    // Without a colour group, setColor() writes the active, inactive and disabled groups alike.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(
        QPalette::AlternateBase, dark ? QColor(0x26, 0x26, 0x26) : QColor(0xF4, 0xF5, 0xF5));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    // accentColor() reads this role back, so the system's accent survives a change between light
    // and dark.
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Light, dark ? QColor(0x5A, 0x5A, 0x5A) : QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(
        QPalette::Midlight, dark ? QColor(0x4A, 0x4A, 0x4A) : QColor(0xE3, 0xE3, 0xE3));
    palette.setColor(QPalette::Mid, dark ? QColor(0x3A, 0x3A, 0x3A) : QColor(0xB8, 0xB8, 0xB8));
    palette.setColor(QPalette::Dark, dark ? QColor(0x20, 0x20, 0x20) : QColor(0x9F, 0x9F, 0x9F));
    palette.setColor(QPalette::Shadow, Qt::black);
    // Has to come after the calls above, which also write the disabled group and would undo the
    // greying.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace

// Must run while the application still has its starting palette. An object made after a theme was
// applied would take that theme's palette for the system's.
Appearance::Appearance(QObject* parent)
    : QObject(parent)
    , m_systemPalette(QGuiApplication::palette())
{
}

void Appearance::applyTheme(Theme theme)
{
    const QPalette before = QGuiApplication::palette();
    // Stored before the signal goes out, so a slot that asks for theme() gets the new one.
    m_theme = theme;
    switch (theme) {
    case Theme::Light:
        QApplication::setPalette(lightPalette());
        break;
    case Theme::Dark:
        QApplication::setPalette(darkPalette());
        break;
    case Theme::System:
        QApplication::setPalette(m_systemPalette);
        break;
    }
    // Compares the palettes, not the themes. On a light system both System and Light set
    // m_systemPalette, so switching between those two emits nothing.
    if (QGuiApplication::palette() != before)
        emit appearanceChanged();
}

bool Appearance::isDark(const QPalette& palette)
{
    // Lightness runs from 0 to 255, and exactly 128 counts as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

bool Appearance::isDark(const QWidget* widget)
{
    // A null widget stands for the application's own palette; namedColor() with a widget inherits
    // this.
    return isDark(widget ? widget->palette() : QGuiApplication::palette());
}

bool Appearance::isDark() const
{
    return isDark(QGuiApplication::palette());
}

QColor Appearance::accentColor() const
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QColor Appearance::systemColor(SystemColor color, const QWidget* widget) const
{
    const QPalette palette = widget ? widget->palette() : QGuiApplication::palette();
    switch (color) {
    case SystemColor::Label:
        // The group is named because a widget's palette has a current group that changes with its
        // state; a label in an inactive window would otherwise get the inactive colour.
        return palette.color(QPalette::Active, QPalette::WindowText);
    case SystemColor::DisabledControlText:
        return palette.color(QPalette::Disabled, QPalette::ButtonText);
    case SystemColor::ControlAccent:
    case SystemColor::SelectedContentBackground:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::Grid:
        // Names no group, so unlike the cases above it follows the palette's current one.
        return palette.color(QPalette::Mid);
    }
    // An invalid colour, for a value outside the enumeration.
    return {};
}

QColor Appearance::namedColor(const QString& name) const
{
    return namedColor(name, isDark());
}

QColor Appearance::namedColor(const QString& name, const QWidget* widget) const
{
    return namedColor(name, isDark(widget));
}

QColor Appearance::namedColor(const QString& name, bool dark)
{
    // The match is case-sensitive and the first one wins, so a repeated name further down the
    // table would have no effect.
    for (const NamedColor& color : kNamedColors)
        if (name == QLatin1String(color.name))
            return QColor::fromRgb(dark ? color.dark : color.light);
    return {};
}

QStringList Appearance::namedColorNames()
{
    QStringList names;
    for (const NamedColor& color : kNamedColors)
        names.append(QString::fromLatin1(color.name));
    return names;
}

// A light system's palette is returned untouched, with all its own shades; only a dark system gets
// a built one, which takes over nothing but the accent. darkPalette() is the mirror image.
QPalette Appearance::lightPalette() const
{
    return isDark(m_systemPalette) ? makePalette(false, m_systemPalette.color(QPalette::Highlight))
                                   : m_systemPalette;
}

QPalette Appearance::darkPalette() const
{
    return isDark(m_systemPalette) ? m_systemPalette
                                   : makePalette(true, m_systemPalette.color(QPalette::Highlight));
}
