/*
 * Builds a form of three lockable groups with two number fields each, a proportions checkbox and
 * an Apply button, and passes user input to a delegate. Data runs two ways: setters store a float
 * and rewrite its field, while typing is parsed and reported without being stored here. A typed
 * number therefore reaches m_values only if the delegate writes it back through a setter. Property
 * ids 0 to 5 tie field names, tags, stored values and groups together.
 */
#include "ui/panels/QLPImageSizeViewController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/foundation/Bundle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

// Indexed by property id, so the order must match ids 0 to 5 of QLImageSizeProperty.
const char* const kFieldNames[] = {"xResField", "yResField", "pixelWidthField", "pixelHeightField",
    "unitWidthField", "unitHeightField"};

} // namespace

QLPImageSizeViewController::QLPImageSizeViewController(QObject* parent)
    : ViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("imageSizeView"));
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    auto* radios = new QButtonGroup(view);
    const char* const groupTitles[] = {"Resolution", "Pixel Size", "Size"};
    const char* const radioNames[]
        = {"lockDpiRadioButton", "lockPixelRadioButton", "lockMMRadioButton"};
    const char* const firstLabels[] = {"xResLabel", "pixelWidthLabel", "unitWidthLabel"};
    const char* const secondLabels[] = {"yResLabel", "pixelHeightLabel", "unitHeightLabel"};
    const char* const groupLabels[] = {"imageResolutionLabel", "pixelSizeLabel", "unitSizeLabel"};
    int row = 0;
    for (int g = 0; g < 3; ++g) {
        auto* radio = new QRadioButton(view);
        radio->setObjectName(QString::fromLatin1(radioNames[g]));
        radio->setProperty("tag", g);
        radio->setToolTip(Localized("Keep fixed"));
        // The button id doubles as the QLSizeUnit value that the idClicked handler casts back.
        radios->addButton(radio, g);
        m_locks[size_t(g)] = radio;
        auto* title = new QLabel(Localized(groupTitles[g]), view);
        title->setObjectName(QString::fromLatin1(groupLabels[g]));
        grid->addWidget(radio, row, 0);
        grid->addWidget(title, row, 1, 1, 2);
        ++row;
        auto* first = new QLabel(Localized(g == 0 ? "X" : "W"), view);
        first->setObjectName(QString::fromLatin1(firstLabels[g]));
        auto* second = new QLabel(Localized(g == 0 ? "Y" : "H"), view);
        second->setObjectName(QString::fromLatin1(secondLabels[g]));
        for (int k = 0; k < 2; ++k) {
            // Each group owns two consecutive ids: group 1 (pixels) with k = 1 gives 3, the pixel
            // height.
            const int property = 2 * g + k;
            auto* field = new QLineEdit(view);
            field->setObjectName(QString::fromLatin1(kFieldNames[property]));
            field->setProperty("tag", property);
            m_fields[size_t(property)] = field;
            grid->addWidget(k == 0 ? first : second, row, 1);
            grid->addWidget(field, row, 2);
            ++row;
            // textEdited fires for user edits but not for setText, so values the delegate writes
            // back while handling a report do not trigger another report.
            connect(field, &QLineEdit::textEdited, this,
                [this, field] { controlTextDidChange(field); });
            connect(field, &QLineEdit::editingFinished, this,
                [this, field] { controlDidEndEditing(field); });
        }
        // The radio is left out of its group, so it stays enabled when locking disables the labels
        // and fields.
        m_groups[size_t(g)]
            = {title, first, second, m_fields[size_t(2 * g)], m_fields[size_t(2 * g + 1)]};
    }
    // idClicked comes from user clicks only; the setChecked calls in applyLockState are not
    // reported as a new lock.
    connect(radios, &QButtonGroup::idClicked, this,
        [this](int id) { onLockRadioButton(QLSizeUnit(id)); });
    m_keep = new QCheckBox(Localized("Constrain Proportions"), view);
    m_keep->setObjectName(QStringLiteral("keepProportionsButton"));
    m_keep->setProperty("tag", int(kKeepProportionsProperty));
    m_keep->setChecked(true);
    grid->addWidget(m_keep, row++, 0, 1, 3);
    connect(m_keep, &QCheckBox::clicked, this, [this](bool on) {
        if (m_delegate)
            m_delegate->viewControllerDidChangeProperty(this, kKeepProportionsProperty, on ? 1 : 0);
    });
    m_apply = new QPushButton(Localized("Apply"), view);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    grid->addWidget(m_apply, row, 0, 1, 3);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->viewControllerDidApplyNewProperties(this);
    });
    setView(view);
    // Has to run after the loop has filled m_locks and m_groups; it shows the default lock, pixel
    // size.
    applyLockState();
}

