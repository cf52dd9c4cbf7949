/*
 * Builds and runs a text formatting panel whose controls mirror either the selected shapes, the
 * document's default text parameters or the text view being edited. Notifications enter through
 * processNotification, which picks flags and calls updateUIForControls, while caret moves in an
 * edited view lead to updateUIForEditingMode. User actions go the other way: font changes run
 * through applyInEditingMode or applyToSelection, and alignment, spacing and highlighting are sent
 * as actions to the first responder. The field m_editingView decides which of the two modes is in
 * force, so it must be set and cleared together with its typing connection. The active-layer and
 * selection subscriptions stay in place while the panel is hidden; the others follow the base
 * class's subscribe and unsubscribe calls.
 */
#include "ui/panels/QLTextPanelViewController.h"

#include "app/view/QLExpandableViewController.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLTextView.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/shapes/CQLShape.h"
#include "engine/text/CQLParagraphInterface.h"
#include "engine/text/CQLText.h"
#include "engine/text/CQLTextEditingInterface.h"
#include "engine/text/TextParams.h"
#include "engine/undo/ChangeFontFamilyUndoInfo.h"
#include "engine/undo/ChangeFontNameUndoInfo.h"
#include "engine/undo/ChangeFontSizeUndoInfo.h"
#include "engine/undo/TextCommands.h"
#include "engine/undo/TextUndoSupport.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/Bundle.h"
#include "platform/text/FontAliases.h"
#include "platform/text/TextStorage.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/SectionHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Posted by the document's default TextParams. The strings are compared literally in
// processNotification, so a spelling such as "DefaultTextVAlignment", without the usual suffix,
// has to stay the same in both places.
const char* const kDefaultTextNames[] = {"DefaultTextFontDidChange", "DefaultTextSizeDidChange",
    "DefaultTextHAlignmentDidChange", "DefaultTextVAlignment", "DefaultTextSpacingDidChange"};
// Followed on selected shapes that offer the font interface; the paragraph names below need the
// paragraph interface instead, so a shape may be subscribed to one group, both or neither.
const char* const kFontShapeNames[] = {"TextFontDidChange", "TextFontNameDidChange",
    "TextFontSizeDidChange", "ShapeDidEnterTextEditMode"};
const char* const kParagraphShapeNames[] = {
    "TextHorizontalAlignmentDidChange", "TextVerticalAlignmentDidChange", "TextSpacingDidChange"};
// Kept out of the lists above because it is followed for one shape at a time, the one whose text
// view is in m_editingView.
const char kWillExitEditMode[] = "ShapeWillExitTextEditMode";

// Equals Qt::UserRole because that is where QComboBox::addItem puts its user data; the family and
// face lists rely on this when they are read back by role.
constexpr int kRepresentedRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

// The interface comes back untyped, so the kind constant and the cast target must be changed
// together. Callers use the null result to skip shapes without paragraph settings.
CQLParagraphInterface* ParagraphInterfaceOf(CQLShape* shape)
{
    return shape ? static_cast<CQLParagraphInterface*>(
               shape->QueryInterface(CQLText::kParagraphInterfaceKind))
                 : nullptr;
}

// Gives null when there is no shape, no editing interface, or no view of type QLTextView. The
// panel takes a non-null result to mean that the shape is being edited.
QLTextView* TextViewOf(CQLShape* shape)
{
    auto* editing = shape ? static_cast<CQLTextEditingInterface*>(
                        shape->QueryInterface(CQLText::kTextEditingInterfaceKind))
                          : nullptr;
    return editing ? qobject_cast<QLTextView*>(editing->GetTextView()) : nullptr;
}

// Translates to the tags of the horizontal segments: Right gives -1, Center 1, and everything
// else, Natural included, falls to 0 and so shows as Left.
int16_t AlignmentCode(TextAlignment alignment)
{
    if (alignment == TextAlignment::Right)
        return -1;
    if (alignment == TextAlignment::Center)
        return 1;
    return 0;
}

// Translates a line height multiple to the tags of the spacing list. Exact comparison works since
// 1.0, 1.5 and 2.0 have exact binary forms. A multiple of 0, as in a style that sets none, counts
// as single (-3); 1.2 gives 127.
int32_t SpacingCode(double multiple)
{
    if (multiple == 1.5)
        return -2;
    if (multiple == 2.0)
        return -1;
    if (multiple == 1.0 || multiple == 0)
        return -3;
    return 127;
}

// Carries a pop-up item's tag to the first responder as a control would.
class TaggedItem : public UserInterfaceItem {
public:
    TaggedItem(QString action, qint64 tag)
        : m_action(std::move(action))
        , m_tag(tag)
    {
    }
    Kind itemKind() const override { return Kind::Control; }
    QString action() const override { return m_action; }
    qint64 tag() const override { return m_tag; }
    bool isEnabled() const override { return true; }
    void setEnabled(bool) override { }

private:
    QString m_action;
    qint64 m_tag;
};

// Check marks are set on model items, which needs a QStandardItemModel; with another model, or a
// row out of range, the result is null.
QStandardItem* ItemAt(QComboBox* box, int row)
{
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    return model ? model->item(row) : nullptr;
}

void SetItemState(QComboBox* box, int row, Qt::CheckState state)
{
    // Unchecked is stored as an invalid QVariant, which removes the check indicator altogether.
    // Storing Qt::Unchecked itself would leave an empty box beside the row.
    if (QStandardItem* item = ItemAt(box, row))
        item->setData(
            state == Qt::Unchecked ? QVariant() : QVariant(int(state)), Qt::CheckStateRole);
}

} // namespace

