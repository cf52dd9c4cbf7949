/*
 * Registers the document window's commands by action name and decides whether the matching menu
 * and toolbar items are enabled, checked or retitled. The handlers look up the engine view, active
 * layer, tools controller or guide manager when they run, not when they are registered, so they
 * act on whatever is current then. Work outside those objects goes through optional hooks in the
 * shared DocumentCommandEntries, each tested before it is called. Commands and validation are tied
 * together only by the action strings and item tags, so a change to one side has to be repeated on
 * the other.
 */
#include "app/view/DocumentDialogs.h"
#include "app/view/DocumentFrame.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLTool.h"
#include "app/view/ViewBridges.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QCoreApplication>

namespace {

// None of these ids is 0, the value currentToolId returns when there is no tool, so comparing
// against them cannot match by accident.
constexpr int kDatumMarkerTool = -453;
constexpr int kRepeatedPasteTool = -452;
constexpr int kRotateTool = 50;
constexpr int kDistributeOnLineTool = 6;

// A sender without an item yields 0. The tag is cut to 16 bits, and validateMenuItem cuts it the
// same way, so a command and its check mark work with the same number.
int16_t Tag16(const ActionSender& sender)
{
    return sender.item() ? int16_t(sender.item()->tag()) : int16_t(0);
}

// Keeps 32 bits for text spacing, matching the cast used when changeTextSpacing: is validated.
int32_t Tag32(const ActionSender& sender)
{
    return sender.item() ? int32_t(sender.item()->tag()) : 0;
}

// The selected segment or item index of a control: its value, else its tag.
int16_t SelectedIndex(const ActionSender& sender)
{
    // A valid value wins even when it is 0. One that does not convert to a number also gives 0,
    // without falling back to the tag.
    if (sender.value().isValid())
        return int16_t(sender.value().toInt());
    return Tag16(sender);
}

// Reads the keys held at the moment the command runs, not those held when the menu was opened.
quint64 ModifierFlags()
{
    return AppKitServices::modifierKeys().currentModifierFlags();
}

DocumentCommandEntries& Entries()
{
    return DocumentCommandEntries::shared();
}

// One hook serves the whole set of text commands and tells them apart by name. When it is not set,
// the command does nothing.
void RunTextCommand(Layer* layer, const char* command, int argument)
{
    if (Entries().textCommand)
        Entries().textCommand(layer, QString::fromLatin1(command), argument);
}

// A text menu query: sets the state and answers whether the item is enabled.
bool TextMenuState(UserInterfaceItem& item, Layer* layer, const char* query, int argument)
{
    // Without the hook the item keeps its old state and is reported as disabled.
    bool enabled = false;
    if (Entries().textMenuState)
        item.setState(Entries().textMenuState(layer, QString::fromLatin1(query), argument, &enabled));
    return enabled;
}

bool TextQuery(Layer* layer, const char* query)
{
    return Entries().textQuery && Entries().textQuery(layer, QString::fromLatin1(query));
}

// Calls a yes-or-no hook and treats one that is not set as "no". Callers that negate the answer
// therefore get "yes" in that case.
template <typename F> bool Ask(const F& entry, auto... arguments)
{
    return entry && entry(arguments...);
}

void SetOn(UserInterfaceItem& item, bool on)
{
    item.setState(on ? ControlState::On : ControlState::Off);
}

} // namespace

void QLPDocumentViewController::forward(
    const char* selector, const std::function<void(QLCDocumentScreenView&)>& run)
{
    // The callable is copied into the handler, so it may be a temporary at the call site. The
    // engine view is looked up on each call, and without one the command is silently ignored.
    addAction(QString::fromLatin1(selector), [this, run](const ActionSender&) {
        if (QLCDocumentScreenView* engine = engineView())
            run(*engine);
    });
}

int QLPDocumentViewController::currentToolId() const
{
    QLTool* tool = m_documentView ? m_documentView->currentTool() : nullptr;
    return tool ? tool->toolId() : 0;
}

