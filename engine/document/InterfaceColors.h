#pragma once

class CDocument;
class QColor;

// An interface colour: red, green and blue (sRGB, 0 to 1).
struct InterfaceColor {
    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;

    friend bool operator==(const InterfaceColor&, const InterfaceColor&) = default;
};

// The four interface colours in their stored order, and the document's flag bit of each.
enum InterfaceColorIndex : int {
    kBackgroundInterfaceColor = 0,
    kGridInterfaceColor = 1, // grid and page breaks
    kGuidesInterfaceColor = 2,
    kSmartSnapInterfaceColor = 3,
};
constexpr int kInterfaceColorCount = 4;
inline int InterfaceColorFlag(int which)
{
    return 1 << which;
}
constexpr int kAllInterfaceColorFlags = 15;

// White background, black grid, red guides, green smart-snap lines.
InterfaceColor GetBuiltInInterfaceColor(int which);

// The colour a view draws with: the document's own when its flags have the colour's bit,
// else the custom colour of the preferences when they use custom colours, else the built-in
// one. Without a document the last two apply.
InterfaceColor ChooseInterfaceColor(const CDocument* document, int which);

// The application's colours, whatever the document: the preferences' custom colour when they
// use custom colours, else the built-in one; sRGB, alpha 1.
QColor GetInterfaceBackgroundColor();
QColor GetInterfaceGridColor();
QColor GetInterfaceGuidesColor();
QColor GetInterfaceSmartSnapColor();

// sRGB with alpha 1, and back: a colour of another spec is converted to sRGB first; alpha is
// dropped.
QColor ToPlatformColor(const InterfaceColor& color);
InterfaceColor FromPlatformColor(const QColor& color);
