/*
 * Builds the tool palettes and keeps their buttons in line with the document's current tool.
 * Subclass constructors add buttons to m_toolButtons and then call finishLoading, which places
 * them in the grid. A click goes through sendToolAction to SendToolButtonAction, which dispatches
 * a named action with the button's tag. The buttons do not switch themselves on: when the tools
 * controller announces a change, updateToolButtons reads the view's current tool and sets their
 * state from it. Setting a context moves the observation to that context's tools controller.
 */
#include "ui/panels/QLPToolsViewController.h"

#include "app/tools/QLPToolsDraftingDataSource.h"
#include "app/tools/ToolsControllerFactory.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLTool.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPDropDownSelectedImageButton.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/controls/QLTemplateImageButton.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Name of the dynamic property that addToggle writes and toolTag reads; both must use this
// constant.
const char kTagProperty[] = "tag";
constexpr int kButtonSize = 32;

// A tool button as the sender of its action: the dispatcher and the document view controller
// read the tag from it.
class ToolButtonItem final : public UserInterfaceItem {
public:
    ToolButtonItem(QAbstractButton* button, QString action, qint64 tag)
        : m_button(button)
        , m_action(std::move(action))
        , m_tag(tag)
    {
    }

    Kind itemKind() const override { return Kind::Control; }
    QString action() const override { return m_action; }
    qint64 tag() const override { return m_tag; }
    bool isEnabled() const override { return m_button->isEnabled(); }
    // Ignored on purpose: a receiver that validates the sender cannot disable the palette's button
    // through this item.
    void setEnabled(bool) override { }
    QObject* itemObject() override { return m_button; }

private:
    QAbstractButton* m_button;
    QString m_action;
    qint64 m_tag;
};

QString Localized(const QString& text)
{
    return Bundle::mainBundle().localizedString(text);
}

// A short text drawn as a template image: the look of a button whose image is missing.
QImage LabelImage(const QString& label)
{
    // Twice the logical size for sharp text: 32 - 4 = 28 units become 56 pixels. The device pixel
    // ratio set next lets the painter go on working in the 28 units.
    QImage image(QSize(kButtonSize - 4, kButtonSize - 4) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage has undefined contents, so without the fill stray pixels would show around the
    // text.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, kButtonSize - 4, kButtonSize - 4), Qt::AlignCenter | Qt::TextWordWrap,
        label);
    return image;
}

QString ShortLabel(const QString& title)
{
    // "Rectangle" becomes "Recta"; a title of five letters or fewer stays whole.
    return title.left(5);
}

// The bundle's image of that name, or the button's title when the bundle has none.
QImage ButtonImage(const QString& imageName, const QString& title)
{
    const QImage image = QLPLayerButton::imageNamed(imageName);
    return image.isNull() ? LabelImage(ShortLabel(title)) : image;
}

// The image of the variant a drop-down button shows first.
QString VariantImageName(int type, int64_t toolId)
{
    return QLPToolsDraftingDataSource::sharedInstance()
        .resourcesForToolType(int16_t(type), toolId)
        .value(QStringLiteral("imageName"))
        .toString();
}

// The title with the letter that picks the tool, as "Line (l)"; the bare title without one.
QString ToolTip(const QString& title, int64_t type)
{
    const QChar key = QLToolsController::keyForToolType(type);
    return key.isNull() ? title : title + QStringLiteral(" (") + key + QLatin1Char(')');
}

