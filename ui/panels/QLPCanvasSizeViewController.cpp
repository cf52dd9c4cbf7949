/*
 * Builds the controls for a new canvas width and height and reports what the user does with them
 * to a delegate. The units pop-up decides, through formatter(), whether both fields are read and
 * shown as plain pixels or as lengths in the document's unit, so the pop-up has to be filled
 * before values are set. Typed values go to the delegate at once, while m_width and m_height keep
 * what setWidth and setHeight last stored.
 */
#include "ui/panels/QLPCanvasSizeViewController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/foundation/Bundle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

QString Localized(const QString& key)
{
    return Bundle::mainBundle().localizedString(key);
}

} // namespace

QLPCanvasSizeViewController::QLPCanvasSizeViewController(QObject* parent)
    : ViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("canvasSizeView"));
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    m_units = new QComboBox(view);
    m_units->setObjectName(QStringLiteral("unitsPopup"));
    grid->addWidget(m_units, 0, 0, 1, 2);
    // QComboBox emits activated only for a choice the user makes, so refilling the pop-up in code
    // does not call onUnits.
    connect(m_units, &QComboBox::activated, this, [this] { onUnits(); });
    m_widthField = new QLineEdit(view);
    m_widthField->setObjectName(QStringLiteral("widthField"));
    // The tag carries the property id that controlTextDidChange reads back, so one handler serves
    // both fields.
    m_widthField->setProperty("tag", int(kCanvasWidthProperty));
    m_heightField = new QLineEdit(view);
    m_heightField->setObjectName(QStringLiteral("heightField"));
    m_heightField->setProperty("tag", int(kCanvasHeightProperty));
    grid->addWidget(new QLabel(Localized(QStringLiteral("W")), view), 1, 0);
    grid->addWidget(m_widthField, 1, 1);
    grid->addWidget(new QLabel(Localized(QStringLiteral("H")), view), 2, 0);
    grid->addWidget(m_heightField, 2, 1);
    // textEdited comes with the user's typing and not with setText, so a value set from code is
    // not reported back as an edit.
    for (QLineEdit* field : {m_widthField, m_heightField}) {
        connect(
            field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
        connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlDidEndEditing(field); });
    }
    m_apply = new QPushButton(Localized(QStringLiteral("Apply")), view);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    grid->addWidget(m_apply, 3, 0, 1, 2);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->viewControllerDidApplyNewProperties(this);
    });
    setView(view);
}

const QLDistanceFormatter* QLPCanvasSizeViewController::formatter() const
{
    return isPixelUnitSelected() ? nullptr : &m_distanceFormatter;
}

// The stored value is also the fallback that controlDidEndEditing puts back.
void QLPCanvasSizeViewController::setWidth(float value)
{
    m_width = value;
    QLPImageSizeFieldsSupport::ShowValue(m_widthField, double(value), formatter());
}

void QLPCanvasSizeViewController::setHeight(float value)
{
    m_height = value;
    QLPImageSizeFieldsSupport::ShowValue(m_heightField, double(value), formatter());
}

void QLPCanvasSizeViewController::setDistanceFormatter(const QLDistanceFormatter& formatter)
{
    m_distanceFormatter.setDimUnitDS(formatter.dimUnitDS());
}

void QLPCanvasSizeViewController::setupWithUnitLocalizedName(const QString& name, bool pixel)
{
    m_units->clear();
    m_units->addItem(Localized(QStringLiteral("Pixels")), 0);
    m_units->addItem(Localized(name), 1);
    m_units->setCurrentIndex(pixel ? 0 : 1);
}

bool QLPCanvasSizeViewController::isPixelUnitSelected() const
{
    // An empty pop-up has an invalid current data whose toInt() is 0, the tag of pixels, so the
    // count is tested first.
    return m_units->count() > 0 && m_units->currentData().toInt() == 0;
}

void QLPCanvasSizeViewController::onUnits()
{
    if (m_delegate)
        m_delegate->viewControllerDidChangeProperty(
            this, kCanvasUnitIsPixelsProperty, isPixelUnitSelected() ? 1 : 0);
}

void QLPCanvasSizeViewController::controlTextDidChange(QLineEdit* field)
{
    if (!field || !m_delegate)
        return;
    // Text that does not parse yet is passed over silently here; the correction waits until
    // editing ends.
    if (const std::optional<double> value
        = QLPImageSizeFieldsSupport::ParseField(field, formatter()))
        m_delegate->viewControllerDidChangeProperty(this, field->property("tag").toInt(), *value);
}

void QLPCanvasSizeViewController::controlDidEndEditing(QLineEdit* field)
{
    if (!field || QLPImageSizeFieldsSupport::ParseField(field, formatter()))
        return;
    // The value last given to setWidth or setHeight returns, not the last one typed: with 600
    // stored and 700 typed before the bad text, 600 is shown.
    if (field == m_widthField)
        setWidth(m_width);
    else
        setHeight(m_height);
    AppKitServices::beeper().beep();
}
