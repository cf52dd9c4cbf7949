#pragma once

#include <QString>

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

    using Factory = std::function<std::unique_ptr<DocumentToolsController>(QLPDocumentViewController*)>;
    // None: windows have no tools controller and skip its steps.
    static void setFactory(Factory factory);
    static const Factory& factory();
};

// The window's guide views as the document window uses them; the guides installs the factory.
class QLPGuideManager {
public:
    virtual ~QLPGuideManager();
    // Takes the frame and a new engine guide manager over it.
    virtual void setFrame(StdFrame* frame) = 0;
    virtual void rebuildGuideViews() = 0;
    virtual bool guidesShown() const = 0;
    virtual bool isShowGuides() const = 0;
    virtual void setShowGuides(bool show) = 0;
    virtual bool canAddGuide(bool vertical) const = 0;
    virtual void addGuideAtVisibleCentre(bool vertical) = 0;
    virtual void showAddGuideSheet() = 0;
    virtual void startObservingVisibleArea() = 0;
    virtual void stopObservingVisibleArea() = 0;

    using Factory = std::function<std::unique_ptr<QLPGuideManager>(
        QLDocumentScrollView* scrollView, StdFrame* frame, QLPDocumentViewController* delegate)>;
    static void setFactory(Factory factory);
    static const Factory& factory();
};

// The floating palettes' manager as the document window uses it.
class QLPPalettesManager {
public:
    virtual ~QLPPalettesManager();
    virtual bool palettesDisplay() const = 0;
    virtual void setGlobalContext(QLPDocumentGlobalContextDataSource* context) = 0;
    virtual QLPDocumentGlobalContextDataSource* globalContext() const = 0;
    virtual void updatePalettesVisibility() = 0;
    // Hides the palettes after the delay unless an update comes first.
    virtual void dismissPalettesWithDelay(double seconds) = 0;

    // None: no floating palettes.
    static QLPPalettesManager* shared();
    static QLPPalettesManager* setShared(QLPPalettesManager* manager);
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
    std::function<bool()> hasCopiedObjectAttributes;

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