bool IsTextObject(const QWidget* widget)
{
    // qobject_cast accepts null, so a window without a focus widget simply counts as having no
    // text field.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

QLPToolsViewController::QLPToolsViewController(QObject* parent)
    : ViewController(parent)
{
    auto* view = new QWidget();
    // finishLoading casts the view's layout back to QGridLayout without a check, so this layout
    // must not be replaced by another kind.
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(2);
    setView(view);
}

QLPToolsViewController::~QLPToolsViewController()
{
    // The registered callback captures this and would otherwise run on a destroyed palette.
    stopObservingToolChanges();
}

QAbstractButton* QLPToolsViewController::button(const QString& outlet) const
{
    // Finds the first button with this object name; outlets therefore have to be unique within a
    // palette.
    for (QAbstractButton* b : m_toolButtons)
        if (b->objectName() == outlet)
            return b;
    return nullptr;
}

int64_t QLPToolsViewController::toolTag(const QAbstractButton* button)
{
    // A drop-down keeps its tag in its own field, the others in the dynamic property. A null
    // button, or one without the property, gives 0.
    if (auto* dropDown = qobject_cast<const QLPDropDownButton*>(button))
        return dropDown->tag();
    const QVariant tag = button ? button->property(kTagProperty) : QVariant();
    return tag.isValid() ? tag.toLongLong() : 0;
}

QLPToggleButton* QLPToolsViewController::addToggle(
    const QString& outlet, int64_t tag, const QString& title, const QString& imageName)
{
    auto* b = new QLPToggleSelectedColorButton();
    b->setObjectName(outlet);
    // A toggle's tag has two uses: it is sent with the action, and updateToolButtons compares it
    // with the current tool's type. It has to equal what toolType() reports, or the button would
    // not light up.
    b->setProperty(kTagProperty, qlonglong(tag));
    b->setToolTip(ToolTip(Localized(title), tag));
    b->setAccessibleName(Localized(title));
    b->setImage(ButtonImage(imageName, Localized(title)));
    b->setFixedSize(kButtonSize, kButtonSize);
    // The keyboard stays with the drawing, where the tool's actions go.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QAbstractButton::clicked, this, [this, b] { onChangeTool(b); });
    m_toolButtons << b;
    return b;
}

QLPDropDownButton* QLPToolsViewController::addDropDown(const QString& outlet, int type,
    int64_t tag, const QString& title, bool selectedImageKind)
{
    QLPDropDownButton* b
        = selectedImageKind ? new QLPDropDownSelectedImageButton() : new QLPDropDownButton();
    b->setObjectName(outlet);
    // A drop-down needs two numbers: the ID is the tool type it stands for, and the tag is the
    // variant it starts with. The line button has ID 33 and tag -331, so the tooltip's key is
    // looked up with 33 and the image with both.
    b->setID(type);
    b->setTag(int(tag));
    b->setToolTip(ToolTip(Localized(title), type));
    b->setAccessibleName(Localized(title));
    b->setImage(QPixmap::fromImage(ButtonImage(VariantImageName(type, tag), Localized(title))));
    b->setFixedSize(kButtonSize, kButtonSize);
    // Drop-downs report through their own action callback rather than the clicked signal used for
    // toggles.
    b->setAction([this](QLPDropDownButton* sender) { onChangeTool(sender); });
    m_toolButtons << b;
    return b;
}

QAbstractButton* QLPToolsViewController::addPush(
    const QString& outlet, const QString& title, const QString& imageName)
{
    // A template image button: its tint follows the appearance.
    auto* b = new QLTemplateImageButton();
    b->setObjectName(outlet);
    b->setToolTip(Localized(title));
    b->setAccessibleName(Localized(title));
    b->setImage(ButtonImage(imageName, Localized(title)));
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setFocusPolicy(Qt::NoFocus);
    // No click handler is connected here and no tag is set; the caller connects the button itself,
    // as the drafting palette does for 1:1.
    m_toolButtons << b;
    return b;
}

void QLPToolsViewController::finishLoading(const QString& title, int columns)
{
    view()->setWindowTitle(Localized(title));
    auto* grid = static_cast<QGridLayout*>(view()->layout());
    // Fills the grid row by row in the order the buttons were added: with two columns, index 5
    // lands in row 2, column 1. columns must not be 0. The buttons are created without a parent,
    // and adding them to the layout makes the palette's view their parent.
    for (int i = 0; i < m_toolButtons.size(); ++i)
        grid->addWidget(m_toolButtons.at(i), i / columns, i % columns);
    updateToolButtons();
}

QLToolsController* QLPToolsViewController::observedToolsController() const
{
    // Yields null without a context, and also when the context's tools controller is not a
    // WindowToolsController; the palette then observes nothing.
    auto* window = m_context ? dynamic_cast<WindowToolsController*>(m_context->toolsController())
                             : nullptr;
    return window ? &window->controller() : nullptr;
}

void QLPToolsViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    if (m_context)
        stopObservingToolChanges();
    m_context = dataSource;
    if (m_context)
        observeToolChanges();
    // Runs after the switch so that the buttons match the new document at once, without waiting
    // for its next tool change.
    updateToolButtons();
}

void QLPToolsViewController::observeToolChanges()
{
    // Dropping the old registration first keeps a repeated call from registering the callback
    // twice.
    stopObservingToolChanges();
    m_observed = observedToolsController();
    if (!m_observed)
        return;
    // Bound to this one tools controller, so a tool change in another window does not touch these
    // buttons.
    AppKitServices::notificationCenter().addObserver(this, QLToolsController::kToolDidChange,
        m_observed, [this](const PlatformNotification&) { toolDidChange(); });
}

void QLPToolsViewController::stopObservingToolChanges()
{
    AppKitServices::notificationCenter().removeObserver(this);
    m_observed = nullptr;
}

void QLPToolsViewController::toolDidChange()
{
    updateToolButtons();
}