// Lets the font manager call back into the panel while a text view changes its fonts. It is
// installed only for the length of one applyInEditingMode call and keeps no state besides the
// panel pointer.
class QLTextPanelViewController::ConversionDelegate : public FontConversionDelegate {
public:
    explicit ConversionDelegate(QLTextPanelViewController* panel)
        : FontConversionDelegate(panel)
        , m_panel(panel)
    {
    }
    Font convertFontForSharedFontManager(const Font& font) override
    {
        return m_panel->convertFontForSharedFontManager(font);
    }

private:
    QLTextPanelViewController* m_panel;
};

QLTextPanelViewController::QLTextPanelViewController(QObject* parent)
    : QLModelNotificationsObservingViewController(parent)
    , m_conversionDelegate(new ConversionDelegate(this))
{
    // The view is built at construction, so the control pointers used by the refresh methods are
    // set before a data source can arrive.
    viewDidLoad();
}

QLTextPanelViewController::~QLTextPanelViewController()
{
    // unsubscribeFromNotifications does not touch the active-layer and layer-selection
    // subscriptions, so the observer is then told to unsubscribe as a whole.
    if (isSubscribed())
        unsubscribeFromNotifications();
    notificationsObserver().unsubscribe();
}

// Creates the controls first and connects them to the handlers as it goes. The family list is
// filled last, and the other values wait for the first refresh, as there is no document yet.
void QLTextPanelViewController::viewDidLoad()
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("textPanelView"));
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->setSpacing(4);

    m_disclosure = AddSectionHeader(view, outer, Localized("Text"),
        [this](QToolButton* button) { toggleContentHeight(button); });

    auto* content = new QWidget(view);
    content->setObjectName(QStringLiteral("textPanelContent"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    outer->addWidget(content);
    outer->addStretch(1);
    // Starts at the expanded height; toggleContentHeight later animates this same constraint.
    m_expandContentConstraint = new LayoutConstraint(content, kExpandedHeight, content);

    m_families = new QComboBox(content);
    m_families->setObjectName(QStringLiteral("fontFamiliesSelector"));
    // An explicit QStandardItemModel, because SetItemState marks rows of mixed selections through
    // the model's items.
    m_families->setModel(new QStandardItemModel(m_families));
    m_faces = new QComboBox(content);
    m_faces->setObjectName(QStringLiteral("fontFamilyFacesSelector"));
    m_faces->setModel(new QStandardItemModel(m_faces));
    grid->addWidget(m_families, 0, 0, 1, 3);
    grid->addWidget(m_faces, 1, 0, 1, 3);
    // activated fires for a choice by the user and not for setCurrentIndex, so refreshing the
    // lists does not apply a font. The face and spacing lists depend on this too.
    connect(m_families, &QComboBox::activated, this, [this] { fontFamilyChanged(); });
    connect(m_faces, &QComboBox::activated, this, [this] { fontFamilyFaceChanged(); });

    m_sizeField = new QLineEdit(content);
    m_sizeField->setObjectName(QStringLiteral("fontSizeField"));
    m_sizeStepper = new QDoubleSpinBox(content);
    m_sizeStepper->setObjectName(QStringLiteral("fontSizeStepper"));
    // This range also bounds typed sizes, since fontSizeChanged passes them through the stepper
    // before they are applied.
    m_sizeStepper->setRange(1, QLFontManager::defaultFontSizeLimit());
    m_sizeStepper->setDecimals(2);
    m_sizeStepper->setSingleStep(1);
    // Without this, each digit typed into the stepper would be applied as a size of its own.
    m_sizeStepper->setKeyboardTracking(false);
    m_sizeStepper->setFixedWidth(22);
    grid->addWidget(new QLabel(Localized("Size"), content), 2, 0);
    grid->addWidget(m_sizeField, 2, 1);
    grid->addWidget(m_sizeStepper, 2, 2);
    connect(m_sizeField, &QLineEdit::returnPressed, this, [this] { fontSizeChanged(m_sizeField); });
    // Connected after setRange, which moves the initial value from 0 to 1 and would otherwise
    // count as a size change. m_updating keeps out values written by a refresh.
    connect(m_sizeStepper, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_updating)
            fontSizeChanged(m_sizeStepper);
    });

    // Each segment carries its model value in the "tag" property, which selectByTag and
    // tagOfSelected read. The position matters as well: the alignment handlers use the segment
    // index to pick an action name, so reordering segments means reordering kActions.
    const auto makeSegments = [content](const QString& name,
                                  std::initializer_list<std::pair<const char*, int>> segments) {
        auto* control = new QLPSegmentedView(content);
        control->setObjectName(name);
        auto* layout = new QHBoxLayout(control);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const auto& [title, tag] : segments) {
            auto* segment = new QPushButton(Localized(title), control);
            segment->setCheckable(true);
            segment->setProperty("tag", tag);
            layout->addWidget(segment);
        }
        control->awakeFromNib();
        // No segment is chosen until a refresh has read real values.
        control->setSelectedIndex(-1);
        return control;
    };
    m_horizontal = makeSegments(
        QStringLiteral("horizontalAlignmentSelector"), {{"Left", 0}, {"Center", 1}, {"Right", -1}});
    m_vertical = makeSegments(
        QStringLiteral("verticalAlignmentSelector"), {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
    m_horizontal->setAction([this](QLPSegmentedView*) { horizontalAlignmentChanged(); });
    m_vertical->setAction([this](QLPSegmentedView*) { verticalAlignmentChanged(); });
    grid->addWidget(m_horizontal, 3, 0, 1, 3);
    grid->addWidget(m_vertical, 4, 0, 1, 3);

    m_spacing = new QComboBox(content);
    m_spacing->setObjectName(QStringLiteral("lineSpacingSelector"));
    for (const auto& [title, tag] :
        {std::pair {"Single", -3}, {"1 1/2 Spacing", -2}, {"Double", -1}, {"Other", 127}}) {
        m_spacing->addItem(Localized(title));
        // The tags are the line spacing codes used by the text model, kept in their own role and
        // looked up with findData. SpacingCode has to produce the same numbers.
        m_spacing->setItemData(m_spacing->count() - 1, tag, kTagRole);
    }
    // Adding the first item to an empty combo box makes it current, so the selection is cleared to
    // avoid showing "Single" before anything was read.
    m_spacing->setCurrentIndex(-1);
    grid->addWidget(new QLabel(Localized("Spacing"), content), 5, 0);
    grid->addWidget(m_spacing, 5, 1, 1, 2);
    connect(m_spacing, &QComboBox::activated, this, [this] { lineSpacingChanged(); });

    m_highlight = new QCheckBox(Localized("Highlight Clipped Text"), content);
    m_highlight->setObjectName(QStringLiteral("highlightClippedTextCheckbox"));
    grid->addWidget(m_highlight, 6, 0, 1, 3);
    connect(m_highlight, &QCheckBox::clicked, this, [this] { highlightClippedTextChanged(); });

    setView(view);
    fillFontFamiliesSelector();
}

// Life cycle ----------------------------------------------------------------------------------

Layer* QLTextPanelViewController::activeLayer() const
{
    CDocument* doc = document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

TextParams* QLTextPanelViewController::defaultText() const
{
    CDocument* doc = document();
    return doc ? doc->GetDefaultTextParams() : nullptr;
}

// Moves the always-on subscriptions from the former document to the new one and then shows the new
// state. With a null source it stops after unsubscribing and leaves the controls as they are.
void QLTextPanelViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    if (dataSource == globalContextDataSource())
        return;
    // The base class has to hold the new source before the lines below, because they reach the
    // document through document().
    QLModelNotificationsObservingViewController::setGlobalContextDataSource(dataSource);
    unsubscribeFromVisibilityIndepentedtNotifications();
    if (!dataSource)
        return;
    subscribeToVisibilityIndepentedtNotifications();
    UpdateFontManagerFromSelection(activeLayer());
    refresh();
    // The drawing's setting may have changed while another panel showed it.
    updateHighlightClippedTextCheckbox();
}

// Notifications about shapes and defaults are not followed while the panel is out of view, so the
// controls are read afresh before it shows.
void QLTextPanelViewController::viewWillAppear()
{
    QLModelNotificationsObservingViewController::viewWillAppear();
    if (!globalContextDataSource())
        return;
    refresh();
    updateHighlightClippedTextCheckbox();
}

// An open text view takes precedence over the selection, because the attributes at its caret may
// differ from those of the shape as a whole.
void QLTextPanelViewController::refresh()
{
    if (m_editingView)
        updateUIForEditingMode();
    else
        updateUIForControls(kAllFlags);
}

// These two are needed even when the panel is hidden: the shared font manager must follow the
// selection whether or not the controls are visible.
void QLTextPanelViewController::subscribeToVisibilityIndepentedtNotifications()
{
    CDocument* doc = document();
    if (!doc)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    observer.subscribeToNotification(kDBDocumentActiveLayerDidChange, doc);
    if (Layer* layer = doc->GetActiveLayer())
        observer.subscribeToNotification(kLayerSelectionDidChange, layer);
}

void QLTextPanelViewController::unsubscribeFromVisibilityIndepentedtNotifications()
{
    QLPObjCNotificationObserver& observer = notificationsObserver();
    // Passing nullptr instead of a sender means no pointer to the previous document or layer is
    // needed, which matters because document() may already answer for another one.
    observer.unsubscribeFromNotification(kDBDocumentActiveLayerDidChange, nullptr);
    observer.unsubscribeFromNotification(kLayerSelectionDidChange, nullptr);
}

// Runs after the document is known and does nothing more than the base class without one. Shape
// subscriptions come last and may also put the panel in editing mode, if a selected shape already
// has a text view.
void QLTextPanelViewController::subscribeToNotifications()
{
    QLModelNotificationsObservingViewController::subscribeToNotifications();
    CDocument* doc = document();
    if (!doc)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    for (const char* name : kDefaultTextNames)
        observer.subscribeToNotification(name, doc->GetDefaultTextParams());
    observer.subscribeToNotification(kDocumentHideClippedTextBoundsDidChange, doc);
    subscribeToShapeRelatedNotifications();
}

void QLTextPanelViewController::unsubscribeFromNotifications()
{
    QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
    QLPObjCNotificationObserver& observer = notificationsObserver();
    for (const char* name : kDefaultTextNames)
        observer.unsubscribeFromNotification(name, nullptr);
    observer.unsubscribeFromNotification(kDocumentHideClippedTextBoundsDidChange, nullptr);
    unsubscribeFromShapeRelatedNotifications();
    AppKitServices::notificationCenter().removeObserver(this);
}

// Follows the current selection only, so it has to be run again after each selection change, with
// unsubscribeFromShapeRelatedNotifications before it to drop the former shapes.
void QLTextPanelViewController::subscribeToShapeRelatedNotifications()
{
    Layer* layer = activeLayer();
    if (!layer)
        return;
    QLPObjCNotificationObserver& observer = notificationsObserver();
    // A copy: a notification posted while subscribing must not invalidate the walk.
    const ShapeArray selection = layer->GetSelection();
    for (uint64_t i = 0; i < selection.GetCount(); ++i) {
        CQLShape* shape = selection[i];
        if (FontInterfaceOf(shape)) {
            for (const char* name : kFontShapeNames)
                observer.subscribeToNotification(name, shape);
        }
        if (ParagraphInterfaceOf(shape)) {
            for (const char* name : kParagraphShapeNames)
                observer.subscribeToNotification(name, shape);
        }
        // The first shape found with a text view wins: subscribing sets m_editingView, and the
        // later shapes then skip this branch. Removing the exit subscription first keeps it to a
        // single shape.
        if (!m_editingView) {
            if (QLTextView* textView = TextViewOf(shape)) {
                subscribeToEditingViewNotifications(textView);
                observer.unsubscribeFromNotification(kWillExitEditMode, nullptr);
                observer.subscribeToNotification(kWillExitEditMode, shape);
            }
        }
    }
}

// Also leaves editing mode, since m_editingView belongs to a shape of the former selection. A
// caller that stays subscribed must look for a text view again.
void QLTextPanelViewController::unsubscribeFromShapeRelatedNotifications()
{
    if (m_editingView)
        unsubscribeFromEditingViewNotifications();
    QLPObjCNotificationObserver& observer = notificationsObserver();
    for (const char* name : kFontShapeNames)
        observer.unsubscribeFromNotification(name, nullptr);
    for (const char* name : kParagraphShapeNames)
        observer.unsubscribeFromNotification(name, nullptr);
}

void QLTextPanelViewController::subscribeToEditingViewNotifications(QLTextView* textView)
{
    // A second call would otherwise leave the connection to the former view alive, and one caret
    // move could then refresh the panel on behalf of the wrong view.
    disconnect(m_typingConnection);
    m_editingView = textView;
    // Caret moves and selection changes show the attributes of the text at the caret.
    m_typingConnection = connect(textView, &QLTextView::typingAttributesDidChange, this, [this] {
        if (m_editingView)
            updateUIForEditingMode();
    });
}

void QLTextPanelViewController::unsubscribeFromEditingViewNotifications()
{
    disconnect(m_typingConnection);
    m_editingView = nullptr;
}

// Maps each notification to the smallest set of controls it can affect; a size change, for
// instance, passes only kSizeFlag and leaves the font lists alone.
void QLTextPanelViewController::processNotification(
    const QString& name, void* fromObject, const QVariantMap* userInfo)
{
    Q_UNUSED(userInfo);
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        QLPObjCNotificationObserver& observer = notificationsObserver();
        // Selection changes are posted by the layer, so the subscription has to move to the new
        // active layer or changes there would go unnoticed.
        observer.unsubscribeFromNotification(kLayerSelectionDidChange, nullptr);
        if (Layer* layer = activeLayer())
            observer.subscribeToNotification(kLayerSelectionDidChange, layer);
    } else if (name == QLatin1String(kLayerSelectionDidChange)) {
        // The order matters here. Unsubscribing clears m_editingView, the controls then show the
        // new selection, and subscribing may find a text view again, in which case its caret
        // attributes replace what was just shown.
        if (isViewInWindow()) {
            unsubscribeFromShapeRelatedNotifications();
            updateUIForControls(kAllFlags);
            subscribeToShapeRelatedNotifications();
            if (m_editingView)
                updateUIForEditingMode();
        }
        // Outside the window check on purpose, so the font manager also follows the selection
        // while the panel is hidden.
        UpdateFontManagerFromSelection(activeLayer());
    } else if (name == QLatin1String("TextFontDidChange")) {
        // One notification stands for a change of the whole font, so both name and size are read
        // again.
        updateUIForControls(kFontFlag | kSizeFlag);
    } else if (name == QLatin1String("TextFontNameDidChange")
        || name == QLatin1String("DefaultTextFontDidChange")) {
        updateUIForControls(kFontFlag);
    } else if (name == QLatin1String("TextFontSizeDidChange")
        || name == QLatin1String("DefaultTextSizeDidChange")) {
        updateUIForControls(kSizeFlag);
    } else if (name == QLatin1String("TextHorizontalAlignmentDidChange")
        || name == QLatin1String("DefaultTextHAlignmentDidChange")) {
        updateUIForControls(kHorizontalFlag);
    } else if (name == QLatin1String("TextVerticalAlignmentDidChange")
        || name == QLatin1String("DefaultTextVAlignment")) {
        updateUIForControls(kVerticalFlag);
    } else if (name == QLatin1String("TextSpacingDidChange")
        || name == QLatin1String("DefaultTextSpacingDidChange")) {
        updateUIForControls(kSpacingFlag);
    } else if (name == QLatin1String("ShapeDidEnterTextEditMode")) {
        QLPObjCNotificationObserver& observer = notificationsObserver();
        observer.unsubscribeFromNotification(kWillExitEditMode, nullptr);
        // The cast holds because this name is subscribed to with shapes as senders and nothing
        // else.
        auto* shape = static_cast<CQLShape*>(fromObject);
        if (QLTextView* textView = TextViewOf(shape))
            subscribeToEditingViewNotifications(textView);
        observer.subscribeToNotification(kWillExitEditMode, shape);
        if (m_editingView)
            updateUIForEditingMode();
    } else if (name == QLatin1String(kWillExitEditMode)) {
        // The view is let go before the refresh, so the controls are read from the shapes and no
        // later caret signal reaches a view that is about to leave editing.
        unsubscribeFromEditingViewNotifications();
        updateUIForControls(kAllFlags);
    } else if (name == QLatin1String(kDocumentHideClippedTextBoundsDidChange)) {
        if (isViewInWindow())
            updateHighlightClippedTextCheckbox();
    }
}

