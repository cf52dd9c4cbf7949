/*
 * Runs the sheet that picks the standard or a custom colour for four interface elements. The state
 * is a four-bit mask and an array of four colours, and one index from 0 to 3 selects the mask bit,
 * the colour, the title, the pop-up and the well alike. A set bit means custom, a clear bit means
 * standard. initWith loads the state, the control actions change it as the user works, and
 * answer() returns it; the controls are only a view, refreshed by fillControls. The state can be
 * loaded before or after the window is built.
 */
#include "ui/dialogs/QLInterfaceColorsWindowController.h"

#include "engine/document/InterfaceColors.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"
#include "ui/controls/QLColorWell.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The three tables run parallel to the mask bits and the colour array: entry i of each belongs to
// bit i. Reordering one means reordering all, along with standardColor and answer().
const char* const kTitles[] = {"Background:", "Grid and page breaks:", "Guides:", "Smart snap:"};
const char* const kPopUpNames[] = {"backgroundPopUpButton", "gridPageBreaksPopUpButton",
    "guidesPopUpButton", "smartSnapPopUpButton"};
const char* const kWellNames[]
    = {"backgroundColorWell", "gridPageBreaksColorWell", "guidesColorWell", "smartSnapColorWell"};

} // namespace

// Starts with a clear mask and the standard colours, so answer() is meaningful even if initWith is
// never called.
QLInterfaceColorsWindowController::QLInterfaceColorsWindowController()
{
    for (int i = 0; i < 4; ++i)
        m_colors[size_t(i)] = standardColor(i);
}

QLInterfaceColorsWindowController::QLInterfaceColorsWindowController(uint16_t mask,
    const QColor& background, const QColor& grid, const QColor& guides, const QColor& smartSnap)
    : m_colorUsageMask(mask)
    , m_colors {background, grid, guides, smartSnap}
{
}

QLInterfaceColorsWindowController::~QLInterfaceColorsWindowController() = default;

// Asks for the colour on each call instead of caching it. Any index other than 0, 1 or 2 gives the
// smart snap colour.
QColor QLInterfaceColorsWindowController::standardColor(int i)
{
    switch (i) {
    case 0:
        return GetInterfaceBackgroundColor();
    case 1:
        return GetInterfaceGridColor();
    case 2:
        return GetInterfaceGuidesColor();
    default:
        return GetInterfaceSmartSnapColor();
    }
}

void QLInterfaceColorsWindowController::initWith(const InterfaceColorsAnswer& current)
{
    m_colorUsageMask = uint16_t(current.colorUsageMask);
    m_colors = {current.backgroundColor, current.gridPageBreaksColor, current.guidesColor,
        current.smartSnapColor};
    // Does nothing visible before the window exists, because the control pointers are still null;
    // window() fills the controls itself when it has built them.
    fillControls();
}

InterfaceColorsAnswer QLInterfaceColorsWindowController::answer() const
{
    return InterfaceColorsAnswer {
        m_colorUsageMask, m_colors[0], m_colors[1], m_colors[2], m_colors[3]};
}

