#pragma once

#include "engine/fileio/RowData.h"
#include "engine/fileio/TextCallback.h"
#include "engine/text/TextParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LStream;

// One stored report: a name, text attributes and rows of text, criteria and function kinds.
// Only its name and the cells of its text rows are texts a reader hands over.
class CQLReport {
public:
    enum RowKind : uint8_t {
        kTextRow = 1,
        kCriteriaRow = 2,
        kFunctionRow = 3,
    };

    struct Row {
        uint8_t fFirstByte = 0;
        uint8_t fKind = 0;
        int16_t fWord = 0;
        std::shared_ptr<RowData> fData; // null for a row without data
    };

    // The fixed part of a text or function row's data record, strings excluded.
    static constexpr int32_t kRowFixedBytes = 40;

    // One report record. The name and the six cells of each text row with data go to the
    // callback as read. A row table that cannot hold the row headers, a record that runs past
    // the end or a length past the bytes left throws -19. Returns 0.
    int ReadReportFromStream(LStream* stream, int16_t version, const TextCallback& callback);

    int16_t fFirstWord = 0;
    std::string fName;
    TextParams fTextParams;
    int16_t fThirdWord = 0;
    int16_t fSecondWord = 0;
    int16_t fWords[6] = {};
    std::vector<Row> fRows;
};