// Filling the lists ---------------------------------------------------------------------------

QString QLTextPanelViewController::FamilyOfFontName(const QString& name)
{
    static QHash<QString, QString> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    Font font;
    const QString family = Font::FromName(name, 10, font) ? font.Family() : QString();
    cache.insert(name, family);
    return family;
}

void QLTextPanelViewController::fillFontFamiliesSelector()
{
    // The installed families with the aliased names, asked for once.
    static const QStringList families = FontAliases::AvailableFamilies();
    // Clearing and refilling changes the current index many times; the blocker keeps those steps
    // from being signalled.
    const QSignalBlocker blocker(m_families);
    m_families->clear();
    for (const QString& family : families)
        m_families->addItem(family, family);
    m_families->setCurrentIndex(-1);
}

// Rebuilds the face rows for the current family, or leaves the list empty when no single family is
// shown. As the rows are new each time, check marks from an earlier mixed state vanish with them.
void QLTextPanelViewController::updateFamilyFacesSelector()
{
    const QSignalBlocker blocker(m_faces);
    m_faces->clear();
    if (m_families->currentIndex() < 0)
        return;
    const QString family = m_families->currentData(kRepresentedRole).toString();
    static const std::pair<const char*, unsigned> kFaces[] = {{"Regular", 0}, {"Bold", Font::kBold},
        {"Italic", Font::kItalic}, {"Bold Italic", Font::kBold | Font::kItalic}};
    for (const auto& [title, traits] : kFaces) {
        // Each row stores the face name the font itself reports, so it can be matched against the
        // names in use and passed on as a font name. "Bold Italic" has both bits set, so both
        // arguments are true. The size of 12 has no effect on the name.
        const Font face(family, 12, traits & Font::kBold, traits & Font::kItalic);
        m_faces->addItem(Localized(title), face.FaceName());
    }
    m_faces->setCurrentIndex(-1);
}