void QLPToolsViewController::updateToolButtons()
{
    QLDocumentScreenView* toolsView = m_context ? m_context->defaultFirstResponder() : nullptr;
    QLTool* tool = toolsView ? toolsView->currentTool() : nullptr;
    // With no context, view or tool, the buttons keep the state they last had rather than all
    // going off.
    if (!tool)
        return;
    const int64_t type = tool->toolType();
    const int64_t id = tool->toolId();
    for (QAbstractButton* b : m_toolButtons) {
        if (auto* dropDown = qobject_cast<QLPDropDownButton*>(b)) {
            // A drop-down gets the id as well as the type, since it stands for several variants of
            // one type.
            dropDown->updateForSelectedTool(int(type), int(id));
        } else if (auto* toggle = qobject_cast<QLPToggleButton*>(b)) {
            // Sets off as well as on: when the type is 34, the rectangle toggle turns on and the
            // other toggles turn off.
            toggle->setToggled(type == toolTag(toggle));
        }
    }
}

void QLPToolsViewController::onChangeTool(QAbstractButton* sender)
{
    sendToolAction(QStringLiteral("changeTool:"), sender);
}

void QLPToolsViewController::sendToolAction(const QString& action, QAbstractButton* sender)
{
    // A "selects" property overrides the tag for sending only. The freehand button is compared by
    // its tag 40 but sends -405.
    const QVariant selects = sender ? sender->property("selects") : QVariant();
    SendToolButtonAction(
        m_context, action, sender, selects.isValid() ? selects.toLongLong() : toolTag(sender));
}

void SendToolButtonAction(QLPDocumentGlobalContextDataSource* context, const QString& action,
    QAbstractButton* sender, int64_t tag)
{
    QLDocument* document = context ? context->document() : nullptr;
    QWidget* window = document ? document->windowForSheet() : nullptr;
    // When a text field has the focus, it moves to the drawing view before the action goes out.
    // Without a document or window this step is skipped, and the action is still sent.
    if (window && IsTextObject(window->focusWidget()))
        if (QLDocumentScreenView* view = context->defaultFirstResponder())
            view->setFocus(Qt::OtherFocusReason);
    // The item lives on the stack for this one call, so a receiver must take what it needs from it
    // and not keep the pointer.
    ToolButtonItem item(sender, action, tag);
    AppKitServices::actionDispatcher().sendAction(action, nullptr, ActionSender::fromItem(&item));
}

QLPToolsDraftingViewController::QLPToolsDraftingViewController(QObject* parent)
    : QLPToolsViewController(parent)
{
    // The order of the calls below is the order on screen, two per row, so inserting a button
    // shifts the ones after it. The base constructor has already created the view used here.
    view()->setObjectName(QStringLiteral("draftingTools"));
    addToggle(QStringLiteral("arrow"), 30, QStringLiteral("Selection"), QStringLiteral("arrow"));
    addToggle(QStringLiteral("rotate"), 50, QStringLiteral("Rotate"), QStringLiteral("rotate"));
    addDropDown(QStringLiteral("marquee"), 51, -512, QStringLiteral("Marquee"));
    addToggle(QStringLiteral("hand"), 52, QStringLiteral("Pan"), QStringLiteral("hand"));
    addDropDown(QStringLiteral("line"), 33, -331, QStringLiteral("Line"));
    addDropDown(QStringLiteral("speciallines"), 32, -327, QStringLiteral("Special Lines"));
    addToggle(QStringLiteral("rect"), 34, QStringLiteral("Rectangle"), QStringLiteral("rectangle"));
    addToggle(QStringLiteral("text"), 31, QStringLiteral("Text"), QStringLiteral("text"));
    addDropDown(QStringLiteral("rcrect"), 35, -351, QStringLiteral("Rounded Rectangle"));
    addDropDown(QStringLiteral("circle"), 36, -362, QStringLiteral("Circle"));
    addToggle(
        QStringLiteral("ellipse"), -365, QStringLiteral("Ellipse"), QStringLiteral("ellipse"));
    addDropDown(QStringLiteral("arc"), 37, -371, QStringLiteral("Arc"));
    addToggle(QStringLiteral("irregularpoly"), -391, QStringLiteral("Polygon"),
        QStringLiteral("polygon"));
    addToggle(
        QStringLiteral("polyline"), -392, QStringLiteral("Polyline"), QStringLiteral("polyline"));
    addDropDown(QStringLiteral("parallellines"), 43, -431, QStringLiteral("Parallel Lines"));
    addDropDown(QStringLiteral("regularpoly"), 44, -441, QStringLiteral("Regular Polygon"));
    addToggle(QStringLiteral("bezier"), -401, QStringLiteral("Bezier"), QStringLiteral("bezier"));
    addToggle(QStringLiteral("spline"), -402, QStringLiteral("Spline"), QStringLiteral("spline"));
    // The open freehand tool reports type 40 for both its variants: the button selects the
    // fitted one and shows on for either.
    QLPToggleButton* freehand = addToggle(QStringLiteral("freehandline"), 40,
        QStringLiteral("Freehand Line"), QStringLiteral("freehand-fitted"));
    // Read by sendToolAction. Putting -405 in the tag instead would leave the button off, because
    // the comparison is with the reported type 40.
    freehand->setProperty("selects", qlonglong(-405));
    addToggle(QStringLiteral("freehandshape"), -404, QStringLiteral("Freehand Shape"),
        QStringLiteral("freehand-shape"));
    addToggle(QStringLiteral("star"), 46, QStringLiteral("Star"), QStringLiteral("star"));
    addToggle(
        QStringLiteral("markerdatum"), -451, QStringLiteral("Marker"), QStringLiteral("marker"));
    addToggle(QStringLiteral("repeatedpaste"), -452, QStringLiteral("Repeated Paste"),
        QStringLiteral("repeated-paste"));
    addToggle(QStringLiteral("editdatum"), -453, QStringLiteral("Edit Datum"),
        QStringLiteral("edit-datum"));
    addToggle(QStringLiteral("dropper"), 47, QStringLiteral("Attribute Dropper"),
        QStringLiteral("dropper"));
    addToggle(QStringLiteral("zoom"), 42, QStringLiteral("Zoom"), QStringLiteral("zoom"));
    QAbstractButton* oneToOne
        = addPush(QStringLiteral("view1to1"), QStringLiteral("1:1"), QStringLiteral("view-1to1"));
    connect(oneToOne, &QAbstractButton::clicked, this, [this, oneToOne] { onZoom1To1(oneToOne); });
    // Must follow the last added button: one added later would be in m_toolButtons but not in the
    // grid.
    finishLoading(QStringLiteral("Drafting Tools"), 2);
}