void QLPDocumentViewController::addCommands()
{
    const auto add = [this](const char* selector, ActionHandler handler) {
        addAction(QString::fromLatin1(selector), std::move(handler));
    };
    // Wraps a plain function that takes a layer. The layer is fetched when the command runs, so
    // switching layers needs no new registration.
    const auto onLayer = [this, add](const char* selector, void (*command)(Layer*)) {
        add(selector, [this, command](const ActionSender&) { command(activeLayer()); });
    };
    // This helper is copied into handlers that outlive addCommands. It captures only this, and
    // must not come to refer to a local variable here.
    const auto tools = [this](const std::function<void(DocumentToolsController&)>& run) {
        if (DocumentToolsController* controller = toolsController())
            run(*controller);
    };

    // Forwarded to the engine screen view.
    addAction(QStringLiteral("zoomIn:"), [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->zoomIn(s);
    });
    addAction(QStringLiteral("zoomOut:"), [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->zoomOut(s);
    });
    // Pasting goes to the drawing also while a panel beside it has the keyboard.
    addAction(QStringLiteral("paste:"), [this](const ActionSender& s) {
        // An alternate menu item makes paste: pass true, just as pasteUnscaled: does in every
        // case.
        if (QLCDocumentScreenView* e = engineView())
            e->paste(s, s.item() && s.item()->isAlternate());
    });
    addAction(QStringLiteral("pasteUnscaled:"), [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->paste(s, true);
    });
    addAction(QStringLiteral("restorePreviousZoom:"), [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->restorePreviousZoom(s);
    });
    addAction(QStringLiteral("onHomeView:"), [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->onHomeView(s);
    });
    forward("showHideGridLines:", [](QLCDocumentScreenView& e) { e.showHideGridLines(); });
    forward("showHidePageBreaks:", [](QLCDocumentScreenView& e) { e.showHidePageBreaks(); });
    forward("crossCursor:", [](QLCDocumentScreenView& e) { e.toggleCrossCursor(); });
    forward("toggleSnapToObjects:", [](QLCDocumentScreenView& e) { e.toggleSnapToObjects(); });
    forward("toggleSmartSnap:", [](QLCDocumentScreenView& e) { e.toggleSmartSnap(); });
    forward("toggleSnapToGuides:", [](QLCDocumentScreenView& e) { e.toggleSnapToGuides(); });
    // This and the next three commands share one action among several items, and the item's tag
    // carries the choice. validateMenuItem marks the item whose tag is in force.
    add("setGrid:", [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->setGrid(Tag16(s));
    });
    add("setAngleSnap:", [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->setAngleSnap(Tag16(s));
    });
    add("changeBorderPosition:", [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->changeBorderPosition(Tag16(s));
    });
    add("changeGridType:", [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->changeGridType(Tag16(s));
    });
    add("onShowHideGuideLines:", [this](const ActionSender& s) {
        if (QLCDocumentScreenView* e = engineView())
            e->showHideGuideLines(s);
        // The guide views are rebuilt after the engine has changed its setting, and also when
        // there is no engine view.
        rebuildGuides();
    });
    add("doCopyObjectAttributes:", [this](const ActionSender&) {
        if (Entries().copyObjectAttributes)
            Entries().copyObjectAttributes(activeLayer());
    });
    add("doApplyObjectAttributes:", [this](const ActionSender&) {
        if (Entries().applyObjectAttributes)
            Entries().applyObjectAttributes(activeLayer());
    });

    // Tools.
    add("changeTool:", [tools](const ActionSender& s) {
        // A sender without an item asks for tool 0.
        tools([&](DocumentToolsController& c) { c.changeTool(int(s.item() ? s.item()->tag() : 0)); });
    });
    // Choosing this again while the tool is current leaves that tool alone. onRotate: works the
    // same way, whereas pasteRepeatedly: changes the tool each time.
    add("onDatum:", [this, tools](const ActionSender&) {
        if (currentToolId() != kDatumMarkerTool)
            tools([](DocumentToolsController& c) { c.changeTool(kDatumMarkerTool); });
    });
    add("onRotate:", [this, tools](const ActionSender&) {
        if (currentToolId() != kRotateTool)
            tools([](DocumentToolsController& c) { c.changeTool(kRotateTool); });
    });
    add("pasteRepeatedly:", [tools](const ActionSender&) {
        tools([](DocumentToolsController& c) { c.changeTool(kRepeatedPasteTool); });
    });
    // Cancelling puts the default tool in place of whichever tool is running.
    add("cancelOperation:",
        [tools](const ActionSender&) { tools([](DocumentToolsController& c) { c.setupDefaultTool(); }); });
    add("insertText:", [tools](const ActionSender& s) {
        const QString text = s.value().toString();
        // One character of the basic plane picks a tool.
        if (text.size() != 1 || text.at(0).isSurrogate())
            return;
        // Lower case makes "R" and "r" pick the same tool. Longer text, such as a pasted word or
        // an input method's result, has already been turned away by the length test.
        const uint16_t key = text.toLower().at(0).unicode();
        tools([key](DocumentToolsController& c) { c.changeToolForKeyCode(key); });
    });
    add("distributeOnLine:", [this, tools](const ActionSender&) {
        // The count is tested here as well as in validateMenuItem, because validateToolbarItem has
        // no rule for this action and leaves it enabled.
        if (CountSelectedShapes(activeLayer(), true) > 1)
            tools([](DocumentToolsController& c) { c.changeTool(kDistributeOnLineTool); });
        else
            AppKitServices::alerts().runModal(tr("Operation requires a minimum of two objects."));
    });
    // Tags 1006 and 1007 spread by centres, 1008 and 1009 by datum points; the even ones
    // horizontally.
    add("distribute_pal:", [this](const ActionSender& s) {
        // Other tags, including the 0 used when there is no item, are ignored without a message.
        // Tag 1007, for example, passes false and false, so it spreads vertically by centres,
        // while 1008 passes true and true.
        const int tag = s.item() ? int(s.item()->tag()) : 0;
        if (tag < 1006 || tag > 1009)
            return;
        // A result of 0 and a missing hook both count as not spread and lead to the alert.
        const bool spread = Entries().distributeSelection
            && Entries().distributeSelection(activeLayer(), tag % 2 == 0, tag >= 1008) != 0;
        if (!spread)
            AppKitServices::alerts().runModal(tr("Operation requires a minimum of two objects."));
    });

    // Arrange.
    onLayer("bringToFront:", BringSelectionToFront);
    onLayer("sendToBack:", SendSelectionToBack);
    onLayer("moveForwardOne:", MoveSelectionForwardOne);
    onLayer("moveBackOne:", MoveSelectionBackOne);
    onLayer("flip_Vertical:", FlipSelectionVertical);
    onLayer("flip_Horizontal:", FlipSelectionHorizontal);
    add("lock:", [this](const ActionSender&) {
        if (Entries().lockSelection)
            Entries().lockSelection(activeLayer());
    });
    add("unlock:", [this](const ActionSender&) {
        if (Entries().unlockSelection)
            Entries().unlockSelection(activeLayer());
    });
    add("ungroup:", [this](const ActionSender&) {
        if (Entries().ungroupSelectionWithUndo)
            Entries().ungroupSelectionWithUndo(activeLayer());
    });
    add("group:", [this](const ActionSender&) {
        // Holding Shift while grouping passes option 1 instead of 0.
        const int option = (ModifierFlags() & ModifierFlag::Shift) ? 1 : 0;
        bool incompatible = false;
        const bool grouped = Entries().groupSelectionWithUndo
            && Entries().groupSelectionWithUndo(activeLayer(), option, &incompatible);
        if (grouped)
            return;
        // A failed grouping has two outcomes. The alert appears only when the hook reports the
        // selection as incompatible; any other failure, including a missing hook, just beeps.
        if (incompatible)
            AppKitServices::alerts().runModal(tr("Selection incompatible with request."));
        else
            AppKitServices::beeper().beep();
    });
    add("doRotate2Zero:", [this](const ActionSender&) {
        if (Entries().rotateSelectionToZero)
            Entries().rotateSelectionToZero(activeLayer());
    });
    add("doRotate90Left:", [this](const ActionSender&) {
        // Option held down passes 1 instead of 0, here and in the turn to the right.
        if (Entries().rotateSelection90Left)
            Entries().rotateSelection90Left(
                activeLayer(), (ModifierFlags() & ModifierFlag::Option) ? 1 : 0);
    });
    add("doRotate90Right:", [this](const ActionSender&) {
        if (Entries().rotateSelection90Right)
            Entries().rotateSelection90Right(
                activeLayer(), (ModifierFlags() & ModifierFlag::Option) ? 1 : 0);
    });

    // Text.
    struct TextRow {
        const char* selector;
        const char* command;
        int argument;
    };
    // Each row becomes one command. The handlers copy the row, and its pointers refer to string
    // literals, so they stay valid for the life of the program. The alignment arguments must agree
    // with those in validateMenuItem: left is 0, centre 1 and right -1, while top, middle and
    // bottom are 0, 1 and 2.
    static const TextRow textRows[] = {
        {"alignTextLeft:", "ApplyTextHorizontalAlignment", 0},
        {"alignTextCenter:", "ApplyTextHorizontalAlignment", 1},
        {"alignTextRight:", "ApplyTextHorizontalAlignment", -1},
        {"alignTop:", "ApplyTextVerticalAlignment", 0},
        {"alignMiddle:", "ApplyTextVerticalAlignment", 1},
        {"alignBottom:", "ApplyTextVerticalAlignment", 2},
        {"underline:", "ToggleUnderline", 0},
        {"uppercaseText:", "ApplyTextCase", 2},
        {"lowercaseText:", "ApplyTextCase", 3},
        {"capitalizeText:", "ApplyTextCase", 4},
        {"flipText:", "ToggleFlipText", 0},
        {"changeAttributes:", "ApplyFontAttributesChange", 0},
        {"selectAllText:", "SelectAllText", 0},
        {"createTextOutlines:", "CreateTextOutlines", 0},
    };
    for (const TextRow& row : textRows) {
        add(row.selector, [this, row](const ActionSender&) {
            RunTextCommand(activeLayer(), row.command, row.argument);
        });
    }
    add("changeTextSpacing:", [this](const ActionSender& s) {
        RunTextCommand(activeLayer(), "ApplyTextSpacing", Tag32(s));
    });
    add("changeFont:", [this](const ActionSender&) {
        if (Entries().applyFontManagerChange)
            Entries().applyFontManagerChange(activeLayer());
    });
    // The current tool is finished before text is hidden or shown, so it is not left at work on
    // text whose visibility changes. The flag limits the change to the active layer.
    const auto toggleText = [this](bool activeOnly) {
        if (QLTool* tool = m_documentView ? m_documentView->currentTool() : nullptr)
            tool->finish();
        if (Entries().toggleTextVisibility)
            Entries().toggleTextVisibility(engineDocument(), activeOnly);
    };
    add("toggleText:", [toggleText](const ActionSender&) { toggleText(false); });
    add("toggleTextOnActiveLayer:", [toggleText](const ActionSender&) { toggleText(true); });
    add("toggleHighlightClippedText:", [this](const ActionSender&) {
        if (Entries().toggleHideClippedTextBounds)
            Entries().toggleHideClippedTextBounds(engineDocument());
    });
    add("checkSpelling:", [this](const ActionSender&) {
        if (Entries().findNextMisspelledText)
            Entries().findNextMisspelledText(engineDocument());
    });

    // Dimensions.
    add("dimensionModeType:", [this](const ActionSender& s) {
        if (Entries().setDimensionModeType)
            Entries().setDimensionModeType(activeLayer(), SelectedIndex(s));
    });
    add("dimensionStartArrow:", [this](const ActionSender& s) {
        if (Entries().setDimensionStartArrow)
            Entries().setDimensionStartArrow(activeLayer(), SelectedIndex(s));
    });
    add("dimensionEndArrow:", [this](const ActionSender& s) {
        if (Entries().setDimensionEndArrow)
            Entries().setDimensionEndArrow(activeLayer(), SelectedIndex(s));
    });

    // Palettes, printing and guides.
    add("showSize:", [](const ActionSender&) {
        // Sets the opposite of the state just read. If the state cannot be asked for, it counts as
        // inactive and the palette is switched on.
        if (Entries().setShowSizePaletteActive)
            Entries().setShowSizePaletteActive(!Ask(Entries().isShowSizePaletteActive));
    });
    add("onIncludeBackGroundWhenPrinting:", [this](const ActionSender&) {
        if (Entries().togglePrintBackgroundWithUndo)
            Entries().togglePrintBackgroundWithUndo(engineDocument());
    });
    for (const char* name : {"onExportPDF:", "onExportImage:"}) {
        // Index 8 is the first letter after "onExport", so it is 'P' for PDF and 'I' for Image. A
        // name added to this list goes to the image hook unless it has a 'P' there.
        const bool pdf = name[8] == 'P';
        add(name, [this, pdf](const ActionSender&) {
            const auto& entry = pdf ? Entries().exportPDF : Entries().exportImage;
            // Tested before the tool is finished, so a command that cannot export leaves the
            // running tool untouched.
            if (!entry || !document())
                return;
            // Finishing the tool first settles its pending work before the document is handed to
            // the exporter.
            if (DocumentToolsController* tools = toolsController())
                tools->finishCurrentTool();
            entry(document());
        });
    }
    add("onToogleShowGuides:", [this](const ActionSender&) {
        QLPGuideManager* guides = guideManager();
        if (!guides)
            return;
        // The old state is kept because it is needed after the flag has changed. If guides were
        // shown, the flag becomes false, the views are rebuilt and observing stops; otherwise
        // observing starts once the views have been rebuilt.
        const bool shown = guides->isShowGuides();
        guides->setShowGuides(!shown);
        guides->rebuildGuideViews();
        if (shown)
            guides->stopObservingVisibleArea();
        else
            guides->startObservingVisibleArea();
    });
    add("onAddVerticalGuide:", [this](const ActionSender&) {
        // True asks for a vertical guide and false for a horizontal one; canAddGuide uses the same
        // meaning during validation.
        if (QLPGuideManager* guides = guideManager())
            guides->addGuideAtVisibleCentre(true);
    });
    add("onAddHorizontalGuide:", [this](const ActionSender&) {
        if (QLPGuideManager* guides = guideManager())
            guides->addGuideAtVisibleCentre(false);
    });
    add("onAddGuidebyPosition:", [this](const ActionSender&) {
        if (QLPGuideManager* guides = guideManager())
            guides->showAddGuideSheet();
    });
}

