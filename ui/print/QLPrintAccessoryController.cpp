/*
 * Keeps one set of print options and mirrors it in a column of check boxes. A toggled box or a
 * setter writes the option and then goes through changed(), which refreshes the boxes and tells
 * the delegate. setSettings() refreshes the boxes without telling the delegate. The widget is
 * built on demand, so options may be set before it exists.
 */
#include "ui/print/QLPrintAccessoryController.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

QLPrintAccessoryControllerDelegate::~QLPrintAccessoryControllerDelegate() = default;

namespace {

// Ties a check box to its option: name is the object name used to find the box again, and member
// selects the field it shows.
struct Option {
    const char* name;
    const char* title;
    bool QLPrintSettings::*member;
};

const Option kOptions[] = {
    {"horisontalOrder", "Print Pages Across", &QLPrintSettings::horisontalOrder},
    {"lastPageFirst", "Last Page First", &QLPrintSettings::lastPageFirst},
    {"printRegistrationMarks", "Print Registration Marks",
        &QLPrintSettings::printRegistrationMarks},
    {"printBackground", "Include Background Color", &QLPrintSettings::printBackground},
    {"printGrid", "Print Grid", &QLPrintSettings::printGrid},
};

} // namespace

QLPrintAccessoryController::QLPrintAccessoryController(QObject* parent)
    : QObject(parent)
{
}

QLPrintAccessoryController::~QLPrintAccessoryController()
{
    // A panel that owned the widget may have deleted it already; the QPointer is then null and the
    // delete does nothing.
    delete m_view.data();
}

QWidget* QLPrintAccessoryController::view()
{
    if (m_view)
        return m_view;
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("QLPPrintAccessoryController"));
    view->setWindowTitle(tr("Drawing"));
    auto* layout = new QVBoxLayout(view);
    for (const Option& option : kOptions) {
        auto* box = new QCheckBox(tr(option.title), view);
        box->setObjectName(QString::fromLatin1(option.name));
        layout->addWidget(box);
        const auto member = option.member;
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            // Ends the round when the option already has this value, so the delegate hears only of
            // real changes.
            if (m_settings.*member == on)
                return;
            m_settings.*member = on;
            changed();
        });
    }
    layout->addStretch();
    m_view = view;
    // New boxes start unchecked, so options set earlier are shown now.
    showSettings();
    return view;
}

void QLPrintAccessoryController::setSettings(const QLPrintSettings& settings)
{
    m_settings = settings;
    showSettings();
}

void QLPrintAccessoryController::showSettings()
{
    if (!m_view)
        return;
    for (const Option& option : kOptions) {
        if (auto* box = m_view->findChild<QCheckBox*>(QString::fromLatin1(option.name))) {
            // Without the blocker, setChecked() would emit toggled and run the handler for a
            // change the user did not make.
            const QSignalBlocker block(box);
            box->setChecked(m_settings.*option.member);
        }
    }
}

void QLPrintAccessoryController::changed()
{
    showSettings();
    if (m_delegate)
        m_delegate->printAccessoryControllerDidChangeSettings(this, m_settings);
}

// Unlike a toggled box, the setters notify the delegate even when the value stays the same.
void QLPrintAccessoryController::setLastPageFirst(bool on)
{
    m_settings.lastPageFirst = on;
    changed();
}

void QLPrintAccessoryController::setPrintRegistrationMarks(bool on)
{
    m_settings.printRegistrationMarks = on;
    changed();
}

void QLPrintAccessoryController::setHorisontalOrder(bool on)
{
    m_settings.horisontalOrder = on;
    changed();
}

void QLPrintAccessoryController::setPrintBackground(bool on)
{
    m_settings.printBackground = on;
    changed();
}

void QLPrintAccessoryController::setPrintGrid(bool on)
{
    m_settings.printGrid = on;
    changed();
}

// The strings match the names in kOptions, though in another order.
QStringList QLPrintAccessoryController::keyPathsForValuesAffectingPreview()
{
    return {QStringLiteral("lastPageFirst"), QStringLiteral("printRegistrationMarks"),
        QStringLiteral("horisontalOrder"), QStringLiteral("printBackground"),
        QStringLiteral("printGrid")};
}
