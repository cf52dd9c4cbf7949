/*
 * Switches the document's side panels between two modes: docked panels that this controller
 * builds, shows and deletes, and floating palettes run by a shared manager. The commands
 * registered in addPanelCommands() first ask which mode holds, then act on the panels or on the
 * manager. Changing mode only flips the manager's flag; the notification that follows builds or
 * removes the panels. Separately, the tool options bar slides in and out:
 * setTopToolOptionsVisible() stores the target offset, slideToolOptionsBar() moves the current
 * offset towards it, and placeToolOptionsBar() turns that offset into widget geometry.
 */
#include "app/view/DocumentWindowServices.h"
#include "app/view/PanelFactories.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPDocumentViewController.h"
#include "platform/appkit/ActionSender.h"
#include "platform/appkit/AnimationTiming.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QCoreApplication>
#include <QLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// These numbers are also passed to the manager's paletteIdentifiers(), so they can't be renumbered
// here alone. The value 1 belongs to neither side, and setPanel() ignores it.
constexpr int kLeftSide = 0;
constexpr int kRightSide = 2;

DocumentPalettesManager* Palettes()
{
    return DocumentPalettesManager::shared();
}

bool FloatingPalettes()
{
    // Without a manager the application counts as docked. A true answer therefore also tells the
    // caller that Palettes() is not null.
    DocumentPalettesManager* palettes = Palettes();
    return palettes && palettes->palettesDisplay();
}

QLSidePanel* SidePanel(ViewController* controller)
{
    return dynamic_cast<QLSidePanel*>(controller);
}

const QStringList kLeftIdentifiers {
    QStringLiteral("Drafting Tools"), QStringLiteral("Dimension Tools")};
const QStringList kRightIdentifiers {
    QStringLiteral("Properties"), QStringLiteral("Layers"), QStringLiteral("Swatches")};

QStringList SideIdentifiers(int side)
{
    // The manager's own lists win; the fixed lists above serve only when there is no manager.
    if (DocumentPalettesManager* palettes = Palettes())
        return palettes->paletteIdentifiers(side);
    return side == kLeftSide ? kLeftIdentifiers
        : side == kRightSide ? kRightIdentifiers
                             : QStringList();
}

void FillContainer(QWidget* container, QWidget* view)
{
    if (!container || !view)
        return;
    // The layout is made on the first call and reused later. A null container returns above, which
    // leaves the view where it was.
    if (!container->layout()) {
        container->setLayout(new QVBoxLayout());
        container->layout()->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(view);
}

void RemoveController(ViewController* controller)
{
    if (!controller)
        return;
    // The view leaves its widget parent and the controller its parent controller before the
    // delete, so neither parent still holds something that is gone.
    if (QWidget* v = controller->view())
        v->setParent(nullptr);
    controller->setParent(nullptr);
    delete controller;
}

} // namespace

QWidget* QLPDocumentViewController::leftSplitViewItem() const
{
    ViewController* parent = parentViewController();
    auto* splitter = parent ? qobject_cast<QSplitter*>(parent->view()) : nullptr;
    // With a single widget in the splitter, index 0 would be something other than a left pane
    // beside the drawing, so at least two are required.
    return splitter && splitter->count() > 1 ? splitter->widget(0) : nullptr;
}

bool QLPDocumentViewController::isLeftPanelVisible() const
{
    QWidget* item = leftSplitViewItem();
    // This asks for the pane's own hidden flag. isVisible() would be false for a pane in a window
    // that has not been shown yet, and the toggles would then read the wrong state.
    return item && !item->isHidden();
}

bool QLPDocumentViewController::isRightPanelVisible() const
{
    // The offset itself is the state: 0 means shown, and setPanel() stores minus the panel width
    // for hidden. The answer does not depend on the panel's widget.
    return m_rightPaletteTrailingConstant == 0;
}

void QLPDocumentViewController::showPanels(bool animated)
{
    // A panel is built only when there is none, so a second call just shows what is already there.
    if (!m_leftPanel) {
        ViewController* container = leftPanelContainer();
        if (std::unique_ptr<ViewController> panel = makeLeftPanelViewController()) {
            ViewController* kept = panel.release();
            // After release() the panel belongs to the controller tree: to the container's
            // controller if there is one, otherwise to this one. RemoveController() later deletes
            // it explicitly.
            if (container)
                container->addChildViewController(kept);
            else
                addChildViewController(kept);
            FillContainer(container ? container->view() : nullptr, kept->view());
            m_leftPanel = kept;
            // This is the counterpart of saveExpandedSections() in onSwitchPalettes(). It is
            // needed only for a newly built panel, since hiding a panel does not destroy it.
            if (QLSidePanel* side = SidePanel(kept))
                side->restoreExpandedSections();
        }
    }
    if (!m_rightPanel) {
        if (std::unique_ptr<ViewController> panel = makeRightPanelViewController()) {
            ViewController* kept = panel.release();
            addChildViewController(kept);
            FillContainer(m_rightPanelView, kept->view());
            m_rightPanel = kept;
        }
    }
    setPanel(kLeftSide, true, animated);
    setPanel(kRightSide, true, animated);
    ViewController* parent = parentViewController();
    // This comes last so that new panels are already in the tree. The parent's children are
    // preferred because the left container sits beside this controller, not below it.
    distributeGlobalContextDataSource(
        m_globalContext.get(), parent ? parent->childViewControllers() : childViewControllers());
}

