#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The font-number table of older drawings: number and name of each font.
struct FontNumberEntry {
    int16_t fNumber = 0;
    std::string fName;
};
using FontNumberTable = std::vector<FontNumberEntry>;

// The process-wide table installed while an older document is read; installing frees the
// table installed before.
void SetDocumentFontTable(std::unique_ptr<FontNumberTable> table);
void ReleaseDocumentFontTable();
const FontNumberTable* GetDocumentFontTable();

// The installed table's name for a number; empty when it has none (no table, no entry, or a
// name of 0 or more than 127 bytes).
std::string DocumentFontNameForNumber(int16_t number);
// The same: the name a text record's style run gets for its font number.
inline std::string FontNameForNumber(int16_t number)
{
    return DocumentFontNameForNumber(number);
}
// The installed table's name, else the name the "TEFontIDs" resource lists, else
// "Lucida Grande".
std::string LegacyFontNameForID(int16_t number);

// Releases the table when it begins and when it ends.
class DocumentFontTableScope {
public:
    DocumentFontTableScope() { ReleaseDocumentFontTable(); }
    ~DocumentFontTableScope() { ReleaseDocumentFontTable(); }
    DocumentFontTableScope(const DocumentFontTableScope&) = delete;
    DocumentFontTableScope& operator=(const DocumentFontTableScope&) = delete;
};
