/*
 * Shows a document's colours, gradients and patterns as swatches and turns clicks and menus into
 * changes of them. Commands leave the grid alone: they call m_colorManager, whose callbacks end in
 * added, removed or changed, which rebuild the section and select again. m_selected, a section and
 * an item, is what the commands work on. Colours are edited live through the shared colour panel
 * while m_colorEditingActive is set; gradients and patterns run modal editors that report back
 * here. m_attrManager gives a swatch to the fill, parallel fill or stroke.
 */
#include "ui/panels/attributes/QLPPanelSwatchesViewController.h"

#include "app/view/QLDocument.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLDocumentScreenView.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/panels/QLPPanel.h"
#include "ui/panels/attributes/QLPColorPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSwatchSize = 26;
constexpr int kPerRow = 7;

// Decoded as UTF-8, since some titles hold characters outside ASCII, such as the ellipsis in
// Edit….
QString Localized(const char* text)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(text));
}

} // namespace

QColorDialog& QLPPanelSwatchesViewController::sharedColorPanel()
{
    return SharedColorPanel();
}

QLPPanelSwatchesViewController::QLPPanelSwatchesViewController(QObject* parent)
    : ViewController(parent)
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("swatchesPanel"));
    root->setWindowTitle(Localized("Swatches"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("swatchesScrollView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* collection = new QWidget();
    collection->setObjectName(QStringLiteral("collectionView"));
    auto* sections = new QVBoxLayout(collection);
    sections->setContentsMargins(0, 0, 0, 0);
    // The order has to match the section numbers, which also index m_grids and m_items.
    const char* titles[] = {"Colors", "Gradient", "Patterns"};
    for (int s = 0; s < 3; ++s) {
        auto* header = new QLPSwatchesHeaderView(collection);
        header->setObjectName(QStringLiteral("header%1").arg(s));
        header->label()->setText(Localized(titles[s]));
        header->setFixedHeight(kHeaderHeight);
        sections->addWidget(header);
        auto* grid = new QWidget(collection);
        grid->setObjectName(QStringLiteral("section%1").arg(s));
        m_grids[s] = new QGridLayout(grid);
        m_grids[s]->setContentsMargins(4, 0, 4, 4);
        m_grids[s]->setSpacing(4);
        m_grids[s]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        sections->addWidget(grid);
    }
    sections->addStretch(1);
    scroll->setWidget(collection);
    layout->addWidget(scroll, 1);
    m_collection = collection;
    // A click only selects a swatch: where it is applied from.
    const QString applyHint = Localized("Click a swatch to select it, then right-click it or open "
                                        "Options: Apply to Fill, Apply to Parallel Fill or Apply "
                                        "to Stroke gives it to the selection.");
    collection->setToolTip(applyHint);

    auto* buttons = new QHBoxLayout();
    m_add = new QToolButton(root);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setText(QStringLiteral("+"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto* addMenu = new QMenu(m_add);
    addMenu->setObjectName(QStringLiteral("addMenu"));
    addMenu->addAction(Localized("New Color"), this, [this] { newColorAction(); });
    addMenu->addAction(Localized("New Gradient"), this, [this] { newGradientAction(); });
    addMenu->addAction(Localized("New Pattern"), this, [this] { newPatternAction(); });
    m_add->setMenu(addMenu);
    buttons->addWidget(m_add);
    m_remove = new QToolButton(root);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    m_remove->setText(QStringLiteral("-"));
    connect(m_remove, &QToolButton::clicked, this, [this] { removeAction(); });
    buttons->addWidget(m_remove);
    m_edit = new QToolButton(root);
    m_edit->setObjectName(QStringLiteral("editButton"));
    m_edit->setText(Localized("Options"));
    m_edit->setPopupMode(QToolButton::InstantPopup);
    auto* editMenu = new QMenu(m_edit);
    editMenu->setObjectName(QStringLiteral("optionsMenu"));
    // The positions count: updateButtons takes 0 as edit, 1 as duplicate and 2 as remove, and
    // optionsMenuWillPopUp treats everything after these three and the separator as apply items.
    m_fixedEditItems << editMenu->addAction(Localized("Edit…"), this, [this] { editAction(); });
    m_fixedEditItems << editMenu->addAction(Localized("Duplicate"), this, [this] { duplicateAction(); });
    m_fixedEditItems << editMenu->addAction(Localized("Remove"), this, [this] { removeAction(); });
    m_fixedEditItems << editMenu->addSeparator();
    // What can be applied may differ from one opening to the next, so the apply items are made
    // anew each time.
    connect(editMenu, &QMenu::aboutToShow, this, [this] { optionsMenuWillPopUp(); });
    m_edit->setMenu(editMenu);
    m_edit->setToolTip(applyHint);
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setView(root);
    // Needs the remove button and the fixed menu items, so it comes after both.
    updateButtons();

    // A click on a swatch puts the keyboard on the grid; when it moves elsewhere in the
    // window, the grid lets its selection and the colour panel go.
    m_collection->setFocusPolicy(Qt::ClickFocus);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
    // One panel edits with the colour panel at a time.
    AppKitServices::notificationCenter().addObserver(this,
        QLNotifications::swatchesColorWillBeginEditingNotificationName(), nullptr,
        [this](const PlatformNotification& n) {
            // The panel that posted the notification is about to edit and is left alone; the
            // others let the colour panel go.
            if (n.object != this)
                setColorEditingActive(false);
        });
}

// The notification centre and the colour panel are shared, so both links to this object are cut
// here.
QLPPanelSwatchesViewController::~QLPPanelSwatchesViewController()
{
    AppKitServices::notificationCenter().removeObserver(this);
    setColorEditingActive(false);
    if (m_observer)
        m_observer->unsubscribe();
}

// Both managers are bound to one document, so a new context replaces them and null drops them.
// Without a manager the sections count as empty, and reloadData clears the grid.
void QLPPanelSwatchesViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* context)
{
    m_context = context;
    CDocument* doc = context ? EngineDocumentOf(context) : nullptr;
    if (context) {
        m_colorManager = std::make_unique<QLPColorManager>(doc);
        m_colorManager->setDelegate(this);
        // The delegate is set first, so that a notification arriving after this finds a receiver.
        m_colorManager->subscribeToNotifications();
        m_attrManager = std::make_unique<QLColorAttributeUtils>(doc);
    } else {
        m_colorManager.reset();
        m_attrManager.reset();
    }
    // The old path means nothing in another document, and reloadData would mark whatever item it
    // now points to.
    m_selected.reset();
    reloadData();
    updateButtons();
}

// True when the view sits in a QLPPanel window. Text editing then ends colour editing, and the
// keyboard focus is not handed back to the drawing.
bool QLPPanelSwatchesViewController::inPalette() const
{
    return view() && qobject_cast<QLPPanel*>(view()->window());
}

void QLPPanelSwatchesViewController::viewWillAppear()
{
    updateButtons();
    if (inPalette()) {
        // Made once and used again: disappearing only unsubscribes it.
        if (!m_observer)
            m_observer = std::make_unique<QLPObjCNotificationObserver>(this);
        m_observer->subscribeToNotification(
            QLNotifications::shapeWillEnterTextEditingModeNotificationName(), nullptr);
    }
}

void QLPPanelSwatchesViewController::viewWillDisappear()
{
    if (inPalette()) {
        setColorEditingActive(false);
        if (m_observer)
            m_observer->unsubscribe();
    }
}

// Keeps the flag and the signal link in step. Calling it again with the same value is harmless: a
// second true adds no second connection, which would apply each colour twice.
void QLPPanelSwatchesViewController::setColorEditingActive(bool active)
{
    m_colorEditingActive = active;
    if (active && !m_colorPanelLink)
        m_colorPanelLink = connect(&SharedColorPanel(), &QColorDialog::currentColorChanged, this,
            [this](const QColor& c) { changeColor(c); });
    else if (!active && m_colorPanelLink)
        disconnect(std::exchange(m_colorPanelLink, {}));
}

void QLPPanelSwatchesViewController::focusChanged(QWidget* old, QWidget* now)
{
    // Focus that goes to another window, such as the colour panel, or out of the application is
    // ignored. Otherwise opening the colour panel would drop the very swatch it is to edit.
    if (!m_collection || !old || !now || now->window() != m_collection->window())
        return;
    const bool wasHere = old == m_collection || m_collection->isAncestorOf(old);
    const bool isHere = now == m_collection || m_collection->isAncestorOf(now);
    // Clearing the selection also ends colour editing.
    if (wasHere && !isHere)
        selectItem(std::nullopt);
}

void QLPPanelSwatchesViewController::processNotification(
    const QString& name, void*, const QVariantMap*)
{
    // Text editing takes the colour panel over.
    if (name == QLNotifications::shapeWillEnterTextEditingModeNotificationName())
        setColorEditingActive(false);
}

int QLPPanelSwatchesViewController::numberOfItemsInSection(int section) const
{
    // No document, no items: this is how a reload empties the grid.
    if (!m_colorManager)
        return 0;
    switch (section) {
    case kColors:
        return int(m_colorManager->numberOfColors());
    case kGradients:
        return int(m_colorManager->numberOfGradients());
    case kPatterns:
        return int(m_colorManager->numberOfPixelPatterns());
    }
    return 0;
}

// Null for a path outside the present items, which selectItem uses to refuse one.
QLPSwatchesItem* QLPPanelSwatchesViewController::itemAt(const IndexPath& path) const
{
    if (path.section < 0 || path.section > 2 || path.item < 0
        || path.item >= m_items[path.section].size())
        return nullptr;
    return m_items[path.section][path.item];
}

// Deletes and remakes all items of the section. Model changes come through here, so an item
// pointer must not be kept across a call that changes the model.
void QLPPanelSwatchesViewController::reloadSection(int section)
{
    // An item already destroyed elsewhere reads as null, and deleting null does nothing.
    for (const QPointer<QLPSwatchesItem>& item : m_items[section])
        delete item.data();
    m_items[section].clear();
    const int count = numberOfItemsInSection(section);
    // The layout was created on the section's widget, which becomes the parent of the new items.
    QWidget* grid = m_grids[section]->parentWidget();
    for (int i = 0; i < count; ++i) {
        QLPSwatchesItem* item = nullptr;
        if (section == kColors) {
            auto* c = new QLPColorViewItem(grid);
            c->setColor(m_colorManager->colorAtIndex(i));
            c->setProvideToolTip(true);
            item = c;
        } else if (section == kGradients) {
            auto* g = new QLPGradientViewItem(grid);
            g->gradientPreview()->setGradient(m_colorManager->gradientAtIndex(i));
            item = g;
        } else {
            auto* p = new QLPPatternViewItem(grid);
            p->patternPreview()->setPixelPattern(m_colorManager->pixelPatternAtIndex(i));
            item = p;
        }
        item->setObjectName(QStringLiteral("swatch%1_%2").arg(section).arg(i));
        item->setItemIndex(i);
        // clickWithAnItem reads this back and joins it with the item index to get the path.
        item->setProperty("section", section);
        item->setDelegate(this);
        item->setFixedSize(kSwatchSize, kSwatchSize);
        // Matters for a plain reloadData; the model callbacks clear m_selected first and mark the
        // item through selectItem.
        item->setSelected(m_selected && *m_selected == IndexPath {section, i});
        // Fills rows of seven: swatch 9 goes to row 1, column 2.
        m_grids[section]->addWidget(item, i / kPerRow, i % kPerRow);
        m_items[section] << item;
    }
}

void QLPPanelSwatchesViewController::reloadData()
{
    for (int s = 0; s < 3; ++s)
        reloadSection(s);
}

// The one way to move the selection: unmarks the old item, marks the new one and updates the
// buttons.
void QLPPanelSwatchesViewController::selectItem(const std::optional<IndexPath>& path)
{
    // The stored path may be out of date after a reload, hence the check through itemAt.
    if (m_selected)
        if (QLPSwatchesItem* old = itemAt(*m_selected))
            old->setSelected(false);
    // A path without an item behind it clears the selection, so that m_selected names an existing
    // swatch.
    m_selected = path && itemAt(*path) ? path : std::nullopt;
    if (m_selected)
        itemAt(*m_selected)->setSelected(true);
    // Each call ends colour editing, even for the same swatch. Callers that want it to go on, such
    // as changed, have to switch it on again afterwards.
    setColorEditingActive(false);
    updateButtons();
}

void QLPPanelSwatchesViewController::updateButtons()
{
    bool enabled = false;
    // The first kFixedSwatches colours and patterns can be neither edited nor removed; gradients
    // have no fixed ones.
    if (m_selected)
        enabled = m_selected->section == kGradients || m_selected->item >= kFixedSwatches;
    m_remove->setEnabled(enabled);
    // The options menu also holds duplicate and the apply items; its edit and remove follow.
    m_fixedEditItems[0]->setEnabled(enabled);
    m_fixedEditItems[2]->setEnabled(enabled);
    // Duplicating leaves the original alone, so a fixed swatch allows it too.
    m_fixedEditItems[1]->setEnabled(m_selected.has_value());
}

void QLPPanelSwatchesViewController::clickWithAnItem(QLPSwatchesItem* item)
{
    if (!item)
        return;
    selectItem(IndexPath {item->property("section").toInt(), item->itemIndex()});
}

void QLPPanelSwatchesViewController::doubleClickWithAnItem(QLPSwatchesItem* item)
{
    // Selects first, since editAction works on the selection and not on the item.
    clickWithAnItem(item);
    editAction();
}

// Makes new actions owned by the parent, so they go with its menu. The list is empty without a
// document.
QList<QAction*> QLPPanelSwatchesViewController::applyItems(QObject* parent)
{
    QList<QAction*> items;
    if (!m_attrManager)
        return items;
    const QLColorAttributeAvailability a = m_attrManager->attributeAvailablity();
    auto add = [&](const char* title, bool show, bool enable, void (QLPPanelSwatchesViewController::*action)()) {
        // An attribute that is not to be shown gets no item at all; one that is shown but not
        // enabled gets a greyed item.
        if (!show)
            return;
        auto* item = new QAction(Localized(title), parent);
        item->setEnabled(enable);
        connect(item, &QAction::triggered, this, action);
        items << item;
    };
    add("Apply to Fill", a.fillShow, a.fillIsEnabled, &QLPPanelSwatchesViewController::applyToFill);
    add("Apply to Parallel Fill", a.parallelShow, a.parallelIsEnabled,
        &QLPPanelSwatchesViewController::applyToParallelFill);
    add("Apply to Stroke", a.penShow, a.penIsEnabled, &QLPPanelSwatchesViewController::applyToStroke);
    return items;
}

// The apply commands act on m_selected, so only the selected swatch has a menu; otherwise an item
// could apply a different swatch from the one clicked. The menu has no parent, so the caller has
// to dispose of it.
QMenu* QLPPanelSwatchesViewController::contextMenuWithAnItem(QLPSwatchesItem* item)
{
    if (!m_selected || itemAt(*m_selected) != item)
        return nullptr;
    auto* menu = new QMenu();
    menu->setObjectName(QStringLiteral("swatchContextMenu"));
    menu->addActions(applyItems(menu));
    return menu;
}

void QLPPanelSwatchesViewController::optionsMenuWillPopUp()
{
    QMenu* menu = m_edit->menu();
    // A copy of the list, so removing actions does not shift the indexes below.
    const QList<QAction*> actions = menu->actions();
    // Skips the three fixed commands and the separator.
    for (int i = 4; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // removeAction only detaches an action. The ones made for this menu are deleted too, or
        // they would pile up with each opening.
        if (actions[i]->parent() == menu)
            delete actions[i];
    }
    menu->addActions(applyItems(menu));
}

// --- Commands

void QLPPanelSwatchesViewController::newColorAction()
{
    if (!m_colorManager)
        return;
    // Appended at the end. The manager's callback then selects the new swatch, which is the one
    // that changeColor will modify.
    m_colorManager->insertColor(QColor(Qt::red), m_colorManager->numberOfColors());
    // No colour is given, so the panel keeps the one it shows and the swatch stays red until
    // another is picked.
    beginColorEditing(std::nullopt);
    if (m_collection)
        m_collection->setFocus();
}

void QLPPanelSwatchesViewController::newGradientAction()
{
    if (!m_colorManager)
        return;
    QLPGradient g;
    g.setLinear(true);
    g.setLinearAngle(0);
    g.setRadialCenter(QPointF(0, 0));
    g.setElements({QLPGradientElement(0.0, QColor(Qt::green), 1.0),
        QLPGradientElement(1.0, QColor(Qt::red), 1.0)});
    m_colorManager->insertGradient(g, m_colorManager->numberOfGradients());
    // Stays set through the modal run: it picks the window title and makes a cancelled editor
    // remove the new swatch.
    m_newlyCreated = true;
    // Relies on insertGradient having called back already, which makes the new gradient the
    // selection.
    if (m_selected && m_selected->section == kGradients)
        editGradient(m_selected->item);
    m_newlyCreated = false;
}

void QLPPanelSwatchesViewController::newPatternAction()
{
    if (!m_colorManager)
        return;
    m_colorManager->insertPixelPattern(*QLPPixelPattern::newPat(), m_colorManager->numberOfPixelPatterns());
    m_newlyCreated = true;
    // As with gradients, the editor opens on the swatch that the add callback has selected.
    if (m_selected && m_selected->section == kPatterns)
        editPattern(m_selected->item, *QLPPixelPattern::newPat());
    m_newlyCreated = false;
}

// Has no check for fixed swatches: updateButtons keeps the commands disabled for them. The next
// selection is chosen in removed, when the manager calls back.
void QLPPanelSwatchesViewController::removeAction()
{
    if (!m_colorManager || !m_selected)
        return;
    const int i = m_selected->item;
    switch (m_selected->section) {
    case kColors:
        m_colorManager->removeColorAtIndex(i);
        break;
    case kGradients:
        m_colorManager->removeGradientAtIndex(i);
        break;
    case kPatterns:
        m_colorManager->removePixelPatternAtIndex(i);
        break;
    }
}

void QLPPanelSwatchesViewController::duplicateAction()
{
    if (!m_colorManager || !m_selected)
        return;
    const int i = m_selected->item;
    switch (m_selected->section) {
    case kColors:
        // The copy goes right behind the original, and the add callback selects it: duplicating
        // swatch 4 selects swatch 5.
        m_colorManager->insertColor(m_colorManager->colorAtIndex(i), i + 1);
        break;
    case kGradients:
        m_colorManager->insertGradient(m_colorManager->gradientAtIndex(i), i + 1);
        break;
    case kPatterns:
        m_colorManager->insertPixelPattern(m_colorManager->pixelPatternAtIndex(i), i + 1);
        break;
    }
}

void QLPPanelSwatchesViewController::editAction()
{
    if (!m_colorManager || !m_selected)
        return;
    const int i = m_selected->item;
    switch (m_selected->section) {
    case kColors:
        // A double click gets here whatever the state of the Edit item, so a fixed swatch is
        // turned away here with a beep.
        if (i < kFixedSwatches)
            AppKitServices::beeper().beep();
        else
            beginColorEditing(m_colorManager->colorAtIndex(i));
        break;
    case kGradients:
        editGradient(i);
        break;
    case kPatterns:
        if (i < kFixedSwatches)
            AppKitServices::beeper().beep();
        else
            editPattern(i, m_colorManager->pixelPatternAtIndex(i));
        break;
    }
}

void QLPPanelSwatchesViewController::editGradient(int index)
{
    CDocument* doc = m_colorManager->document();
    // The angle field follows the document's unit and decimal places, or 0 for both without a
    // document.
    QLPGradientWindowController editor(
        doc ? int16_t(doc->GetAngleUnits()) : 0, doc ? int16_t(doc->GetAnglePlaces()) : 0);
    // This first gradient also becomes the editor's initial one, which a cancel goes back to.
    editor.setGradient(m_colorManager->gradientAtIndex(index));
    editor.setDelegate(this);
    editor.setCanApplyToSelected(m_colorManager->canApplyPatternGradientToSelected());
    editor.window()->setWindowTitle(Localized(m_newlyCreated ? "New Gradient" : "Edit Gradient"));
    // The editor lives on the stack, so the pointer is valid only during the run and is cleared
    // right after it.
    m_gradientEditor = &editor;
    const int result = editor.runModal();
    const bool preview = editor.previewCheckButton()->isChecked();
    editor.window()->close();
    m_gradientEditor = nullptr;
    // Events are handled during the modal run, so the document may have been taken away meanwhile.
    if (!m_colorManager)
        return;
    if (result == 1 && editor.gradient()) {
        m_colorManager->modifyGradient(*editor.gradient(), index);
    } else {
        // A ticked box means that the edited gradient is still on show, so the initial one is put
        // back. If the box was unticked, the delegate callback has done that already.
        if (preview && editor.initialGradient())
            m_colorManager->updatePreviewWithGradient(*editor.initialGradient(), index);
        // Cancelling the editor of a gradient made just before takes the gradient away again.
        if (m_newlyCreated)
            m_colorManager->removeGradientAtIndex(index);
    }
    restoreFocus();
}

void QLPPanelSwatchesViewController::editPattern(int index, const QLPPixelPattern& pattern)
{
    std::unique_ptr<QLPatternEditor> editor
        = ControllerRegistry::shared().make<QLPatternEditor>(QLPatternEditor::kIdentifier);
    // Without a registered editor nothing happens, and a new pattern stays in the list as
    // inserted.
    if (!editor)
        return;
    editor->setupWith(pattern, m_colorManager->documentPixelPatterns());
    editor->setCanApplyToSelected(m_colorManager->canApplyPatternGradientToSelected());
    editor->setDelegate(this);
    if (QWidget* w = editor->window())
        w->setWindowTitle(Localized(m_newlyCreated ? "New Pattern" : "Edit Pattern"));
    const int result = editor->runModal();
    if (QWidget* w = editor->window())
        w->close();
    // As in editGradient, the manager may have gone during the modal run.
    if (!m_colorManager)
        return;
    if (result == 1) {
        // The editor may give no pattern, in which case the swatch stays as it was.
        if (std::unique_ptr<QLPPixelPattern> edited = editor->getEditedPattern())
            m_colorManager->modifyPixelPattern(*edited, index);
    } else if (m_newlyCreated) {
        // A new pattern goes away with a cancelled editor; an existing one is left alone.
        m_colorManager->removePixelPatternAtIndex(index);
    }
    restoreFocus();
}

// Hands the keyboard back to the drawing after a modal editor, except from a floating panel.
void QLPPanelSwatchesViewController::restoreFocus()
{
    if (!m_context || inPalette())
        return;
    if (QLDocumentScreenView* responder = m_context->defaultFirstResponder())
        responder->setFocus();
}

void QLPPanelSwatchesViewController::beginColorEditing(const std::optional<QColor>& colour)
{
    // Posted before the panel is touched, so that another swatches panel has let go by then and
    // does not take the new colour for its own swatch.
    AppKitServices::notificationCenter().post(
        QLNotifications::swatchesColorWillBeginEditingNotificationName(), this);
    QColorDialog& panel = sharedColorPanel();
    if (colour) {
        // Loading the swatch's colour is not an edit; the block keeps it from being reported as
        // one.
        const QSignalBlocker block(panel);
        panel.setCurrentColor(*colour);
    }
    ShowSharedColorPanel(view());
    setColorEditingActive(true);
    // The grid takes the keyboard, so that focusChanged notices when it moves elsewhere in the
    // window and ends the editing.
    if (m_collection)
        m_collection->setFocus(Qt::OtherFocusReason);
}

// Runs for each colour the panel reports, so the swatch follows the panel live. modifyColor leads
// back to changed, which rebuilds the section and keeps editing on.
void QLPPanelSwatchesViewController::changeColor(const QColor& colour)
{
    if (!m_colorEditingActive || !m_selected || m_selected->section != kColors || !m_colorManager)
        return;
    // A fixed colour can be selected while the panel is linked, so it is refused here as well.
    if (m_selected->item < kFixedSwatches) {
        AppKitServices::beeper().beep();
        return;
    }
    m_colorManager->modifyColor(colour, m_selected->item);
}

void QLPPanelSwatchesViewController::applyToFill()
{
    if (!m_selected || !m_attrManager)
        return;
    // Attribute indexes start at 1 and items at 0: the first swatch is index 1.
    const int i = m_selected->item + 1;
    if (m_selected->section == kColors)
        m_attrManager->setFillColorIndex(i);
    else if (m_selected->section == kGradients)
        m_attrManager->setFillGradientIndex(i);
    else
        m_attrManager->setFillPatternIndex(i);
}

void QLPPanelSwatchesViewController::applyToParallelFill()
{
    if (!m_selected || !m_attrManager)
        return;
    // Counted from 1, as in applyToFill.
    const int i = m_selected->item + 1;
    if (m_selected->section == kColors)
        m_attrManager->setParallelLineColorIndex(i);
    else if (m_selected->section == kGradients)
        m_attrManager->setParallelLineGradientIndex(i);
    else
        m_attrManager->setParallelLinePatternIndex(i);
}

void QLPPanelSwatchesViewController::applyToStroke()
{
    if (!m_selected || !m_attrManager)
        return;
    // The stroke takes the same index, counted from 1, through the pen setters.
    const int i = m_selected->item + 1;
    if (m_selected->section == kColors)
        m_attrManager->setPenColorIndex(i);
    else if (m_selected->section == kGradients)
        m_attrManager->setPenGradientIndex(i);
    else
        m_attrManager->setPenPatternIndex(i);
}

// --- Model callbacks

void QLPPanelSwatchesViewController::added(int section, int index)
{
    // Cleared before the reload: the insertion may have shifted the items, and the old index could
    // mark the wrong one.
    m_selected.reset();
    reloadSection(section);
    selectItem(IndexPath {section, index});
}

void QLPPanelSwatchesViewController::removed(int section, int index)
{
    const bool wasHere = m_selected && m_selected->section == section;
    m_selected.reset();
    reloadSection(section);
    const int count = numberOfItemsInSection(section);
    if (!wasHere && m_selected)
        return;
    // Selects the swatch that moved into the gap, or the one before it if the last was removed.
    // Removing item 4 of five leaves four, so item 3 is selected; an emptied section selects
    // nothing.
    if (index < count)
        selectItem(IndexPath {section, index});
    else if (index > 0)
        selectItem(IndexPath {section, index - 1});
    else
        selectItem(std::nullopt);
}

void QLPPanelSwatchesViewController::changed(int section, int index)
{
    // Saved because selectItem switches colour editing off. Without it, a drag in the colour panel
    // would stop after its first colour.
    const bool editing = m_colorEditingActive;
    m_selected.reset();
    reloadSection(section);
    selectItem(IndexPath {section, index});
    // Editing in the colour panel goes on with the same swatch.
    setColorEditingActive(editing);
}

void QLPPanelSwatchesViewController::colorManagerDidAddColorAtIndex(QLPColorManager*, int64_t i)
{
    // As in changed, adding a colour does not interrupt editing that is under way; it goes on with
    // the new swatch.
    const bool editing = m_colorEditingActive;
    added(kColors, int(i));
    setColorEditingActive(editing);
}
// Colour editing is not restored here, so removing a colour ends it.
void QLPPanelSwatchesViewController::colorManagerDidRemoveColorAtIndex(QLPColorManager*, int64_t i)
{
    removed(kColors, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidChangeColorAtIndex(QLPColorManager*, int64_t i)
{
    changed(kColors, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidAddGradientAtIndex(QLPColorManager*, int64_t i)
{
    added(kGradients, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidRemoveGradientAtIndex(QLPColorManager*, int64_t i)
{
    removed(kGradients, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidChangeGradientAtIndex(QLPColorManager*, int64_t i)
{
    changed(kGradients, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidAddPatternAtIndex(QLPColorManager*, int64_t i)
{
    added(kPatterns, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidRemovePatternAtIndex(QLPColorManager*, int64_t i)
{
    removed(kPatterns, int(i));
}
void QLPPanelSwatchesViewController::colorManagerDidChangePatternAtIndex(QLPColorManager*, int64_t i)
{
    changed(kPatterns, int(i));
}

// --- Editor callbacks

void QLPPanelSwatchesViewController::patternViewControllerApplyToSelected(QLPatternEditor* editor)
{
    // The selection names the pattern being edited, so it must still be one.
    if (!m_colorManager || !m_selected || m_selected->section != kPatterns || !editor)
        return;
    if (std::unique_ptr<QLPPixelPattern> edited = editor->getEditedPattern()) {
        // Stored before it is applied: applyPatToSelected takes only an index, so the swatch must
        // already hold the edited pattern.
        m_colorManager->modifyPixelPattern(*edited, m_selected->item);
        m_colorManager->applyPatToSelected(m_selected->item);
    }
}

void QLPPanelSwatchesViewController::gradientWindowControllerPreview(
    QLPGradientWindowController* c, bool edited)
{
    if (!m_colorManager || !m_selected || m_selected->section != kGradients || !c)
        return;
    // When the box is unticked, edited is false and the initial gradient goes back on show.
    const std::optional<QLPGradient>& g = edited ? c->gradient() : c->initialGradient();
    if (g)
        m_colorManager->updatePreviewWithGradient(*g, m_selected->item);
}

void QLPPanelSwatchesViewController::gradientWindowControllerApplyToSelected(
    QLPGradientWindowController* c)
{
    if (!m_colorManager || !m_selected || m_selected->section != kGradients || !c || !c->gradient())
        return;
    // The swatch has to hold the edited gradient first, because applyToSelected refers to it by
    // index. The editor then ends with OK, and editGradient stores the gradient through
    // modifyGradient.
    m_colorManager->updatePreviewWithGradient(*c->gradient(), m_selected->item);
    m_colorManager->applyToSelected(m_selected->item);
}

// The factory makes a new panel at each request, so several can exist at once; the notification in
// beginColorEditing keeps them from editing together.
void RegisterSwatchesPanel()
{
    ControllerRegistry::shared().registerFactory(QStringLiteral("Swatches"),
        [] { return static_cast<ViewController*>(new QLPPanelSwatchesViewController()); });
}