// Panel items are offered to validatePanelItem first, and its answer is final when it gives one.
// Otherwise the action is compared with the names below, and the first match decides. The return
// value tells whether the item is enabled; check marks and titles are written to the item on the
// way.
std::optional<bool> QLPDocumentViewController::validateMenuItem(UserInterfaceItem& item)
{
    if (std::optional<bool> panel = validatePanelItem(item))
        return panel;
    const QString action = item.action();
    const auto is = [&action](const char* name) { return action == QLatin1String(name); };
    QLDocumentScreenView* view = m_documentView.data();
    QLCDocumentScreenView* engine = engineView();
    Layer* layer = activeLayer();
    CDocument* document = engineDocument();
    const int16_t tag = int16_t(item.tag());

    if (is("showHideCursorPosition:")) {
        auto* documentFrame = engine ? dynamic_cast<DocumentFrame*>(engine->frame()) : nullptr;
        SetOn(item, documentFrame && documentFrame->GetShowCursorPosition());
        return true;
    }
    // The comma expression sets the check mark and then returns true, so toggles written this way
    // stay enabled even when their state is unknown and shown as off.
    if (is("showHideGridLines:"))
        return SetOn(item, view && engine && view->gridLinesVisible()), true;
    if (is("showHidePageBreaks:"))
        return SetOn(item, view && engine && view->pageBreaksVisible()), true;
    if (is("onRulers:"))
        return SetOn(item, m_scrollView && m_scrollView->rulersVisible()), true;
    // Both ruler style items read the same flag in opposite senses, so at most one is checked.
    // Without an engine view neither is.
    if (is("onScaleRulers:"))
        return SetOn(item, engine && !view->isStandardRulers()), true;
    if (is("onStandardRulers:"))
        return SetOn(item, engine && view->isStandardRulers()), true;
    if (is("onToogleShowGuides:")) {
        QLPGuideManager* guides = guideManager();
        return SetOn(item, guides && guides->guidesShown()), true;
    }
    if (is("onAddVerticalGuide:") || is("onAddHorizontalGuide:")) {
        QLPGuideManager* guides = guideManager();
        return guides && guides->canAddGuide(is("onAddVerticalGuide:"));
    }
    if (is("showSize:"))
        return SetOn(item, Ask(Entries().isShowSizePaletteActive)), true;
    if (is("onDatum:")) {
        // The title depends on the current tool, so it is set again on each validation, even when
        // the item turns out to be disabled.
        item.setTitle(currentToolId() == kDatumMarkerTool ? tr("Center Datum") : tr("Edit Datum"));
        return engine && view->isEditDatumAvailable();
    }
    // The text state queries both mark and enable the item. The last argument names the variant
    // asked about and matches the one its command applies.
    if (is("alignTextLeft:"))
        return TextMenuState(item, layer, "GetTextAlignmentMenuState", 0);
    if (is("alignTextCenter:"))
        return TextMenuState(item, layer, "GetTextAlignmentMenuState", 1);
    if (is("alignTextRight:"))
        return TextMenuState(item, layer, "GetTextAlignmentMenuState", -1);
    if (is("underline:"))
        return TextMenuState(item, layer, "GetUnderlineMenuState", 0);
    if (is("alignTop:"))
        return TextMenuState(item, layer, "GetVerticalAlignmentMenuState", 0);
    if (is("alignMiddle:"))
        return TextMenuState(item, layer, "GetVerticalAlignmentMenuState", 1);
    if (is("alignBottom:"))
        return TextMenuState(item, layer, "GetVerticalAlignmentMenuState", 2);
    // Changing case has no lasting state to mark, so only the presence of text in the selection is
    // asked for.
    if (is("uppercaseText:") || is("lowercaseText:") || is("capitalizeText:"))
        return TextQuery(layer, "SelectionHasText");
    if (is("changeTextSpacing:"))
        return TextMenuState(item, layer, "GetTextSpacingMenuState", int32_t(item.tag()));
    if (is("flipText:"))
        return TextMenuState(item, layer, "GetFlipTextMenuState", 0);
    if (is("toggleText:"))
        return SetOn(item, Ask(Entries().isTextHidden, document, false)), true;
    if (is("toggleTextOnActiveLayer:"))
        return SetOn(item, Ask(Entries().isTextHidden, document, true)), true;
    // The mark and the enabled state come from separate questions. Because the second is negated,
    // the item stays enabled when that hook is not set.
    if (is("toggleHighlightClippedText:")) {
        SetOn(item, Ask(Entries().isTextShown, document));
        return !Ask(Entries().allLayersShowText, document);
    }
    if (is("selectAllText:"))
        return TextQuery(layer, "HasTextShapes");
    if (is("createTextOutlines:"))
        return TextQuery(layer, "CanCreateTextOutlines");
    if (is("bringToFront:") || is("sendToBack:") || is("moveForwardOne:") || is("moveBackOne:")
        || is("lock:"))
        return SelectionHasUnlockedShape(layer);
    if (is("group:"))
        return Ask(Entries().canGroupSelection, layer);
    if (is("ungroup:"))
        return Ask(Entries().canUngroupSelection, layer);
    if (is("unlock:"))
        return HasLockedSelectedShape(layer);
    // The rotation sheet needs its dialog.
    if (is("doRotateOptions:"))
        return engine && view->isRotateFlipAvailable()
            && ControllerRegistry::shared().contains(QLRotationDialog::kIdentifier);
    // These act without the rotation dialog, so the registry is not consulted as it is for
    // doRotateOptions:.
    if (is("doRotate2Zero:") || is("doRotate90Left:") || is("doRotate90Right:")
        || is("flip_Vertical:") || is("flip_Horizontal:") || is("onRotate:"))
        return engine && view->isRotateFlipAvailable();
    // The object info window, once registered, edits what is selected.
    if (is("onEditObjectInfo:"))
        return ControllerRegistry::shared().contains(QLFrameDialog::kEditObjectInfoIdentifier)
            && CountSelectedShapes(layer, true) != 0;
    // Copying needs exactly one source shape, whereas applying accepts one or more targets but
    // needs attributes copied beforehand.
    if (is("doCopyObjectAttributes:"))
        return CountSelectedShapes(layer, true) == 1;
    if (is("doApplyObjectAttributes:"))
        return Ask(Entries().hasCopiedObjectAttributes) && CountSelectedShapes(layer, true) != 0;
    if (is("crossCursor:"))
        return SetOn(item, engine && view->isCrossCursorActive()), true;
    // Several items share this action, and the tag says which choice this one stands for. The grid
    // type, angle snap and grid items work alike.
    if (is("changeBorderPosition:"))
        return SetOn(item, engine && view->isBorderPositionActive(tag)), true;
    if (is("changeGridType:"))
        return SetOn(item, engine && view->isGridTypeActive(tag)), true;
    if (is("setAngleSnap:"))
        return SetOn(item, engine && view->isAngleSnapActive(tag)), true;
    if (is("setGrid:"))
        return SetOn(item, engine && view->isGridSnapActive(tag)), true;
    if (is("toggleSnapToObjects:"))
        return SetOn(item, engine && view->isSnapToObjectsActive()), true;
    if (is("toggleSmartSnap:"))
        return SetOn(item, engine && view->isSmartSnapActive()), true;
    if (is("toggleSnapToGuides:"))
        return SetOn(item, engine && view->isSnapToGuidesActive()), true;
    if (is("move:"))
        return engine && view->isMoveAvailable();
    if (is("expandContract:"))
        return engine && view->isExpandContractAvailable();
    if (is("onIncludeBackGroundWhenPrinting:")) {
        // Starts from the item's present state, so the mark is unchanged if the hook is missing or
        // does not write to it.
        int state = item.state();
        const bool enabled = Ask(Entries().updatePrintBackgroundMenuItem, document, &state);
        item.setState(state);
        return enabled;
    }
    // Needs two or more selected shapes with none of them locked. The command itself repeats only
    // the count.
    if (is("distributeOnLine:"))
        return !HasLockedSelectedShape(layer) && CountSelectedShapes(layer, true) > 1;
    // Pasting, repeated or not, needs something to paste.
    if (is("paste:") || is("pasteUnscaled:") || is("pasteRepeatedly:"))
        return engine && engine->canPasteFromPasteboard();
    // An action without a rule above is enabled, so a new command that depends on a condition
    // needs its own entry here.
    return true;
}