// Showing -------------------------------------------------------------------------------------

void QLTextPanelViewController::updateUIForControls(uint8_t flags)
{
    CDocument* doc = document();
    if (!doc)
        return;
    Layer* layer = doc->GetActiveLayer();
    const bool fonts = flags & kFontFlag;
    const bool sizes = flags & kSizeFlag;
    QSet<QString> names;
    QSet<QString> families;
    float size = 0;
    bool multipleSizes = false;
    bool activeOptions = false;
    bool anyParagraph = false;
    int16_t horizontal = 0;
    int16_t vertical = 0;
    int32_t spacing = -3;
    bool horizontalMixed = false;
    bool verticalMixed = false;
    bool spacingMixed = false;

    // A copy of the selection: a notification posted while reading must not invalidate it.
    const ShapeArray selection = layer ? layer->GetSelection() : ShapeArray();
    for (uint64_t i = 0; i < selection.GetCount(); ++i) {
        CQLShape* shape = selection[i];
        // Reported to the properties data source at the end; one supporting shape is enough, and
        // an empty selection counts as active because the panel then edits the defaults.
        if (shape->SupportsAttribute(5))
            activeOptions = true;
        if (CQLFontInterface* font = FontInterfaceOf(shape)) {
            if (fonts) {
                for (const FontRun& run : font->GetFontRuns(nullptr)) {
                    const QString name = QString::fromStdString(run.fFontName);
                    names.insert(name);
                    const QString family = FamilyOfFontName(name);
                    if (!family.isEmpty())
                        families.insert(family);
                }
            }
            if (sizes && !multipleSizes) {
                // Here 0 means "no size seen yet", and zero sizes from a shape are skipped. Sizes
                // 12, 0, 12, 14 leave size at 12 and set multipleSizes at 14; the outer test then
                // spares the remaining shapes.
                for (float s : font->GetFontSizes()) {
                    if (s == 0)
                        continue;
                    if (size == 0) {
                        size = s;
                    } else if (s != size) {
                        multipleSizes = true;
                        break;
                    }
                }
            }
        }
        if (CQLParagraphInterface* paragraph = ParagraphInterfaceOf(shape)) {
            const int16_t h = paragraph->GetHorizontalAlignment();
            const int16_t v = paragraph->GetVerticalAlignment();
            const int32_t sp = paragraph->GetLineSpacing();
            // The first paragraph shape sets the values the others are compared with. A shape can
            // be mixed in itself, reported as -2 for horizontal alignment and 128 for spacing, and
            // then no comparison is needed.
            if (!anyParagraph) {
                anyParagraph = true;
                horizontal = h;
                horizontalMixed = h == -2;
                vertical = v;
                spacing = sp;
                spacingMixed = sp == 128;
            } else {
                // Two shapes with 0 and 1 set the mixed flag, and no segment is selected below.
                // Once set, the flag stays set.
                if ((flags & kHorizontalFlag) && !horizontalMixed && h != horizontal)
                    horizontalMixed = true;
                if ((flags & kVerticalFlag) && !verticalMixed && v != vertical)
                    verticalMixed = true;
                if ((flags & kSpacingFlag) && !spacingMixed && sp != spacing)
                    spacingMixed = true;
            }
        }
    }
    if (selection.GetCount() == 0)
        activeOptions = true;

    TextParams* params = doc->GetDefaultTextParams();
    // Defaults apply only if the shapes gave neither a name nor a size. In a size-only refresh the
    // names are always empty, so a shape with size 14 still keeps the defaults out through the
    // second test.
    if ((fonts || sizes) && names.isEmpty() && size == 0) {
        QString name = QString::fromStdString(params->fFontName);
        Font font;
        // Aliased names resolve; only a name that resolves to nothing is replaced.
        if (!Font::FromName(name, params->fSize, font)) {
            font = Font::SystemFont(params->fSize);
            name = font.FaceName();
            // Re-enters through "DefaultTextFontDidChange"; nothing is held across it.
            params->SetFontName(name.toStdString());
        }
        names.insert(name);
        if (!font.IsNull())
            families.insert(font.Family());
        size = params->fSize;
    }
    // Defaults stand in only when no selected shape has paragraph settings; a single value cannot
    // be mixed, so the flags are cleared.
    if ((flags & (kHorizontalFlag | kVerticalFlag | kSpacingFlag)) && !anyParagraph) {
        horizontal = params->fHorizontalAlignment;
        vertical = int16_t(params->fVerticalAlignment);
        spacing = params->fLineSpacing;
        horizontalMixed = verticalMixed = spacingMixed = false;
    }

    // Raised only here, after the possible SetFontName call above. It is a plain flag and not a
    // counter, so a nested refresh inside the guarded part would lower it too early.
    m_updating = true;
    if (fonts)
        updateFontControlsForFontNames(names, families);
    if (sizes)
        updateFontSizeControlsForFontSize(size, multipleSizes);
    if (flags & kHorizontalFlag)
        selectByTag(m_horizontal, horizontalMixed ? std::nullopt : std::optional<int>(horizontal));
    if (flags & kVerticalFlag)
        selectByTag(m_vertical, verticalMixed ? std::nullopt : std::optional<int>(vertical));
    // findData gives -1 for an unknown code, which clears the list just as a mixed value does.
    if (flags & kSpacingFlag)
        m_spacing->setCurrentIndex(spacingMixed ? -1 : m_spacing->findData(spacing, kTagRole));
    m_updating = false;

    if (m_propertiesDataSource)
        m_propertiesDataSource->controllerHasActiveOptionsWithController(this, activeOptions);
}

