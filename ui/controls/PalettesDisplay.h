#pragma once

// Whether the tools and inspectors float in palettes (user default "palettesDisplay" holding
// the number 1) or sit in the document window. Setting it stores the value and lets the
// palettes manager, when there is one, show or hide the palettes.
namespace PalettesDisplay {

inline constexpr const char kPalettesDisplayKey[] = "palettesDisplay";

bool palettesDisplay();
void setPalettesDisplay(bool display);

} // namespace PalettesDisplay
