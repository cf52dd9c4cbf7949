#pragma once

#include <string>

// The main bundle's translation of a UTF-8 key in table (the default table when null or
// empty), in UTF-8; the key itself when the table has none; empty when the key or the table
// name is not valid UTF-8 (or the key is null).
std::string GetLocalizedString(const char* key, const char* table = nullptr);
