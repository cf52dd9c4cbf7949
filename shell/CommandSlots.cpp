/*
 * Reports which service slots of the document window are filled at this moment, and separately
 * keeps a fixed table of who fills each one. CurrentSlots() reads the live objects, while Table()
 * holds only text and never looks at them. The two lists are joined by the name strings, which
 * have to match letter for letter. Both have 35 lines: the 33 members of DocumentCommandEntries
 * plus the tools controller factory and the palettes manager, which live outside that struct.
 */
#include "shell/CommandSlots.h"

#include "app/view/DocumentWindowServices.h"

#include <functional>

namespace command_slots {

namespace {

// Every member of DocumentCommandEntries is a std::function of one size: a new member changes
// the struct's size, and this count with it, so CurrentSlots() below cannot forget one.
constexpr int kCommandEntries = 33;
// Stops the build when the struct no longer holds exactly 33 function objects. Where a
// std::function takes 32 bytes, the struct must be 1056 bytes, and a 34th member makes it 1088.
// Only the size is compared, so replacing one member by another passes here; the names in both
// lists then have to be brought into line by hand. Raise or lower the constant together with the
// two lists, not on its own.
static_assert(sizeof(DocumentCommandEntries) == kCommandEntries * sizeof(std::function<void()>),
    "a member was added to or removed from DocumentCommandEntries: list it in CurrentSlots() "
    "and Table()");

} // namespace

// Counts the struct's members only. The list from CurrentSlots() is longer by two, because it
// starts with the factory and the palettes manager, so a comparison of the two sizes has to allow
// 33 against 35.
int CommandEntriesCount()
{
    return kCommandEntries;
}

// Takes a snapshot: each flag is worked out during the call and does not change afterwards. A call
// made before the installers have run shows their slots as empty, so ask again after the program
// is assembled. No command is run, since converting a std::function to bool only tells whether it
// holds a target. The names are string literals and stay valid after the vector is gone.
std::vector<Slot> CurrentSlots()
{
    // This is the same shared instance that InstallArrangeCommandEntries() writes to, so what it
    // has assigned shows up here at once.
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
        {"copyObjectAttributes", bool(e.copyObjectAttributes)},
        {"applyObjectAttributes", bool(e.applyObjectAttributes)},
        {"distributeSelection", bool(e.distributeSelection)},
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

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The rows are grouped by the installer that fills them, not in the order of
// CurrentSlots(): rotateSelection, for example, comes before lockSelection here. Look a row up by
// comparing the text of its name, not by index or by pointer. Each row now names a filler and
// leaves emptyBecause null; a slot left empty on purpose would have the null in filledBy and the
// reason in the last field.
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
        {"isShowSizePaletteActive", "RegisterShowSizeFloatingPalette (ui/panels)", nullptr},
        {"setShowSizePaletteActive", "RegisterShowSizeFloatingPalette (ui/panels)", nullptr},

        // Filled by the command entries of the arrange, menu and text-and-dimension commands.

        {"rotateSelection", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"lockSelection", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"unlockSelection", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"groupSelectionWithUndo", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"ungroupSelectionWithUndo", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"canGroupSelection", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"canUngroupSelection", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"rotateSelectionToZero", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"rotateSelection90Left", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"rotateSelection90Right", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"hasCopiedObjectAttributes", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"copyObjectAttributes", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"applyObjectAttributes", "InstallArrangeCommandEntries (shell/ArrangeCommandEntries)", nullptr},
        {"distributeSelection", "InstallMenuCommandEntries (shell/MenuCommandEntries)", nullptr},
        {"textCommand", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"textMenuState", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"textQuery", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"toggleTextVisibility", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"isTextHidden", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"allLayersShowText", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"isTextShown", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"setDimensionModeType", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"setDimensionStartArrow", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
        {"setDimensionEndArrow", "InstallTextDimensionCommandEntries (shell/TextDimensionCommandEntries)", nullptr},
    };
    // clang-format on
    return rows;
}

} // namespace command_slots
