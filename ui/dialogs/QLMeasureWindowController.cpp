/*
 * Shows a line of text in a small frameless window that takes no focus. show(), setDistance() and
 * setPosition() create the window when it is missing, while hide(), isVisible() and size() leave
 * it uncreated.
 */
#include "ui/dialogs/QLMeasureWindowController.h"

#include "platform/appkit/ControllerRegistry.h"

#include <QHBoxLayout>

QLMeasureWindowController::QLMeasureWindowController() = default;

QLMeasureWindowController::~QLMeasureWindowController() = default;

QWidget* QLMeasureWindowController::window()
{
    if (!m_window) {
        // These flags, with WA_ShowWithoutActivating below, keep the keyboard focus in the window
        // the user is working in.
        m_window = std::make_unique<QWidget>(nullptr,
            Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                | Qt::WindowDoesNotAcceptFocus);
        m_window->setObjectName(QStringLiteral("QLMeasureWindowController"));
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QHBoxLayout(m_window.get());
        layout->setContentsMargins(6, 3, 6, 3);
        auto* field = new QLabel(m_window.get());
        field->setObjectName(QStringLiteral("textField"));
        field->setAlignment(Qt::AlignCenter);
        layout->addWidget(field);
        m_textField = field;
        m_window->resize(120, 24);
    }
    return m_window.get();
}

void QLMeasureWindowController::show()
{
    window()->show();
    m_window->raise();
}

void QLMeasureWindowController::hide()
{
    if (m_window)
        m_window->hide();
}

bool QLMeasureWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

void QLMeasureWindowController::setDistance(const QString& text)
{
    // Builds the window first, as the label exists only after that.
    window();
    if (m_textField) {
        m_textField->setText(text);
        // Fits the window to the new text, so size() should be read after the text is set.
        m_window->adjustSize();
    }
}

QSizeF QLMeasureWindowController::size() const
{
    // Before the window exists this is an invalid size, -1 by -1.
    return m_window ? QSizeF(m_window->frameGeometry().size()) : QSizeF();
}

void QLMeasureWindowController::setPosition(QPointF point)
{
    // Rounds to whole pixels: 10.6 becomes 11.
    window()->move(point.toPoint());
}

void RegisterMeasureWindow()
{
    ControllerRegistry::shared().registerFactory(QLMeasureWindow::kIdentifier,
        [] { return static_cast<QLMeasureWindow*>(new QLMeasureWindowController()); });
}
