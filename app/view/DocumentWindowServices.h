#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class CDocument;
class Layer;
class QLDocument;
class QLDocumentScreenView;
class QLDocumentScrollView;
class QLPDocumentGlobalContextDataSource;
class QLPDocumentViewController;
class StdFrame;
struct RotSettings;
class ToolEvent;
class UserInterfaceItem;

// The window's tools controller as the document window uses it; the tool framework installs
// the factory that makes it.
class DocumentToolsController {
public:
    virtual ~DocumentToolsController();
    // A change of view sets up the default tool.
    virtual void setToolsView(QLDocumentScreenView* view) = 0;
    virtual void setupDefaultTool() = 0;
    virtual void recreateCurrentTool() = 0;
    virtual void finishCurrentTool() = 0;
    virtual void changeTool(int toolId) = 0;
    virtual void changeToolForKeyCode(uint16_t keyCode) = 0;
    // Runs the ruler-origin dragging tool for a drag from the rulers' corner; true when the
    // origin moved. Without that tool nothing happens.
    virtual bool runOriginDraggingTool(const ToolEvent&) { return false; }
    // A tool change with parameters (the rotate tool about a point).
    virtual void changeToolWithParameters(int toolId, const QVariantMap& parameters)
    {
        (void)parameters;
        changeTool(toolId);
    }

    using Factory = std::function<std::unique_ptr<DocumentToolsController>(QLPDocumentViewController*)>;
    // None: windows have no tools controller and skip its steps.
    static void setFactory(Factory factory);
    static const Factory& factory();
};

// The floating palettes' manager as the document window uses it (the palettes layer makes
// the one behind shared()).
class DocumentPalettesManager {
public:
    virtual ~DocumentPalettesManager();
    virtual bool palettesDisplay() const = 0;
    // Stores the flag, shows or closes the palettes and posts
    // "PalettesDisplayDidChangeNotification" with the manager as object.
    virtual void setPalettesDisplay(bool display) = 0;
    virtual void setGlobalContext(QLPDocumentGlobalContextDataSource* context) = 0;
    virtual QLPDocumentGlobalContextDataSource* globalContext() const = 0;
    virtual void updatePalettesVisibility() = 0;
    // Hides the palettes after the delay unless an update comes first.
    virtual void dismissPalettesWithDelay(double seconds) = 0;
    virtual QStringList visiblePaletteIdentifiers() const = 0;
    virtual void showPalettes() = 0;
    virtual void showPalettes(const QStringList& identifiers) = 0;
    virtual void hideAllPalettes() = 0;
    // Closes the palette of that identifier when one is open; answers whether one was.
    virtual bool closePaletteWithIdentifier(const QString& identifier) = 0;
    virtual void updateClosedPalettes(const QString& identifier, bool isOpen) = 0;
    // Side 0 (left) or 2 (right).
    virtual QStringList paletteIdentifiers(int side) const = 0;
    virtual bool validateMenuItem(UserInterfaceItem& item) = 0;

    // None: no floating palettes.
    static DocumentPalettesManager* shared();
    static DocumentPalettesManager* setShared(DocumentPalettesManager* manager);
};

// The engine's command entries that the window's commands call and that belong to the
// shape-editing, text, dimension, palette and print layers; an entry left empty does nothing
// (a query answers no), so the commands work as those layers arrive.
struct DocumentCommandEntries {
    // Arrange (Lock, Unlock, Group, Ungroup, Rotate).
    std::function<void(Layer*)> lockSelection;
    std::function<void(Layer*)> unlockSelection;
    // Answers whether a group was made; sets *incompatible when grouping refused the selection.
    std::function<bool(Layer*, int option, bool* incompatible)> groupSelectionWithUndo;
    std::function<void(Layer*)> ungroupSelectionWithUndo;
    std::function<bool(Layer*)> canGroupSelection;
    std::function<bool(Layer*)> canUngroupSelection;
    std::function<bool(Layer*)> rotateSelectionToZero;
    std::function<void(Layer*, int aboutIndex)> rotateSelection90Left;
    std::function<void(Layer*, int aboutIndex)> rotateSelection90Right;
    // The rotation dialog's answer about the centre or the datum.
    std::function<void(Layer*, const RotSettings&)> rotateSelection;
    std::function<bool()> hasCopiedObjectAttributes;
    // Copies the first selected shape's attributes; pastes them onto the unlocked selection.
    std::function<void(Layer*)> copyObjectAttributes;
    std::function<void(Layer*)> applyObjectAttributes;
    // Spreads the selection evenly along its own extent; answers 0 when there was nothing to do.
    std::function<int(Layer*, bool horizontal, bool byDatum)> distributeSelection;

    // Text: a command with an integer argument, and a menu query that answers the state and
    // sets *enabled.
    std::function<void(Layer*, const QString& command, int argument)> textCommand;
    std::function<int(Layer*, const QString& query, int argument, bool* enabled)> textMenuState;
    std::function<bool(Layer*, const QString& query)> textQuery;
    std::function<void(CDocument*, bool activeLayerOnly)> toggleTextVisibility;
    std::function<bool(CDocument*, bool activeLayerOnly)> isTextHidden;
    std::function<void(CDocument*)> toggleHideClippedTextBounds;
    std::function<bool(CDocument*)> allLayersShowText;
    std::function<bool(CDocument*)> isTextShown;
    std::function<void(CDocument*)> findNextMisspelledText;
    // Runs the font panel's change with the font manager's size limit raised.
    std::function<void(Layer*)> applyFontManagerChange;

    // Dimensions.
    std::function<void(Layer*, int16_t)> setDimensionModeType;
    std::function<void(Layer*, int16_t)> setDimensionStartArrow;
    std::function<void(Layer*, int16_t)> setDimensionEndArrow;

    // The show-size palette and the print background.
    std::function<bool()> isShowSizePaletteActive;
    std::function<void(bool)> setShowSizePaletteActive;
    std::function<void(CDocument*)> togglePrintBackgroundWithUndo;
    // Answers enabled and sets the item's state through *state.
    std::function<bool(CDocument*, int* state)> updatePrintBackgroundMenuItem;
    // PDF and image export of the window's document, after the current tool has finished.
    std::function<void(QLDocument*)> exportPDF;
    std::function<void(QLDocument*)> exportImage;

    static DocumentCommandEntries& shared();
};