void QLPDocumentViewController::removePanels(bool animated)
{
    RemoveController(m_leftPanel.data());
    RemoveController(m_rightPanel.data());
    // Both sides are marked hidden after the deletion, so the left pane does not stay open empty
    // and isRightPanelVisible() turns false.
    setPanel(kLeftSide, false, animated);
    setPanel(kRightSide, false, animated);
}

void QLPDocumentViewController::setPanel(int side, bool visible, bool)
{
    if (side == kRightSide) {
        // Nothing here checks that a panel exists, so callers that toggle add that condition
        // themselves.
        m_rightPaletteTrailingConstant = visible ? 0 : -QLPRightPanelViewWidth;
        if (m_rightPanelView)
            m_rightPanelView->setVisible(visible);
    } else if (side == kLeftSide) {
        if (QWidget* item = leftSplitViewItem())
            item->setVisible(visible);
    }
}

void QLPDocumentViewController::showHideLeftPalettes()
{
    // The second condition keeps an empty pane from opening: with no panel built, the request is
    // always to hide.
    setPanel(kLeftSide, !isLeftPanelVisible() && m_leftPanel, true);
}

void QLPDocumentViewController::showHideRightPalettes()
{
    setPanel(kRightSide, !isRightPanelVisible() && m_rightPanel, true);
}

void QLPDocumentViewController::showHidePalettes()
{
    if (FloatingPalettes()) {
        DocumentPalettesManager* palettes = Palettes();
        // One visible palette is enough to make this a hide; palettes are shown only when none is
        // visible.
        if (!palettes->visiblePaletteIdentifiers().isEmpty())
            palettes->hideAllPalettes();
        else
            palettes->showPalettes();
        return;
    }
    // The answer is taken before either side changes, because the first setPanel() would alter it.
    // With the left open and the right closed, both get hidden, and the next call opens both.
    const bool bothHidden = !isLeftPanelVisible() && !isRightPanelVisible();
    setPanel(kLeftSide, bothHidden && m_leftPanel, true);
    setPanel(kRightSide, bothHidden && m_rightPanel, true);
}

void QLPDocumentViewController::displayAllPalettes()
{
    if (FloatingPalettes()) {
        Palettes()->showPalettes(SideIdentifiers(kLeftSide));
        Palettes()->showPalettes(SideIdentifiers(kRightSide));
        return;
    }
    // The panels must exist before sections are expanded and a tab is selected, and in docked mode
    // this is the call that builds them.
    showPanels(true);
    if (QLSidePanel* left = SidePanel(m_leftPanel))
        left->expandAllSections();
    if (QLSidePanel* right = SidePanel(m_rightPanel))
        right->selectFirstTab();
}

void QLPDocumentViewController::onSwitchPalettes()
{
    // The expanded sections and the selected tab are recorded before the mode flips, because going
    // to floating mode ends in removePanels(), which deletes both panels.
    if (QLSidePanel* left = SidePanel(m_leftPanel))
        left->saveExpandedSections();
    DocumentPalettesManager* palettes = Palettes();
    if (QLSidePanel* right = SidePanel(m_rightPanel)) {
        const QString tab = right->selectedTabIdentifier();
        if (!tab.isEmpty() && palettes)
            palettes->updateClosedPalettes(tab, true);
    }
    if (palettes)
        palettes->setPalettesDisplay(!palettes->palettesDisplay());
}

void QLPDocumentViewController::palettesDisplayDidChange(const void* object)
{
    DocumentPalettesManager* palettes = Palettes();
    // The manager posts itself as its whole object, whose address need not be that of this
    // base of it.
    if (!palettes
        || (object != static_cast<const void*>(palettes)
            && object != dynamic_cast<const void*>(palettes)))
        return;
    // The mode is read from the manager, so this method works the same whoever changed it.
    const bool floating = palettes->palettesDisplay();
    if (floating)
        removePanels(true);
    else
        showPanels(true);
    ViewController* parent = parentViewController();
    // Index 0 is the left pane only if leftSplitViewItem() finds one; otherwise the setting would
    // fall on the drawing. The user can drag the pane shut only in docked mode.
    if (auto* splitter = parent ? qobject_cast<QSplitter*>(parent->view()) : nullptr;
        splitter && leftSplitViewItem())
        splitter->setCollapsible(0, !floating);
}

