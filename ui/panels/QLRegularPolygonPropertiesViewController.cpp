/*
 * Edits the polygon tool's shared number of sides through one text field. A finished edit is
 * parsed as a 64-bit number, checked against the range and wrapped in an undo record for the
 * drawing's undo manager to perform; the field is then filled again from the shared settings. The
 * attributes notification refills it too. The virtual methods for the value, the record, the
 * notification name and the refresh let a subclass reuse this path for other settings.
 */
#include "ui/panels/QLRegularPolygonPropertiesViewController.h"

#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/RegularPolygonToolPropertiesUndoInfo.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/foundation/Bundle.h"
#include "ui/panels/QLStarPropertiesViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const char kPolygonNotification[] = "RegularPolygonAttributesDidChangedNotification";

} // namespace

QLRegularPolygonPropertiesViewController::QLRegularPolygonPropertiesViewController(QObject* parent)
    : QLModelNotificationsObservingViewController(parent)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("regularPolygonOptions"));
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);
    // addField reaches the layout through view(), so the view has to be set first.
    setView(view);
    m_numberOfSidesTextField = addField(
        QStringLiteral("numberOfSidesTextField"), Bundle::mainBundle().localizedString(QStringLiteral("Sides:")));
    m_rangeLabel = new QLabel(rangeText());
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    layout->addWidget(m_rangeLabel);
    layout->addStretch(1);
    // A virtual call in a constructor runs this class's version, even while a subclass is being
    // built, so a subclass has to fill in its own values.
    m_numberOfSidesTextField->setText(QString::number(numberOfSides()));
}

QLineEdit* QLRegularPolygonPropertiesViewController::addField(
    const QString& outlet, const QString& label)
{
    auto* layout = static_cast<QHBoxLayout*>(view()->layout());
    auto* title = new QLabel(label);
    auto* field = new QLineEdit();
    field->setObjectName(outlet);
    field->setFixedWidth(60);
    title->setBuddy(field);
    layout->addWidget(title);
    layout->addWidget(field);
    // Passing the field along lets one handler tell several fields apart, and the call reaches a
    // subclass's override because it is made after construction.
    connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
    return field;
}

QString QLRegularPolygonPropertiesViewController::rangeText()
{
    QString format = Bundle::mainBundle().localizedString(QStringLiteral("RegPolyRange"));
    // Getting the key back means there is no translation; the fallback then reads "(3 to 64)". A
    // translated text needs %1 and %2 as well.
    if (format == QLatin1String("RegPolyRange"))
        format = QStringLiteral("(%1 to %2)");
    return format.arg(kMinimumSides).arg(kMaximumSides);
}

// Reads a leading whole number and ignores what follows: "12abc" gives 12, "7.9" gives 7, while ""
// and "abc" give none.
std::optional<qint64> QLRegularPolygonPropertiesViewController::wholeValue(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    // The digits matched but do not fit in 64 bits. Returning the extreme of the same sign keeps
    // this a number, which the range check then refuses.
    if (!ok)
        return match.captured(1).startsWith(u'-') ? std::numeric_limits<qint64>::min()
                                                   : std::numeric_limits<qint64>::max();
    return value;
}

int QLRegularPolygonPropertiesViewController::numberOfSides() const
{
    return SharedRegularPolygonToolSettings().fNumberOfSides;
}

void QLRegularPolygonPropertiesViewController::setNumberOfSides(qint64 number)
{
    // Compared before narrowing to 16 bits: 65540 would otherwise turn into 4 and be accepted.
    if (number < kMinimumSides || number > kMaximumSides)
        return;
    registerNumberOfSides(int16_t(number));
}

// A subclass overrides this to supply its own record while keeping the range check in
// setNumberOfSides.
void QLRegularPolygonPropertiesViewController::registerNumberOfSides(int16_t number)
{
    registerUndoInfo(new RegularPolygonToolPropertiesUndoInfo(number));
}

void QLRegularPolygonPropertiesViewController::registerUndoInfo(BaseUndoInfo* record)
{
    // Without a drawing the change is made all the same, with nothing to undo it.
    CUndoManager none;
    CUndoManager* undo = DocumentUndoManager(document());
    (undo ? undo : &none)->PerformUndoInfo(record);
}

void QLRegularPolygonPropertiesViewController::controlTextDidEndEditing(QLineEdit* field)
{
    if (field != m_numberOfSidesTextField)
        return;
    const std::optional<qint64> value = wholeValue(field->text());
    // The upper limit is left to setNumberOfSides: 100 passes here, is refused there, and the
    // field goes back to the current number.
    if (value && *value > 2)
        setNumberOfSides(*value);
    // A refused number shows the setting again; an accepted one shows itself.
    field->setText(QString::number(numberOfSides()));
}

// Subscribing, unsubscribing and the check in processNotification all ask for this name, so one
// override switches the three together.
const char* QLRegularPolygonPropertiesViewController::notificationName() const
{
    return kPolygonNotification;
}

void QLRegularPolygonPropertiesViewController::refreshFields()
{
    m_numberOfSidesTextField->setText(QString::number(numberOfSides()));
}

void QLRegularPolygonPropertiesViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    notificationsObserver().subscribeToNotification(notificationName(), nullptr);
}

void QLRegularPolygonPropertiesViewController::unsubscribeFromNotifications()
{
    // Uses the same name and null sender as the subscription, and undoes the steps in reverse
    // order, with the base class last.
    notificationsObserver().unsubscribeFromNotification(notificationName(), nullptr);
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
}

void QLRegularPolygonPropertiesViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    // The base class sees every notification first, including the one handled here.
    QLModelNotificationsObservingViewController::processNotification(name, fromObject, userInfo);
    if (name == QLatin1String(notificationName()))
        refreshFields();
}

// Registering builds no widgets; a panel is created when its factory runs. The casts give both
// lambdas the common return type ViewController*.
void RegisterToolOptionPanels()
{
    ControllerRegistry& registry = ControllerRegistry::shared();
    registry.registerFactory(QLRegularPolygonPropertiesViewController::kIdentifier, [] {
        return static_cast<ViewController*>(new QLRegularPolygonPropertiesViewController());
    });
    registry.registerFactory(QLStarPropertiesViewController::kStarIdentifier,
        [] { return static_cast<ViewController*>(new QLStarPropertiesViewController()); });
}
