/*
 * Edits the star tool's shared settings through two text fields, the point count from the base
 * class and the thickness added here. Typing only tidies the thickness text; the end of editing
 * commits it as an undo step. Each step carries both settings, so changing one passes the other
 * along unchanged, and refreshFields writes the stored values back to the fields.
 */
#include "ui/panels/QLStarPropertiesViewController.h"

#include "engine/undo/StarToolPropertiesUndoInfo.h"
#include "platform/foundation/Bundle.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const char kStarNotification[] = "StarAttributesDidChangedNotification";

// The decimal number a text starts with; none when it starts with none.
std::optional<double> LeadingNumber(const QString& text)
{
    // Static, so the pattern is compiled once. "12.5abc" gives 12.5 and ".5" gives 0.5, while
    // "abc" or a lone sign gives none.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// The setting is 16 bits wide, read without sign.
int StoredThickness()
{
    // A thickness of 40000 is held as -25536 in signed 16 bits; the cast turns it back into 40000.
    return uint16_t(SharedStarToolSettings().fThickness);
}

} // namespace

QLStarPropertiesViewController::QLStarPropertiesViewController(QObject* parent)
    : QLRegularPolygonPropertiesViewController(parent)
{
    view()->setObjectName(QStringLiteral("starOptions"));
    // The base class made this label; its buddy link to the field identifies it, whatever its
    // wording.
    for (QLabel* label : view()->findChildren<QLabel*>())
        if (label->buddy() == numberOfSidesTextField())
            label->setText(Bundle::mainBundle().localizedString(QStringLiteral("Points:")));
    m_starThicknessTextField = addField(QStringLiteral("starThicknessTextField"),
        Bundle::mainBundle().localizedString(QStringLiteral("Thickness:")));
    // textEdited fires for typing but not for setText, so the handler can rewrite the field
    // without calling itself.
    connect(m_starThicknessTextField, &QLineEdit::textEdited, this,
        [this] { controlTextDidChange(m_starThicknessTextField); });
    // Repeated here because virtual calls made during the base constructor can't reach this
    // class's override.
    refreshFields();
}

int QLStarPropertiesViewController::numberOfSides() const
{
    return SharedStarToolSettings().fNumberOfSides;
}

int QLStarPropertiesViewController::thickness() const
{
    return StoredThickness();
}

void QLStarPropertiesViewController::registerNumberOfSides(int16_t number)
{
    registerUndoInfo(new StarToolPropertiesUndoInfo(number, SharedStarToolSettings().fThickness));
}

void QLStarPropertiesViewController::setThickness(double value)
{
    if (m_starThicknessTextField->text().isEmpty())
        return;
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(value >= 0 && value <= double(kMaximumThickness)))
        return;
    registerUndoInfo(new StarToolPropertiesUndoInfo(
        SharedStarToolSettings().fNumberOfSides, int16_t(uint16_t(value))));
}

void QLStarPropertiesViewController::controlTextDidChange(QLineEdit* field)
{
    if (field != m_starThicknessTextField)
        return;
    // "12x" becomes "12", "70000" becomes "65535", and "-5" or text without a number empties the
    // field.
    const std::optional<double> value = LeadingNumber(field->text());
    QString text;
    if (value && *value > double(kMaximumThickness))
        text = QString::number(kMaximumThickness);
    else if (value && *value >= 0)
        text = QString::number(*value, 'g', 15);
    // Setting equal text would still move the cursor to the end, so it is skipped.
    if (text != field->text())
        field->setText(text);
}

void QLStarPropertiesViewController::controlTextDidEndEditing(QLineEdit* field)
{
    if (field != m_starThicknessTextField) {
        QLRegularPolygonPropertiesViewController::controlTextDidEndEditing(field);
        return;
    }
    QString text = field->text();
    if (text.isEmpty())
        text = QStringLiteral("0");
    const std::optional<double> value = LeadingNumber(text);
    if (!text.endsWith(u'%'))
        text += u'%';
    // Must precede setThickness, which ignores an empty field: a cleared field becomes "0%" and so
    // commits 0.
    field->setText(text);
    if (value && *value > double(kMaximumThickness)) {
        field->setText(QString::asprintf("%f%%", double(thickness())));
        return;
    }
    // Compared as whole numbers, so 50.7 over a stored 50 registers no undo step.
    if (value && int(*value) != thickness())
        setThickness(*value);
}

const char* QLStarPropertiesViewController::notificationName() const
{
    return kStarNotification;
}

void QLStarPropertiesViewController::refreshFields()
{
    QLRegularPolygonPropertiesViewController::refreshFields();
    // The field is null until the constructor has added it, so an earlier call refreshes only the
    // base fields.
    if (m_starThicknessTextField)
        m_starThicknessTextField->setText(QString::asprintf("%d%%", thickness()));
}
