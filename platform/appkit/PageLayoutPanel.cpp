/*
 * Builds the page set-up dialog on first request, fills its controls from the layout and scale
 * given at construction, and reads the answers straight from those controls. The starting layout
 * is not written back, so pageLayout() works out its result afresh at each call. Both ways of
 * running go through the shared modal runner; the OK and Cancel buttons lead to end(), which
 * relies on m_sheet to know which kind of run to finish.
 */
#include "platform/appkit/PageLayoutPanel.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

namespace {

// The order here is the order of the rows in the pop-up.
const QPageSize::PageSizeId kPapers[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid,
    QPageSize::Executive, QPageSize::A5, QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1,
    QPageSize::A0, QPageSize::B5, QPageSize::B4, QPageSize::JisB5, QPageSize::JisB4,
    QPageSize::AnsiC, QPageSize::AnsiD, QPageSize::AnsiE};

// A radio button that takes a click anywhere in its row's cell, not only on its circle and
// its word.
class RowRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

constexpr int kLeastScale = 1;
constexpr int kMostScale = 10000;

} // namespace

// A scale that is infinite, not a number, zero or negative becomes 1, that is 100 %.
PageLayoutPanel::PageLayoutPanel(const QPageLayout& layout, double scale)
    : m_layout(layout)
    , m_scale(std::isfinite(scale) && scale > 0 ? scale : 1.0)
{
}

PageLayoutPanel::~PageLayoutPanel()
{
    // The runner may still be hiding the window.
    if (m_window)
        m_window->deleteLater();
}

QDialog* PageLayoutPanel::window()
{
    if (m_window)
        return m_window;
    // The dialog has no parent, so the destructor has to dispose of it.
    auto* dialog = new QDialog();
    dialog->setObjectName(QStringLiteral("PageLayoutPanel"));
    dialog->setWindowTitle(tr("Page Setup"));
    auto* form = new QFormLayout(dialog);

    m_paperSizePopUp = new QComboBox(dialog);
    m_paperSizePopUp->setObjectName(QStringLiteral("paperSizePopUp"));
    const QPageSize current = m_layout.pageSize();
    int selected = -1;
    for (QPageSize::PageSizeId id : kPapers) {
        const QPageSize size(id);
        // Equivalence compares dimensions, not names, so a paper of the same size under another
        // name selects the listed row.
        if (current.isValid() && size.isEquivalentTo(current))
            selected = int(m_sizes.size());
        m_sizes.push_back(size);
    }
    // A paper that is not listed gets a row of its own after the 17 fixed ones, at index 17, so
    // that the panel can show it and hand it back.
    if (selected < 0 && current.isValid()) {
        selected = int(m_sizes.size());
        m_sizes.push_back(current);
    }
    for (const QPageSize& size : m_sizes)
        m_paperSizePopUp->addItem(size.name(), size.key());
    // Without a valid current paper the first row, Letter, is selected.
    m_paperSizePopUp->setCurrentIndex(std::max(selected, 0));
    form->addRow(tr("Paper Size:"), m_paperSizePopUp);

    auto* orientation = new QHBoxLayout;
    m_portraitButton = new RowRadioButton(tr("Portrait"), dialog);
    m_portraitButton->setObjectName(QStringLiteral("portraitButton"));
    m_landscapeButton = new RowRadioButton(tr("Landscape"), dialog);
    m_landscapeButton->setObjectName(QStringLiteral("landscapeButton"));
    auto* group = new QButtonGroup(dialog);
    group->addButton(m_portraitButton);
    group->addButton(m_landscapeButton);
    const bool landscape = m_layout.orientation() == QPageLayout::Landscape;
    m_portraitButton->setChecked(!landscape);
    m_landscapeButton->setChecked(landscape);
    // Each choice as wide as its circle and word, side by side: no blank stretch of one
    // choice's cell lies before the other.
    for (QRadioButton* button : {m_portraitButton, m_landscapeButton}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        orientation->addWidget(button);
    }
    orientation->addStretch(1);
    form->addRow(tr("Orientation:"), orientation);

    m_scaleField = new QSpinBox(dialog);
    m_scaleField->setObjectName(QStringLiteral("scaleField"));
    m_scaleField->setRange(kLeastScale, kMostScale);
    m_scaleField->setSuffix(QStringLiteral(" %"));
    // The cap comes before the rounding, so a huge scale cannot overflow the integer: 250 gives
    // 25000, cut to 10000. A scale of 0.001 rounds to 0, which the field's range lifts to 1.
    m_scaleField->setValue(int(std::lround(std::min(m_scale * 100, double(kMostScale)))));
    form->addRow(tr("Scale:"), m_scaleField);
    form->setRowVisible(m_scaleField, m_showsScale);

    auto* box = new QDialogButtonBox(dialog);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { end(ModalResponse::OK); });
    connect(cancel, &QPushButton::clicked, this, [this] { end(ModalResponse::Cancel); });
    form->addRow(box);
    m_window = dialog;
    return dialog;
}

QPageLayout PageLayoutPanel::pageLayout() const
{
    QPageLayout layout = m_layout;
    // Without a window there were no choices to make, so the starting layout goes back untouched.
    if (!m_window)
        return layout;
    const int index = m_paperSizePopUp ? m_paperSizePopUp->currentIndex() : -1;
    if (index >= 0 && index < int(m_sizes.size())
        && !m_sizes[size_t(index)].isEquivalentTo(layout.pageSize())) {
        // Margins stay as they were wherever the new paper holds them.
        const QMarginsF margins = layout.margins(QPageLayout::Point);
        layout.setPageSize(m_sizes[size_t(index)]);
        // The margins were read in points, so the layout must be in points before they go back. It
        // stays in points afterwards, even if it started in other units.
        layout.setUnits(QPageLayout::Point);
        layout.setMargins(margins);
    }
    if (m_landscapeButton && m_portraitButton)
        layout.setOrientation(
            m_landscapeButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout;
}

double PageLayoutPanel::scale() const
{
    // The field holds whole percents, so once the window is made a starting scale of 0.758 comes
    // back as 0.76, even when the row is hidden.
    return m_scaleField ? m_scaleField->value() / 100.0 : m_scale;
}

int PageLayoutPanel::runModal()
{
    // Set before the run starts, because a button may call end() while the runner is still inside
    // runModal().
    m_sheet = false;
    return AppKitServices::modalRunner().runModal(window());
}

void PageLayoutPanel::beginSheet(QWidget* parent, std::function<void(int)> completion)
{
    // Without a parent this counts as an application-modal run, which end() finishes through
    // stopModal().
    m_sheet = parent != nullptr;
    AppKitServices::modalRunner().beginSheet(window(), parent, std::move(completion));
}

void PageLayoutPanel::end(int response)
{
    if (!m_window)
        return;
    if (m_sheet)
        AppKitServices::modalRunner().endSheet(m_window, response);
    else
        AppKitServices::modalRunner().stopModal(response);
}