// Toolbar items use a shorter set of rules and only have their enabled state decided; no check
// mark or title is written. An action not listed is enabled.
std::optional<bool> QLPDocumentViewController::validateToolbarItem(UserInterfaceItem& item)
{
    // With no document, no rule is applied and the item stays enabled.
    if (!document())
        return true;
    const QString action = item.action();
    const auto is = [&action](const char* name) { return action == QLatin1String(name); };
    QLDocumentScreenView* view = m_documentView.data();
    const bool engine = engineView() != nullptr;
    Layer* layer = activeLayer();
    if (is("expandContract:"))
        return engine && view->isExpandContractAvailable();
    if (is("move:"))
        return engine && view->isMoveAvailable();
    if (is("selectAllText:"))
        return TextQuery(layer, "HasTextShapes");
    if (is("doRotate90Left:") || is("doRotate90Right:") || is("flip_Vertical:")
        || is("flip_Horizontal:"))
        return engine && view->isRotateFlipAvailable();
    if (is("bringToFront:") || is("sendToBack:") || is("moveForwardOne:") || is("moveBackOne:"))
        return SelectionHasUnlockedShape(layer);
    // Stricter than the menu rule: it first requires a layer with a selection.
    if (is("lock:"))
        return layer && layer->HasSelection() && SelectionHasUnlockedShape(layer);
    if (is("unlock:"))
        return HasLockedSelectedShape(layer);
    if (is("group:"))
        return Ask(Entries().canGroupSelection, layer);
    if (is("ungroup:"))
        return Ask(Entries().canUngroupSelection, layer);
    if (is("showHideLeftPalettes:") || is("showHideRightPalettes:")) {
        DocumentPalettesManager* palettes = DocumentPalettesManager::shared();
        // Disabled only when there is a palettes manager and its palettesDisplay() answers true.
        // Without a manager the item is enabled.
        return !(palettes && palettes->palettesDisplay());
    }
    return true;
}
