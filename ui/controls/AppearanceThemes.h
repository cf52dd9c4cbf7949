#pragma once

#include <QPalette>

#include <cstdint>

class QWidget;

// The theme the user chose (user default "selectedTheme": 0 follow the system, 1 light,
// 2 dark) and how it is applied to the application.
namespace AppearanceThemes {

inline constexpr const char kSelectedThemeKey[] = "selectedTheme";

// Whether an appearance (a palette, or a widget's effective one) is dark.
bool isDarkMode(const QPalette& palette);
bool isDarkMode(const QWidget* widget);

// The stored theme: 1 and 2 as stored (compared as unsigned 8-bit numbers), anything else,
// a missing value or one that is not a number 0.
uint8_t storedUserSelectedTheme();
// Stores the value as it is.
void setStoredUserSelectedTheme(uint8_t theme);
// 1 light, 2 dark, any other value follows the system.
void applyUserSelectedTheme(uint8_t theme);
// Follows the system and stores 0.
void resetThemeToDefault();

} // namespace AppearanceThemes