// Reads the selected characters, or the typing attributes when there is only a caret, and shows
// them. The vertical alignment is left as it stands, since the attributes read here do not contain
// it.
void QLTextPanelViewController::updateUIForEditingMode()
{
    if (!m_editingView)
        return;
    TextStorage* storage = m_editingView->textStorage();
    const TextRange range = m_editingView->selectedRange();
    QSet<QString> names;
    QSet<QString> families;
    float size = 0;
    bool multipleSizes = false;
    TextAlignment alignment = TextAlignment::Natural;
    double multiple = 0;
    bool alignmentMixed = false;
    bool spacingMixed = false;
    // Folds one set of attributes into the totals. The first flag is needed because Natural and 0
    // are valid values and cannot serve as "nothing seen yet"; fonts need no such flag, as the
    // sets drop repeats.
    const auto take = [&](const TextAttributes& attributes, bool first) {
        const Font font = attributes.EffectiveFont();
        names.insert(font.FaceName());
        families.insert(font.Family());
        const float s = float(font.PointSize());
        if (!multipleSizes && s != 0) {
            if (size == 0)
                size = s;
            else if (s != size)
                multipleSizes = true;
        }
        const ParagraphStyle style = attributes.EffectiveParagraphStyle();
        if (first) {
            alignment = style.alignment;
            multiple = style.lineHeightMultiple;
        } else {
            alignmentMixed = alignmentMixed || style.alignment != alignment;
            spacingMixed = spacingMixed || style.lineHeightMultiple != multiple;
        }
    };
    if (storage && range.length > 0) {
        const AttributedString& text = storage->Attributed();
        bool first = true;
        // The range is cut to the text: location 2 and length 5 in a text of 6 characters end at
        // 6, so characters 2 to 5 are read.
        const qsizetype end = std::min(range.location + range.length, text.Length());
        for (qsizetype i = range.location; i < end; ++i) {
            take(text.AttributesAt(i), first);
            first = false;
        }
    } else {
        take(m_editingView->typingAttributes(), true);
    }
    m_updating = true;
    updateFontControlsForFontNames(names, families);
    updateFontSizeControlsForFontSize(size, multipleSizes);
    selectByTag(
        m_horizontal, alignmentMixed ? std::nullopt : std::optional<int>(AlignmentCode(alignment)));
    const int32_t code = SpacingCode(multiple);
    // Any multiple without a row of its own leaves the list blank here, so "Other" is not selected
    // while editing.
    m_spacing->setCurrentIndex(
        spacingMixed || code == 127 ? -1 : m_spacing->findData(code, kTagRole));
    m_updating = false;
}

