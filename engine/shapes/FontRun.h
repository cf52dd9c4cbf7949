#pragma once

#include <cstdint>
#include <string>

// One font run of a text: the platform font name (UTF-8) over a range of characters.
struct FontRun {
    std::string fFontName;
    uint64_t fFirst = 0;
    uint64_t fLength = 0;

    bool operator==(const FontRun&) const = default;
};
