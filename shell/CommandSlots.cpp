#include "shell/CommandSlots.h"

#include "app/view/DocumentWindowServices.h"

#include <functional>

namespace command_slots {

namespace {

// Every member of DocumentCommandEntries is a std::function of one size: a new member changes
// the struct's size, and this count with it, so CurrentSlots() below cannot forget one.
constexpr int kCommandEntries = 30;
static_assert(sizeof(DocumentCommandEntries) == kCommandEntries * sizeof(std::function<void()>),
    "a member was added to or removed from DocumentCommandEntries: list it in CurrentSlots() "
    "and Table()");

constexpr const char* kPending = "filled by the shell's command entries (pending)";

} // namespace

int CommandEntriesCount()
{
    return kCommandEntries;
}

std::vector<Slot> CurrentSlots()
{
    const DocumentCommandEntries& e = DocumentCommandEntries::shared();
    // clang-format off
    return {
        {"DocumentToolsController::factory", bool(DocumentToolsController::factory())},
        {"DocumentPalettesManager::shared", DocumentPalettesManager::shared() != nullptr},
        {"lockSelection", bool(e.lockSelection)},
        {"unlockSelection", bool(e.unlockSelection)},
        {"groupSelectionWithUndo", bool(e.groupSelectionWithUndo)},
        {"ungroupSelectionWithUndo", bool(e.ungroupSelectionWithUndo)},
        {"canGroupSelection", bool(e.canGroupSelection)},
        {"canUngroupSelection", bool(e.canUngroupSelection)},
        {"rotateSelectionToZero", bool(e.rotateSelectionToZero)},
        {"rotateSelection90Left", bool(e.rotateSelection90Left)},
        {"rotateSelection90Right", bool(e.rotateSelection90Right)},
        {"rotateSelection", bool(e.rotateSelection)},
        {"hasCopiedObjectAttributes", bool(e.hasCopiedObjectAttributes)},
        {"textCommand", bool(e.textCommand)},
        {"textMenuState", bool(e.textMenuState)},
        {"textQuery", bool(e.textQuery)},
        {"toggleTextVisibility", bool(e.toggleTextVisibility)},
        {"isTextHidden", bool(e.isTextHidden)},
        {"toggleHideClippedTextBounds", bool(e.toggleHideClippedTextBounds)},
        {"allLayersShowText", bool(e.allLayersShowText)},
        {"isTextShown", bool(e.isTextShown)},
        {"findNextMisspelledText", bool(e.findNextMisspelledText)},
        {"applyFontManagerChange", bool(e.applyFontManagerChange)},
        {"setDimensionModeType", bool(e.setDimensionModeType)},
        {"setDimensionStartArrow", bool(e.setDimensionStartArrow)},
        {"setDimensionEndArrow", bool(e.setDimensionEndArrow)},
        {"isShowSizePaletteActive", bool(e.isShowSizePaletteActive)},
        {"setShowSizePaletteActive", bool(e.setShowSizePaletteActive)},
        {"togglePrintBackgroundWithUndo", bool(e.togglePrintBackgroundWithUndo)},
        {"updatePrintBackgroundMenuItem", bool(e.updatePrintBackgroundMenuItem)},
        {"exportPDF", bool(e.exportPDF)},
        {"exportImage", bool(e.exportImage)},
    };
    // clang-format on
}

const std::vector<Row>& Table()
{
    // One line per slot.
    // clang-format off
    static const std::vector<Row> rows {
        // Filled where the program is assembled.
        {"DocumentToolsController::factory", "InstallWindowToolsController (app/tools)", nullptr},
        {"DocumentPalettesManager::shared", "QLPPalettesManager::shared (ui/panels)", nullptr},
        {"toggleHideClippedTextBounds", "InstallTextServices (shell/TextServices)", nullptr},
        {"findNextMisspelledText", "InstallTextServices (shell/TextServices)", nullptr},
        {"applyFontManagerChange", "InstallTextServices (shell/TextServices)", nullptr},
        {"togglePrintBackgroundWithUndo", "QLDocumentPrintOperation::install (ui/print)", nullptr},
        {"updatePrintBackgroundMenuItem", "QLDocumentPrintOperation::install (ui/print)", nullptr},
        {"exportPDF", "InstallDocumentExportCommands (ui/dialogs)", nullptr},
        {"exportImage", "InstallDocumentExportCommands (ui/dialogs)", nullptr},

        // Empty until their panel or dialog lands; that work fills the slot and removes its line.
        {"rotateSelection", nullptr, "the Rotate dialog and the rotation it answers"},
        {"isShowSizePaletteActive", nullptr, "the show-size floating palette"},
        {"setShowSizePaletteActive", nullptr, "the show-size floating palette"},

        // --- Pending: filled by the shell's command entries on their own branches. ---------
        // Delete each line below as the branch that fills its slot merges.
        {"lockSelection", nullptr, kPending},
        {"unlockSelection", nullptr, kPending},
        {"groupSelectionWithUndo", nullptr, kPending},
        {"ungroupSelectionWithUndo", nullptr, kPending},
        {"canGroupSelection", nullptr, kPending},
        {"canUngroupSelection", nullptr, kPending},
        {"rotateSelectionToZero", nullptr, kPending},
        {"rotateSelection90Left", nullptr, kPending},
        {"rotateSelection90Right", nullptr, kPending},
        {"hasCopiedObjectAttributes", nullptr, kPending},
        {"textCommand", nullptr, kPending},
        {"textMenuState", nullptr, kPending},
        {"textQuery", nullptr, kPending},
        {"toggleTextVisibility", nullptr, kPending},
        {"isTextHidden", nullptr, kPending},
        {"allLayersShowText", nullptr, kPending},
        {"isTextShown", nullptr, kPending},
        {"setDimensionModeType", nullptr, kPending},
        {"setDimensionStartArrow", nullptr, kPending},
        {"setDimensionEndArrow", nullptr, kPending},
        // --- End of the pending lines. -----------------------------------------------------
    };
    // clang-format on
    return rows;
}

} // namespace command_slots