// Builds the dialog on the first call and returns the same one afterwards. The controller owns it,
// and the dialog owns its controls, which are held here through guarded pointers.
QWidget* QLInterfaceColorsWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLInterfaceColorsWindowController"));
    dialog->setWindowTitle(QStringLiteral("Interface Colors"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* popUp = new QComboBox(dialog);
        popUp->setObjectName(QString::fromLatin1(kPopUpNames[i]));
        popUp->setModel(new QStandardItemModel(popUp));
        // The item order matters: index 0 is the standard colour and index 1 the custom one, as
        // fillControls and popUpAction assume.
        popUp->addItem(QStringLiteral("Standard"));
        popUp->addItem(QStringLiteral("Custom"));
        auto* well = new QLColorWell(dialog);
        well->setObjectName(QString::fromLatin1(kWellNames[i]));
        m_popUps[size_t(i)] = popUp;
        m_wells[size_t(i)] = well;
        grid->addWidget(new QLabel(QString::fromLatin1(kTitles[i]), dialog), i, 0);
        grid->addWidget(popUp, i, 1);
        grid->addWidget(well, i, 2);
        // The activated signal comes only from a choice by the user, so the setCurrentIndex calls
        // in fillControls and colorWellAction do not run popUpAction.
        QObject::connect(popUp, &QComboBox::activated, this, [this, i](int) { popUpAction(i); });
        well->setAction([this, i](QLColorWell*) { colorWellAction(i); });
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* restore = new QPushButton(QStringLiteral("Restore Defaults"), dialog);
    restore->setObjectName(QStringLiteral("restoreDefaultsButton"));
    buttons->addWidget(restore);
    buttons->addStretch(1);
    const auto [cancel, ok]
        = AddCancelAndOk(buttons, dialog, QStringLiteral("Cancel"), QStringLiteral("OK"));
    layout->addLayout(buttons);
    QObject::connect(restore, &QPushButton::clicked, this, [this] { restoreDefaultsAction(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { okAction(); });
    // Shows the state that the constructor or an earlier initWith left.
    fillControls();
    return dialog;
}

void QLInterfaceColorsWindowController::fillControls()
{
    for (int i = 0; i < 4; ++i) {
        // Bit i decides between the two. With mask 5 (binary 0101), rows 0 and 2 show their custom
        // colours and rows 1 and 3 the standard ones.
        const bool own = (m_colorUsageMask >> i) & 1;
        if (m_popUps[size_t(i)])
            m_popUps[size_t(i)]->setCurrentIndex(own ? 1 : 0);
        if (m_wells[size_t(i)])
            m_wells[size_t(i)]->setColor(own ? m_colors[size_t(i)] : standardColor(i));
    }
}

// Called after the pop-up has changed, so it reads the new index from the control. Going back to
// the standard colour also overwrites the stored custom colour, which is then lost.
void QLInterfaceColorsWindowController::popUpAction(int i)
{
    if (i < 0 || i > 3 || !m_popUps[size_t(i)])
        return;
    if (m_popUps[size_t(i)]->currentIndex() == 1) {
        m_colorUsageMask |= uint16_t(1u << i);
        return;
    }
    // Clears this bit and leaves the others: with i = 2, mask 5 (0101) becomes 1 (0001).
    m_colorUsageMask &= uint16_t(~(1u << i));
    m_colors[size_t(i)] = standardColor(i);
    if (m_wells[size_t(i)])
        m_wells[size_t(i)]->setColor(m_colors[size_t(i)]);
}

// Picking a colour implies a custom one, so the bit is set and the pop-up is moved to match,
// without the user having to switch it first.
void QLInterfaceColorsWindowController::colorWellAction(int i)
{
    if (i < 0 || i > 3 || !m_wells[size_t(i)])
        return;
    m_colorUsageMask |= uint16_t(1u << i);
    m_colors[size_t(i)] = m_wells[size_t(i)]->color();
    if (m_popUps[size_t(i)])
        m_popUps[size_t(i)]->setCurrentIndex(1);
}

// Changes only the sheet's own state. Cancel can still follow, as nothing is handed over here.
void QLInterfaceColorsWindowController::restoreDefaultsAction()
{
    m_colorUsageMask = 0;
    for (int i = 0; i < 4; ++i)
        m_colors[size_t(i)] = standardColor(i);
    fillControls();
}

void QLInterfaceColorsWindowController::okAction()
{
    if (!m_window)
        return;
    // Takes the focus away before the sheet ends, so that a control that commits its value on
    // losing focus does so before the answer is read.
    if (QWidget* focus = m_window->focusWidget())
        focus->clearFocus();
    AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::OK);
}

// Leaves the edited state as it is; the Cancel response is what tells the caller to disregard it.
void QLInterfaceColorsWindowController::cancelAction()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

void RegisterInterfaceColorsDialog()
{
    // Each call of the factory makes a new controller, so no colours carry over from one sheet to
    // the next.
    ControllerRegistry::shared().registerFactory(QLInterfaceColorsDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLInterfaceColorsWindowController()); });
}
