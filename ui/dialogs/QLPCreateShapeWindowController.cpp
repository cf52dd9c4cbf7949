/*
 * Supplies the form window, fields, buttons and modal run shared by the create-shape dialogs.
 * window() builds the form on first use and calls windowDidLoad, where a dialog adds its fields
 * and then its buttons. The buttons end the modal run, after which distanceValue reads the typed
 * text.
 */
#include "ui/dialogs/QLPCreateShapeWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/DialogButtons.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

QLPCreateShapeWindowController::QLPCreateShapeWindowController(const DimUnitDS& units)
    : m_units(units)
{
    m_distanceFormatter.setDimUnitDS(units);
}

QLPCreateShapeWindowController::~QLPCreateShapeWindowController() = default;

QWidget* QLPCreateShapeWindowController::window()
{
    // m_window is set, with its layout, before windowDidLoad runs. That step and addField both use
    // them, and a call to window() from inside it would otherwise start building again.
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog);
        m_window->setObjectName(windowNibName());
        new QFormLayout(m_window.get());
        windowDidLoad();
    }
    return m_window.get();
}

void QLPCreateShapeWindowController::windowDidLoad()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->frameGeometry();
        // Centres within the area left free by bars and docks. A 640 by 480 frame in an area of
        // 1920 by 1040 at 0,0 gets its corner at 640,280.
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

QLineEdit* QLPCreateShapeWindowController::addField(const QString& label, const QString& objectName)
{
    // The window is the parent, so it deletes the field.
    auto* field = new QLineEdit(m_window.get());
    field->setObjectName(objectName);
    static_cast<QFormLayout*>(m_window->layout())->addRow(label, field);
    return field;
}

void QLPCreateShapeWindowController::addButtons()
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    const auto [cancel, ok] = AddCancelAndOk(row, m_window.get(),
        QCoreApplication::translate("QLPCreateShape", "Cancel"),
        QCoreApplication::translate("QLPCreateShape", "OK"));
    static_cast<QFormLayout*>(m_window->layout())->addRow(row);
    // The window is the context object, so the connections end with it.
    QObject::connect(ok, &QPushButton::clicked, m_window.get(), [this] { OKAction(); });
    QObject::connect(cancel, &QPushButton::clicked, m_window.get(), [this] { cancelAction(); });
}

double QLPCreateShapeWindowController::distanceValue(QLineEdit* field, double previous) const
{
    // The fallback is kept apart from the parsed value, so a failed parse returns previous even if
    // value was changed.
    double value = previous;
    if (field && m_distanceFormatter.getObjectValue(&value, field->text()))
        return value;
    return previous;
}

int QLPCreateShapeWindowController::runModal()
{
    // Builds the window if this is the first use, so units and other choices must be set by now.
    return AppKitServices::modalRunner().runModal(window());
}

void QLPCreateShapeWindowController::OKAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
    // Closing hides the window without destroying it, so the getters can still read the fields,
    // and a later run shows the same text again.
    if (m_window)
        m_window->close();
}

void QLPCreateShapeWindowController::cancelAction()
{
    // Differs from OKAction only in the response; the typed text is not reset.
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
    if (m_window)
        m_window->close();
}