void QLPDocumentViewController::onTogglePalette(const ActionSender& sender)
{
    UserInterfaceItem* item = sender.item();
    if (!item || item->identifier().isEmpty())
        return;
    const QString identifier = item->identifier();
    // The item still shows the state from before the command: On means the palette is open and has
    // to close.
    const bool on = item->state() == ControlState::On;
    if (FloatingPalettes()) {
        DocumentPalettesManager* palettes = Palettes();
        if (on) {
            // The palette is noted as closed only if the manager reports that it did close.
            if (palettes->closePaletteWithIdentifier(identifier))
                palettes->updateClosedPalettes(identifier, false);
        } else {
            palettes->showPalettes({identifier});
        }
        return;
    }
    // When docked, only sections of the left panel can be toggled. Identifiers of the right side
    // do nothing here, and validatePanelItem() disables their items.
    if (SideIdentifiers(kLeftSide).contains(identifier)) {
        if (QLSidePanel* left = SidePanel(m_leftPanel))
            left->setSectionExpanded(identifier, !on);
    }
}

std::optional<bool> QLPDocumentViewController::validatePanelItem(UserInterfaceItem& item)
{
    // True and false say whether the item is enabled, while nullopt says the action is not one of
    // the panel commands.
    const QString action = item.action();
    const bool floating = FloatingPalettes();
    const auto title = [&item](const char* text) {
        item.setTitle(QCoreApplication::translate("QLPDocumentViewController", text));
    };
    const auto setOn
        = [&item](bool on) { item.setState(on ? ControlState::On : ControlState::Off); };
    if (action == QLatin1String("displayAllPalettes:")) {
        title(floating ? "Display All Palettes" : "Display All Panels");
        return true;
    }
    if (action == QLatin1String("showHidePalettes:")) {
        // The title follows the same test as showHidePalettes(), so it names what the command will
        // do: with one panel open it reads "Hide Panels".
        if (floating)
            title(Palettes()->visiblePaletteIdentifiers().isEmpty() ? "Show Palettes"
                                                                    : "Hide Palettes");
        else
            title(!isLeftPanelVisible() && !isRightPanelVisible() ? "Show Panels" : "Hide Panels");
        return true;
    }
    if (action == QLatin1String("showHideLeftPalettes:")) {
        setOn(m_leftPanel && isLeftPanelVisible());
        return bool(m_leftPanel);
    }
    if (action == QLatin1String("showHideRightPalettes:")) {
        setOn(m_rightPanel && isRightPanelVisible());
        return bool(m_rightPanel);
    }
    if (action == QLatin1String("onSwitchPalettes:")) {
        title(floating ? "Switch to Single Screen" : "Switch to Palettes");
        return true;
    }
    if (action != QLatin1String("onTogglePalette:"))
        return std::nullopt;
    const QString identifier = item.identifier();
    if (identifier.isEmpty()) {
        setOn(false);
        return false;
    }
    if (floating)
        return Palettes()->validateMenuItem(item);
    if (SideIdentifiers(kLeftSide).contains(identifier)) {
        // A visible left panel may answer for its own section. If it gives no answer, the item is
        // enabled and its state stays as it was.
        if (isLeftPanelVisible() && m_leftPanel) {
            if (QLSidePanel* left = SidePanel(m_leftPanel))
                if (std::optional<bool> answer = left->validatePanelMenuItem(item))
                    return answer;
            return true;
        }
        setOn(false);
        return false;
    }
    if (SideIdentifiers(kRightSide).contains(identifier)) {
        // The tick tells whether the whole right panel is showing, for example for "Layers", but
        // the item itself stays disabled.
        setOn(isRightPanelVisible() && m_rightPanel);
        return false;
    }
    // An identifier that belongs to neither side has no place in docked mode, so its item
    // disappears.
    item.setHidden(true);
    return true;
}

void QLPDocumentViewController::setTopToolOptionsVisible(ViewController* presented)
{
    // The comparison yields a bool and so picks the other overload. Passing the pointer itself
    // would call this method again without end.
    setTopToolOptionsVisible(presented != nullptr);
}

