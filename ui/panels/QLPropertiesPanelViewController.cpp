/*
 * Builds a scrolling column of sections and opens or closes them as the controllers inside report
 * whether they have options to show. Registry-made controllers get this panel as their properties
 * data source before their view is added, so their reports arrive at
 * controllerHasActiveOptionsWithController. That method finds the section from the reporter's
 * class, and setSectionActive switches the section's zero-height constraint and separator. Closing
 * runs the other way, from this panel down the tree of child controllers.
 */
#include "ui/panels/QLPropertiesPanelViewController.h"

#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLPSeparatorView.h"
#include "ui/panels/QLResizePanelContainerViewController.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Checked before the registry, so registering a factory under one of these identifiers does not
// bring its section back.
const QStringList kRemovedSections {QStringLiteral("QLDimensionsPanelSegueIdentifier"),
    QStringLiteral("QLNamePanelSegueIdentifier"), QStringLiteral("QLObjectInfoPanelSegueIdentifier"),
    QStringLiteral("QLPenStylePanelSegueIdentifier")};

} // namespace

QLPropertiesPanelViewController::QLPropertiesPanelViewController(QObject* parent)
    : ViewController(parent)
{
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("propertiesPanel"));
    scroll->setWindowTitle(Bundle::mainBundle().localizedString(QStringLiteral("Properties")));
    scroll->setFrameShape(QFrame::NoFrame);
    // Clicks on the buttons and wells leave the keyboard where it was (a text being typed
    // takes the pen colour chosen here).
    scroll->setFocusPolicy(Qt::NoFocus);
    // The stack follows the viewport's width; with the horizontal bar off, content wider than that
    // is cut off instead of scrolled.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* stack = new QWidget();
    stack->setObjectName(QStringLiteral("propertiesStack"));
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll->setWidget(stack);
    // Must come before the first addSection, which finds the stack's layout through view().
    setView(scroll);

    // Built directly instead of through makeSection, so this section needs no registry entry; its
    // data source is therefore set by hand.
    m_resize = new QLResizePanelContainerViewController();
    prepareForSegue(m_resize);
    m_resizeSection = addSection(QStringLiteral("resizePanel"), m_resize);
    // No report is matched to this section later, so it is opened here. When nothing is registered
    // for it, not even an empty container is added.
    if (ViewController* colorsLines = makeSection(kColorsLinesSegue)) {
        m_colorsLines = addSection(QStringLiteral("colorsLinesPanel"), colorsLines);
        setSectionActive(m_colorsLines, true, false);
    }
    // makeSection may return null here; addSection then still creates an empty container with its
    // constraints.
    m_alignment = addSection(QStringLiteral("alignmentPanel"), makeSection(kAlignmentSegue));
    m_textOptions = addSection(QStringLiteral("textOptionsPanel"), makeSection(kTextOptionsSegue));
    m_parallelLines
        = addSection(QStringLiteral("parallelLinesPanel"), makeSection(kParallelLinesSegue));
    m_borderPosition
        = addSection(QStringLiteral("borderPositionPanel"), makeSection(kBorderPositionSegue));
    // Takes up the spare height so the sections stay packed at the top. A section added after this
    // would land below the gap.
    layout->addStretch(1);
}

bool QLPropertiesPanelViewController::shouldPerformSegueWithIdentifier(
    const QString& identifier) const
{
    return !kRemovedSections.contains(identifier)
        && ControllerRegistry::shared().contains(identifier);
}

ViewController* QLPropertiesPanelViewController::makeSection(const QString& identifier)
{
    if (!shouldPerformSegueWithIdentifier(identifier))
        return nullptr;
    // The unique_ptr frees the controller on an early return; release() then hands ownership to
    // the caller.
    std::unique_ptr<ViewController> section
        = ControllerRegistry::shared().make<ViewController>(identifier);
    if (!section)
        return nullptr;
    prepareForSegue(section.get());
    return section.release();
}

// A destination that does not implement the holder interface is left as it is. The cast goes
// sideways between unrelated bases, hence dynamic_cast.
void QLPropertiesPanelViewController::prepareForSegue(ViewController* destination)
{
    if (auto* holder = dynamic_cast<QLPPropertiesDataSourceHolder*>(destination))
        holder->setPropertiesDataSource(this);
}

QLPropertiesPanelViewController::Section QLPropertiesPanelViewController::addSection(
    const QString& name, ViewController* controller)
{
    // The unchecked casts rely on the constructor having set a QScrollArea whose widget has a
    // QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(
        static_cast<QScrollArea*>(view())->widget()->layout());
    auto* container = new QWidget();
    container->setObjectName(name + QStringLiteral("ContainerView"));
    auto* inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    auto* line = new QLPSeparatorView();
    line->setObjectName(name + QStringLiteral("Separator"));
    layout->addWidget(container);
    layout->addWidget(line);
    Section section;
    section.height = new LayoutConstraint(container, 0, this);
    section.separator = new LayoutConstraint(line, 0, this);
    line->hide();
    if (controller) {
        addChildViewController(controller);
        if (QWidget* v = controller->view())
            inner->addWidget(v);
    }
    return section;
}

// The height constraint works in reverse: opening deactivates it so the content's own height
// counts, closing activates it. For example, closing the border position section sets its height
// constant to 0, activates the constraint, sets the separator's constant to 0 and hides the line.
void QLPropertiesPanelViewController::setSectionActive(
    const Section& section, bool value, bool zeroConstant)
{
    // Null until addSection's result has been stored, and again once the constraint is destroyed;
    // a report at such a time changes nothing.
    if (section.height) {
        if (!value && zeroConstant)
            section.height->setConstant(0);
        section.height->setActive(!value);
    }
    if (section.separator) {
        section.separator->setConstant(value ? 1 : 0);
        if (QWidget* line = section.separator->firstItem())
            line->setVisible(value);
    }
}

// Matches on class names as strings, so subclasses count too and most of these classes need no
// header here. The compiler does not check the strings: renaming a class without changing its
// string would leave its section unopened. A controller that matches no branch is ignored.
void QLPropertiesPanelViewController::controllerHasActiveOptionsWithController(
    ViewController* controller, bool value)
{
    if (!controller)
        return;
    if (controller->inherits("QLPPanelAlignmentViewController"))
        setSectionActive(m_alignment, value, false);
    else if (controller->inherits("QLResizePanelContainerViewController"))
        setSectionActive(m_resizeSection, value, false);
    else if (controller->inherits("QLPBorderPositionViewController"))
        setSectionActive(m_borderPosition, value, true);
    else if (controller->inherits("QLTextPanelViewController"))
        setSectionActive(m_textOptions, value, false);
    else if (controller->inherits("QLParallelLinePropertiesViewController"))
        setSectionActive(m_parallelLines, value, false);
}

void QLPropertiesPanelViewController::prepareToClose()
{
    // Calls the static overload, which starts with this panel's children and not the panel itself;
    // otherwise the two would call each other without end.
    prepareToClose(this);
}

// A child is told before its own children, and a child that does not take the message is still
// searched for descendants that do.
void QLPropertiesPanelViewController::prepareToClose(ViewController* controller)
{
    for (ViewController* child : controller->childViewControllers()) {
        if (auto* preparing = dynamic_cast<QLPPreparingToCloseController*>(child))
            preparing->prepareToClose();
        prepareToClose(child);
    }
}

void RegisterPropertiesPanel()
{
    ControllerRegistry::shared().registerFactory(QStringLiteral("Properties"),
        [] { return static_cast<ViewController*>(new QLPropertiesPanelViewController()); });
}
