#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/shapes/DataWrapper.h"

#include <cstdint>
#include <memory>
#include <vector>

// Changes one attribute of texts. While recording it logs each change; in restore mode its
// record replays the log one entry at a time.
class ChangeTextCommonAction : public DestructiveAction {
public:
    struct Entry {
        CQLShape* fShape = nullptr;
        int32_t fAfter = 0;
        int32_t fBefore = 0;
        // The styled text before the change, for the commands that replace the text.
        std::unique_ptr<DataWrapper> fText;
    };

    ChangeTextCommonAction(int16_t cmd, Layer* layer);
    ~ChangeTextCommonAction() override;

    // The new value: a byte, a 16-bit or a 32-bit value by command.
    int32_t fValue = 0;
    std::vector<Entry> fLog;
    // The styled text of the entry being replayed.
    std::unique_ptr<DataWrapper> fSaved;
    bool fRecording = true;
};

// The text menu's commands -859 to -853 on text shapes.
class ChangeTextAction : public ChangeTextCommonAction {
public:
    enum : int16_t {
        kFontPanelAttributes = -859,
        kCase = -858,
        kVerticalAlignment = -857,
        kHorizontalAlignment = -856,
        kLineSpacing = -855,
        kUnderline = -854,
        kMirror = -853,
    };

    ChangeTextAction(int16_t cmd, Layer* layer);
    int ApplyToShape(CQLShape* shape) override;
    // Whether the command replaces the styled text (and so swaps it back).
    static bool SwapsText(int16_t cmd);
};

// The font panel's font change on shapes that answer the font interface.
class ChangeFontAction : public ChangeTextCommonAction {
public:
    static constexpr int16_t kCommand = 1022;

    explicit ChangeFontAction(Layer* layer);
    int ApplyToShape(CQLShape* shape) override;
};
