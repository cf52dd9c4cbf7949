#pragma once

class CQLText;

// Whether the characters the text's container shows hold a misspelled word, by the shared
// spell checker from their start, without wrapping. False without a checker.
bool HasMisspelling(CQLText* text);