void QLTextPanelViewController::updateFontControlsForFontNames(
    const QSet<QString>& names, const QSet<QString>& families)
{
    const QSignalBlocker blocker(m_families);
    // Only the rows marked last time are reset, which avoids a walk over all installed families.
    // This works as long as m_mixedFamilies is updated in each branch below.
    for (const QString& family : std::as_const(m_mixedFamilies)) {
        const int row = m_families->findData(family, kRepresentedRole);
        if (row >= 0)
            SetItemState(m_families, row, Qt::Unchecked);
    }
    if (families.size() == 1) {
        const int row = m_families->findData(*families.cbegin(), kRepresentedRole);
        if (row >= 0)
            m_families->setCurrentIndex(row);
        m_mixedFamilies.clear();
    } else if (families.isEmpty()) {
        m_families->setCurrentIndex(-1);
        m_mixedFamilies.clear();
    } else {
        // A combo box has one current row, so several families are shown as partial check marks
        // with no row current. applyInEditingMode sees the index of -1 and does nothing.
        m_families->setCurrentIndex(-1);
        for (const QString& family : families) {
            const int row = m_families->findData(family, kRepresentedRole);
            if (row >= 0)
                SetItemState(m_families, row, Qt::PartiallyChecked);
        }
        m_mixedFamilies = families;
    }
    // Has to come after the family is chosen, because the faces are built from the current family
    // row.
    updateFamilyFacesSelector();
    if (families.size() != 1)
        return;
    const QSignalBlocker faceBlocker(m_faces);
    // With one name, its row becomes current, or none if the name is not among the four faces.
    // Regular and Bold of one family together leave no row current and mark both partially.
    if (names.size() == 1) {
        m_faces->setCurrentIndex(m_faces->findData(*names.cbegin(), kRepresentedRole));
        return;
    }
    m_faces->setCurrentIndex(-1);
    for (const QString& name : names) {
        const int row = m_faces->findData(name, kRepresentedRole);
        if (row >= 0)
            SetItemState(m_faces, row, Qt::PartiallyChecked);
    }
}

