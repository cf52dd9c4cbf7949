#pragma once

#include <cstdint>
#include <string>

// The data record of one report row, in its three forms.
struct RowData {
    virtual ~RowData() = default;
};

// Kind 1: a text row and its six cell texts.
struct TextRowData : RowData {
    int16_t fWord = 0;
    uint8_t fBytes[2] = {};
    uint8_t fFlags[6] = {};
    int16_t fLastWord = 0;
    std::string fCells[6];
};

// Kind 2: a criteria row.
struct CriteriaRowData : RowData {
    int16_t fWord = 0;
    uint8_t fBytes[2] = {};
    int16_t fValues[6] = {};
};

// Kind 3: a function row; its strings are read and not reported.
struct FunctRowData : RowData {
    int16_t fWord = 0;
    uint8_t fBytes[2] = {};
    uint8_t fFlags[6] = {};
    double fValue = 0;
    int16_t fWords[2] = {};
    std::string fCells[6];
};