void QLPDocumentViewController::setTopToolOptionsVisible(bool visible)
{
    const int barHeight = m_topToolOptionsView ? m_topToolOptionsView->height() : 0;
    const int separatorHeight = m_separatorView ? m_separatorView->height() : 0;
    // Zero is the resting place, and a hidden bar lies above it by its own height plus the
    // separator's: with heights 30 and 1 the target is -31.
    const int target = visible ? 0 : -(barHeight + separatorHeight);
    if (m_topToolOptionTopConstant == target)
        return;
    // Pending layout work is done now, so the bar is placed against the scroll view's current
    // geometry.
    if (QWidget* root = view(); root && root->layout())
        root->layout()->activate();
    if (m_scrollView)
        m_scrollView->setHeaderVisible(visible, kAnimationDuration);
    m_topToolOptionTopConstant = target;
    ++m_toolOptionsSlides;
    slideToolOptionsBar();
}

void QLPDocumentViewController::slideToolOptionsBar()
{
    // A slide stopped midway does not emit finished(), so an interrupted hide cannot hide the bar
    // after a new show has begun. DeleteWhenStopped only schedules deletion, hence the explicit
    // delete.
    if (m_toolOptionsAnimation)
        m_toolOptionsAnimation->stop();
    delete m_toolOptionsAnimation.data();
    const int target = m_topToolOptionTopConstant;
    const bool shown = target == 0;
    // When sliding in, the widgets must be visible from the start; when sliding out, they are
    // hidden only by finish at the end.
    for (QWidget* w : {m_topToolOptionsView.data(), m_separatorView.data()})
        if (w && shown)
            w->show();
    const auto finish = [this, shown] {
        for (QWidget* w : {m_topToolOptionsView.data(), m_separatorView.data()})
            if (w && !shown)
                w->hide();
    };
    const int ms = AnimationTiming::milliseconds(kAnimationDuration);
    // With no duration or no view to carry the animation, the bar jumps to its target and finishes
    // at once.
    if (ms <= 0 || !view()) {
        m_toolOptionsBarTop = target;
        placeToolOptionsBar();
        finish();
        return;
    }
    auto* animation = new QVariantAnimation(view());
    animation->setDuration(ms);
    // The slide starts from where the bar is now, so reversing midway does not jump: a hide
    // stopped at -12 goes from -12 back to 0.
    animation->setStartValue(m_toolOptionsBarTop);
    animation->setEndValue(target);
    QObject::connect(
        animation, &QVariantAnimation::valueChanged, view(), [this](const QVariant& v) {
            m_toolOptionsBarTop = v.toInt();
            placeToolOptionsBar();
        });
    QObject::connect(animation, &QVariantAnimation::finished, view(), finish);
    m_toolOptionsAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QLPDocumentViewController::placeToolOptionsBar()
{
    if (!m_scrollView || !m_topToolOptionsView)
        return;
    // The geometry is in the coordinates of the scroll view's parent, so bar and separator must
    // share that parent. With the area at y 40, offset -10 and a bar of 30, the bar lands at 30
    // and the separator at 60.
    const QRect area = m_scrollView->geometry();
    const int barHeight = m_topToolOptionsView->height();
    m_topToolOptionsView->setGeometry(
        area.x(), area.y() + m_toolOptionsBarTop, area.width(), barHeight);
    m_topToolOptionsView->raise();
    if (m_separatorView) {
        m_separatorView->setGeometry(area.x(), area.y() + m_toolOptionsBarTop + barHeight,
            area.width(), m_separatorView->height());
        m_separatorView->raise();
    }
}

void QLPDocumentViewController::addPanelCommands()
{
    // The selectors must match the strings that validatePanelItem() compares, so a new command
    // needs an entry in both places.
    const auto add = [this](const char* selector, ActionHandler handler) {
        addAction(QString::fromLatin1(selector), std::move(handler));
    };
    add("showHideLeftPalettes:", [this](const ActionSender&) { showHideLeftPalettes(); });
    add("showHideRightPalettes:", [this](const ActionSender&) { showHideRightPalettes(); });
    add("showHidePalettes:", [this](const ActionSender&) { showHidePalettes(); });
    add("displayAllPalettes:", [this](const ActionSender&) { displayAllPalettes(); });
    add("onSwitchPalettes:", [this](const ActionSender&) { onSwitchPalettes(); });
    add("onTogglePalette:", [this](const ActionSender& sender) { onTogglePalette(sender); });
    // No sender is named here; palettesDisplayDidChange() compares the object itself.
    AppKitServices::notificationCenter().addObserver(this,
        QStringLiteral("PalettesDisplayDidChangeNotification"), nullptr,
        [this](const PlatformNotification& n) { palettesDisplayDidChange(n.object); });
}