void QLTextPanelViewController::updateFontSizeControlsForFontSize(float size, bool multipleSizes)
{
    const QSignalBlocker blocker(m_sizeStepper);
    // QString::number keeps six significant digits, which hides float noise: 12.1f shows as "12.1"
    // and not as 12.1000003815. The field is blank for mixed or unknown sizes.
    m_sizeField->setText(size == 0 || multipleSizes ? QString() : QString::number(double(size)));
    // With mixed sizes the stepper holds the first size found, so stepping starts from there. A
    // size of 0 is raised to the lower bound of 1.
    m_sizeStepper->setValue(double(size));
}

void QLTextPanelViewController::updateHighlightClippedTextCheckbox()
{
    // The document stores the opposite meaning, hidden bounds, hence the negation. setChecked does
    // not emit clicked, so no action is sent from here.
    if (CDocument* doc = document())
        m_highlight->setChecked(!doc->IsHideClippedTextBounds());
}

// Selects the segment with the given tag, or none for nullopt or an unknown tag. For -1 in the
// horizontal control, whose tags are 0, 1 and -1, the result is index 2.
void QLTextPanelViewController::selectByTag(QLPSegmentedView* control, std::optional<int> tag)
{
    int index = -1;
    if (tag) {
        const QList<QAbstractButton*>& buttons = control->buttons();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i)->property("tag").toInt() == *tag)
                index = int(i);
        }
    }
    control->setSelectedIndex(index);
}

// Answers with the tag and not the index. An empty optional stands for no selection because 0 and
// -1 are both real tags.
std::optional<int> QLTextPanelViewController::tagOfSelected(const QLPSegmentedView* control)
{
    const int index = control->selectedIndex();
    if (index < 0 || index >= control->buttons().size())
        return std::nullopt;
    return control->buttons().at(index)->property("tag").toInt();
}

std::optional<int> QLTextPanelViewController::selectedHorizontalAlignment() const
{
    return tagOfSelected(m_horizontal);
}

std::optional<int> QLTextPanelViewController::selectedVerticalAlignment() const
{
    return tagOfSelected(m_vertical);
}

std::optional<int> QLTextPanelViewController::selectedLineSpacing() const
{
    if (m_spacing->currentIndex() < 0)
        return std::nullopt;
    return m_spacing->currentData(kTagRole).toInt();
}

// Applying ------------------------------------------------------------------------------------

void QLTextPanelViewController::fontFamilyChanged()
{
    // The number names the kind of change: 0 for family, 1 for face, 2 for size. The switch in
    // convertFontForSharedFontManager and the branches of applyToSelection use the same codes.
    if (m_editingView)
        applyInEditingMode(0);
    else
        applyToSelection(0);
}

void QLTextPanelViewController::fontFamilyFaceChanged()
{
    if (m_editingView)
        applyInEditingMode(1);
    else
        applyToSelection(1);
}

// Brings the field and the stepper into agreement and then applies the stepper's value, so both
// ways of entry share one limit and precision: a typed 12.346 is applied as 12.35. An empty field
// is ignored without a beep.
void QLTextPanelViewController::fontSizeChanged(QObject* sender)
{
    if (sender == m_sizeStepper) {
        m_sizeField->setText(QString::number(m_sizeStepper->value()));
    } else if (!m_sizeField->text().trimmed().isEmpty()) {
        bool ok = false;
        const double value = m_sizeField->text().trimmed().toDouble(&ok);
        if (!ok || !(value > 0)) {
            AppKitServices::beeper().beep();
            updateFontSizeControlsForFontSize(float(m_sizeStepper->value()), false);
            return;
        }
        // Without the blocker, valueChanged would call this method again and the size would be
        // applied twice.
        const QSignalBlocker blocker(m_sizeStepper);
        m_sizeStepper->setValue(value);
    } else {
        return;
    }
    if (m_editingView)
        applyInEditingMode(2);
    else
        applyToSelection(2);
}

// Called through ConversionDelegate during the text view's font change, once a kind has been
// stored in m_fontConversionType. It reads the wanted value from the controls, so these must not
// be refreshed before the change is done.
Font QLTextPanelViewController::convertFontForSharedFontManager(const Font& font)
{
    FontManager& manager = FontManager::Shared();
    Font converted;
    switch (m_fontConversionType) {
    case 0:
        converted
            = manager.ConvertToFamily(font, m_families->currentData(kRepresentedRole).toString());
        break;
    // A face replaces the font as a whole and takes over only its point size.
    case 1: {
        Font face;
        if (Font::FromName(
                m_faces->currentData(kRepresentedRole).toString(), font.PointSize(), face))
            converted = face;
        break;
    }
    case 2:
        converted = manager.ConvertToSize(font, m_sizeStepper->value());
        break;
    default:
        break;
    }
    // A failed conversion or an unknown kind hands back the font unchanged, so the text never
    // receives a null font.
    return converted.IsNull() ? font : converted;
}

