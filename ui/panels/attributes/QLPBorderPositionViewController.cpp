/*
 * Builds a row of three checkable buttons and keeps them matched to the border position reported
 * by an attribute helper. Setting a context creates that helper, makes this controller its
 * delegate and starts observing. A click sends the button's tag to the helper, while
 * updateBorderPosition carries a position the other way, into the buttons. Observing is stopped
 * when the view goes away, when the context is replaced and on destruction.
 */
#include "ui/panels/attributes/QLPBorderPositionViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLPBorderPositionViewController::QLPBorderPositionViewController(QObject* parent)
    : QLExpandableViewController(parent)
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("borderPositionView"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 4, 8, 6);
    auto* title = new QLabel(Bundle::mainBundle().localizedString(QStringLiteral("Border Position")), root);
    layout->addWidget(title);
    // Has no parent until addLayout below hands it to the root's layout.
    auto* row = new QHBoxLayout();
    const char* names[] = {"insideBorderPosButton", "centerBorderPosButton", "outsideBorderPosButton"};
    const char* labels[] = {"Inside", "Center", "Outside"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(root);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setText(Bundle::mainBundle().localizedString(QString::fromLatin1(labels[i])));
        button->setCheckable(true);
        // Tags are 1-based and double as the position value: Inside is 1, Center 2, Outside 3.
        // updateBorderPosition relies on the same numbering.
        button->setProperty("tag", i + 1);
        // Passing this as the context object drops the connection when the controller is
        // destroyed, even if the button outlives it.
        connect(button, &QToolButton::clicked, this, [this, button] { borderPositionChanged(button); });
        row->addWidget(button);
        m_buttons[i] = button;
    }
    row->addStretch(1);
    layout->addLayout(row);
    setView(root);
}

QLPBorderPositionViewController::~QLPBorderPositionViewController()
{
    if (m_attrManager)
        m_attrManager->endObserving();
}

void QLPBorderPositionViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* context)
{
    // The old helper must stop observing before it is replaced or reset below.
    if (m_attrManager)
        m_attrManager->endObserving();
    m_context = context;
    if (!context) {
        m_attrManager.reset();
        return;
    }
    m_attrManager = std::make_unique<QLPBorderPositionAttributeUtils>(EngineDocumentOf(context));
    // The delegate is set before observing starts, so a change reported at once already has a
    // receiver.
    m_attrManager->setDelegate(this);
    m_attrManager->startObserving();
    updateBorderPosition(m_attrManager->borderPosition());
}

void QLPBorderPositionViewController::viewWillAppear()
{
    QLExpandableViewController::viewWillAppear();
    if (!m_attrManager)
        return;
    // Changes made while the view was hidden were not observed, so the position is read afresh
    // before observing resumes.
    updateBorderPosition(m_attrManager->borderPosition());
    m_attrManager->startObserving();
}

void QLPBorderPositionViewController::viewWillDisappear()
{
    QLExpandableViewController::viewWillDisappear();
    if (m_attrManager)
        m_attrManager->endObserving();
}

void QLPBorderPositionViewController::borderPositionChanged(QToolButton* sender)
{
    if (!sender)
        return;
    // clicked arrives after the toggle, so an unchecked sender means the button that was already
    // chosen was pressed again.
    if (!sender->isChecked()) {
        // The chosen position cannot be unchosen.
        sender->setChecked(true);
        return;
    }
    if (m_attrManager)
        m_attrManager->setBorderPosition(sender->property("tag").toInt());
}

void QLPBorderPositionViewController::updateBorderPosition(int position)
{
    // No button group makes the buttons exclusive; this loop does. Position 2 checks only the
    // centre button, and a value outside 1 to 3 clears all three. setChecked does not emit
    // clicked, so showing a position never writes it back.
    for (int i = 0; i < 3; ++i)
        if (m_buttons[i])
            m_buttons[i]->setChecked(position == i + 1);
    // Without a helper both defaults stand: the buttons are enabled and the section is reported as
    // active.
    bool enabled = true, shown = true;
    if (m_attrManager)
        m_attrManager->isEnabled(&enabled, &shown);
    for (const QPointer<QToolButton>& button : m_buttons)
        if (button)
            button->setEnabled(enabled);
    if (m_properties)
        m_properties->controllerHasActiveOptionsWithController(this, shown);
}

// Has to run before the panel is requested by its identifier. The factory creates controllers
// without a parent, so whoever receives one must arrange its lifetime.
void RegisterBorderPositionPanel()
{
    ControllerRegistry::shared().registerFactory(
        QStringLiteral("QLBorderPositionPanelSegueIdentifier"),
        [] { return static_cast<ViewController*>(new QLPBorderPositionViewController()); });
}
