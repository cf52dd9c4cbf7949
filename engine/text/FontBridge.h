#pragma once

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <vector>

class CQLShape;
class TextStorage;

// Between the engine's font names, sizes and style bits (bold 1, italic 2, underline 4) and
// the platform's fonts.

// Whether a font of that name can be drawn: installed, or listed in the alias table.
bool IsAvailableFontName(const std::string& name);
// The font of that name at the size; the system font of that size for an empty or unknown
// name; bold and italic from the style bits through the shared font manager.
Font FontFromNameAndStyle(const std::string& name, int style, int size);
// Font, colour and underline (style bit 2) on the characters from first to the end.
void ApplyStyleRun(TextStorage& storage, qsizetype first, const std::string& fontName, int size,
    int style, const TextColor& color);
// Inserts bytes decoded as UTF-8 (mode 1) or in the system encoding; bytes that do not
// decode become U+FFFD.
void InsertTextBytes(
    TextStorage& storage, qsizetype position, const char* bytes, size_t length, int mode);
void SetTextStorageAlignment(TextStorage& storage, int code);
// The width of UTF-8 text in that font.
double MeasureTextSize(const std::string& text, const std::string& fontName, double size);
// The family FontFromNameAndStyle(name, style, 10) draws, or the name itself without one.
std::string ResolveFontName(const std::string& name, int style);
// Passes the font through the shared font manager's pending change; true (and the name and
// size written back) when it changed.
bool ConvertFontWithFontManager(std::string& name, float& size);
bool ConvertFontToFamily(std::string& name, float& size, const std::string& family);
// Tells the shared font manager the font of the shapes (those answering the font
// interface): the first name and the first non-zero size of their runs, multiple as soon as
// a later run differs; the default font when no shape has a run.
void UpdateFontManagerFromShapes(
    const std::vector<CQLShape*>& shapes, const std::string& defaultName, float defaultSize);