// Changes fonts by way of the text view: the view asks the font manager, the manager asks the
// delegate, and the delegate asks this panel.
void QLTextPanelViewController::applyInEditingMode(int8_t conversionType)
{
    if ((conversionType == 0 && m_families->currentIndex() < 0)
        || (conversionType == 1 && m_faces->currentIndex() < 0))
        return;
    // Set before changeFont, since the conversion reads it during that call.
    m_fontConversionType = conversionType;
    auto* manager = dynamic_cast<QLFontManager*>(&FontManager::Shared());
    if (manager)
        manager->setConnversionDelegate(m_conversionDelegate);
    // The text view's font change: every font of the selection, or the typing font.
    m_editingView->changeFont();
    // Removed at once, so that font changes started elsewhere are not converted with this panel's
    // values.
    if (manager)
        manager->setConnversionDelegate(nullptr);
    // Checked again because editing may have ended during the change, which clears m_editingView.
    if (m_editingView)
        updateUIForEditingMode();
}

// Changes the selected text shapes through an undo record or, if there are none, the document's
// default text parameters, for which no record is made here.
void QLTextPanelViewController::applyToSelection(int8_t conversionType)
{
    CDocument* doc = document();
    Layer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer)
        return;
    ShapeArray shapes;
    bool hasLocked = false;
    CollectSelectedShapesWithInterface(layer, CQLText::kFontInterfaceKind, &shapes, &hasLocked);
    // Copied before anything is changed, because the notifications of a change can rebuild the
    // lists these values come from. With no current row the string is empty, and the tests below
    // then skip the change.
    const std::string family = m_families->currentData(kRepresentedRole).toString().toStdString();
    const std::string face = m_faces->currentData(kRepresentedRole).toString().toStdString();
    const float size = float(m_sizeStepper->value());
    if (shapes.GetCount() > 0) {
        BaseUndoInfo* record = nullptr;
        if (conversionType == 0 && !family.empty())
            record = new ChangeFontFamilyUndoInfo(shapes, family, layer);
        else if (conversionType == 1 && !face.empty())
            record = new ChangeFontNameUndoInfo(shapes, face, layer);
        else if (conversionType == 2)
            record = new ChangeFontSizeUndoInfo(shapes, layer, size);
        // The record is handed over here and not used or deleted afterwards. The return stands
        // outside the test, so a selection with text shapes never changes the defaults, even if no
        // record was made.
        if (record)
            PerformUndoInfoOnLayer(layer, record);
        return;
    }
    // Locked text in the selection ends the method: the user chose shapes that cannot change, and
    // altering the defaults instead would be a surprise.
    if (hasLocked)
        return;
    TextParams* params = doc->GetDefaultTextParams();
    FontManager& manager = FontManager::Shared();
    Font current;
    if (!Font::FromName(QString::fromStdString(params->fFontName), params->fSize, current))
        current = Font::SystemFont(params->fSize);
    if (conversionType == 0 && !family.empty()) {
        const Font converted = manager.ConvertToFamily(current, QString::fromStdString(family));
        // Equal or failed conversions are dropped, so picking the family already in use posts no
        // change.
        if (!converted.IsNull() && !(converted == current)) {
            params->SetFontName(converted.FaceName().toStdString());
            manager.SetSelectedFont(converted, false);
        }
    } else if (conversionType == 1 && !face.empty()) {
        params->SetFontName(face);
        Font font;
        // The default name is stored either way; only the font manager needs a font that could
        // really be built.
        if (Font::FromName(QString::fromStdString(face), params->fSize, font))
            manager.SetSelectedFont(font, false);
    } else if (conversionType == 2) {
        params->SetFontSize(size);
        manager.SetSelectedFont(current.WithPointSize(size), false);
    }
}

void QLTextPanelViewController::sendToFirstResponder(const char* action, int tag)
{
    // The item must outlive the call below, as the dispatcher receives a pointer to it. With
    // nullptr as target, the choice of receiver is left to the dispatcher.
    TaggedItem item(QString::fromLatin1(action), tag);
    AppKitServices::actionDispatcher().sendAction(
        item.action(), nullptr, ActionSender::fromItem(&item));
}

void QLTextPanelViewController::horizontalAlignmentChanged()
{
    static const char* const kActions[] = {"alignTextLeft:", "alignTextCenter:", "alignTextRight:"};
    const int segment = m_horizontal->selectedIndex();
    // The action name carries the alignment. The number sent along is the segment index, so Right
    // sends 2 and not its own tag of -1.
    if (segment >= 0 && segment < 3)
        sendToFirstResponder(kActions[segment], segment);
}

void QLTextPanelViewController::verticalAlignmentChanged()
{
    static const char* const kActions[] = {"alignTop:", "alignMiddle:", "alignBottom:"};
    const int segment = m_vertical->selectedIndex();
    if (segment >= 0 && segment < 3)
        sendToFirstResponder(kActions[segment], segment);
}

void QLTextPanelViewController::lineSpacingChanged()
{
    // Here one action serves all rows, so the row's tag must travel with it: "Double" sends -1.
    if (m_spacing->currentIndex() >= 0)
        sendToFirstResponder("changeTextSpacing:", m_spacing->currentData(kTagRole).toInt());
}

void QLTextPanelViewController::highlightClippedTextChanged()
{
    sendToFirstResponder("toggleHighlightClippedText:", 0);
    // The click has already flipped the box. Reading the document again makes it show the real
    // setting, even when nobody handled the action.
    updateHighlightClippedTextCheckbox();
}

void QLTextPanelViewController::toggleContentHeight(const QAbstractButton* sender)
{
    // A missing sender counts as unchecked and collapses the content.
    const bool expand = sender && sender->isChecked();
    QLExpandableViewController::animateHeightConstraint(
        m_expandContentConstraint, expand ? kExpandedHeight : kCollapsedHeight);
}

void RegisterTextPanel()
{
    // Only the factory is stored at registration; the controller and its widgets are built each
    // time the factory runs, and the caller receives a fresh object.
    ControllerRegistry::shared().registerFactory(QLTextPanelViewController::kIdentifier,
        [] { return static_cast<ViewController*>(new QLTextPanelViewController()); });
}