void QLPToolsDraftingViewController::onZoom1To1(QAbstractButton* sender)
{
    // This button has neither a "selects" nor a "tag" property, so the action goes out with tag 0.
    sendToolAction(QStringLiteral("zoom1To1:"), sender);
}

QLPToolsDimensionViewController::QLPToolsDimensionViewController(QObject* parent)
    : QLPToolsViewController(parent)
{
    view()->setObjectName(QStringLiteral("dimensionTools"));
    // The buttons of this palette are plain toggles, so each tag is both the number sent and the
    // type that lights the button: 540 to 547 for the dimensions and 53 for measuring.
    addToggle(QStringLiteral("dimensionHorizontalButton"), 540,
        QStringLiteral("Horizontal Dimension"), QStringLiteral("dimension-horizontal"));
    addToggle(QStringLiteral("dimensionVerticalButton"), 541, QStringLiteral("Vertical Dimension"),
        QStringLiteral("dimension-vertical"));
    addToggle(QStringLiteral("dimensionSlopeButton"), 542, QStringLiteral("Aligned Dimension"),
        QStringLiteral("dimension-aligned"));
    addToggle(QStringLiteral("dimensionPerpendicularButton"), 543,
        QStringLiteral("Perpendicular Dimension"), QStringLiteral("dimension-perpendicular"));
    addToggle(QStringLiteral("dimensionDiameterButton"), 544, QStringLiteral("Diameter Dimension"),
        QStringLiteral("dimension-diameter"));
    addToggle(QStringLiteral("dimensionRadiusButton"), 545, QStringLiteral("Radius Dimension"),
        QStringLiteral("dimension-radius"));
    addToggle(QStringLiteral("dimensionCircleMarkButton"), 546, QStringLiteral("Center Mark"),
        QStringLiteral("dimension-center-mark"));
    addToggle(QStringLiteral("dimensionAngularButton"), 547, QStringLiteral("Angular Dimension"),
        QStringLiteral("dimension-angular"));
    addToggle(
        QStringLiteral("measureButton"), 53, QStringLiteral("Measure"), QStringLiteral("measure"));
    finishLoading(QStringLiteral("Dimension Tools"), 2);
}

void RegisterToolsPalettes()
{
    ControllerRegistry& registry = ControllerRegistry::shared();
    // The factory creates a new palette on each call, so two windows do not share buttons or an
    // observed controller. The names are lookup keys and have to match what callers ask the
    // registry for.
    registry.registerFactory(QStringLiteral("Drafting Tools"),
        [] { return static_cast<ViewController*>(new QLPToolsDraftingViewController()); });
    registry.registerFactory(QStringLiteral("Dimension Tools"),
        [] { return static_cast<ViewController*>(new QLPToolsDimensionViewController()); });
}