// Ids 4 and 5 are lengths shown in the distance unit; for the others null selects plain number
// text.
const QLDistanceFormatter* QLPImageSizeViewController::formatterOf(int property) const
{
    return property >= 4 ? &m_distanceFormatter : nullptr;
}

void QLPImageSizeViewController::setValue(int property, float value)
{
    // The stored value is what a rejected edit falls back to and what a unit change redraws, so it
    // is updated along with the text.
    m_values[size_t(property)] = value;
    QLPImageSizeFieldsSupport::ShowValue(
        m_fields[size_t(property)], double(value), formatterOf(property));
}

void QLPImageSizeViewController::setDistanceFormatter(const QLDistanceFormatter& formatter)
{
    // Only the unit is taken over. The stored lengths stay as they are, and rewriting both fields
    // shows them in the new unit.
    m_distanceFormatter.setDimUnitDS(formatter.dimUnitDS());
    for (int property = 4; property < 6; ++property)
        setValue(property, m_values[size_t(property)]);
}

// Changes the lock without telling the delegate; onLockRadioButton is the path that reports.
void QLPImageSizeViewController::setLockUnit(QLSizeUnit unit)
{
    m_lockUnit = unit;
    applyLockState();
}

void QLPImageSizeViewController::applyLockState()
{
    const int locked = int(m_lockUnit);
    for (int g = 0; g < 3; ++g) {
        // In an exclusive group the checked radio ignores setChecked(false). Going from 0 to 2,
        // radio 0 stays checked until checking radio 2 clears it.
        m_locks[size_t(g)]->setChecked(g == locked);
        for (QWidget* w : m_groups[size_t(g)]) {
            w->setEnabled(g != locked);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                QPalette palette = label->palette();
                // Secondary when enabled, tertiary when disabled.
                QColor colour = label->palette().color(QPalette::WindowText);
                // Sets the alpha outright instead of scaling it, so repeated calls do not fade the
                // label further.
                colour.setAlphaF(g == locked ? 0.26f : 0.5f);
                palette.setColor(QPalette::WindowText, colour);
                label->setPalette(palette);
            }
        }
    }
}

void QLPImageSizeViewController::onLockRadioButton(QLSizeUnit unit)
{
    // The unit indexes three groups, so other values are dropped before they reach the lock state.
    if (int(unit) < 0 || int(unit) > 2)
        return;
    setLockUnit(unit);
    if (m_delegate)
        m_delegate->viewControllerDidChangeProperty(this, kLockUnitProperty, double(int(unit)));
}

void QLPImageSizeViewController::controlTextDidChange(QLineEdit* field)
{
    const int property = field ? field->property("tag").toInt() : -1;
    if (property < 0 || property > 5 || !m_delegate)
        return;
    // Half-typed text that does not parse is skipped silently; the beep waits until editing ends.
    // No range is checked here, so the delegate must judge the number.
    if (const std::optional<double> value
        = QLPImageSizeFieldsSupport::ParseField(field, formatterOf(property)))
        m_delegate->viewControllerDidChangeProperty(this, property, *value);
}

void QLPImageSizeViewController::controlDidEndEditing(QLineEdit* field)
{
    const int property = field ? field->property("tag").toInt() : -1;
    if (property < 0 || property > 5)
        return;
    // Text that parses was already reported while typing, so nothing is sent again.
    if (QLPImageSizeFieldsSupport::ParseField(field, formatterOf(property)))
        return;
    // Restores the number last passed to a setter, which need not be the last one typed.
    setValue(property, m_values[size_t(property)]);
    AppKitServices::beeper().beep();
}
