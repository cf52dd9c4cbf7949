/*
 * Builds the panel for fill, parallel line and pen colours, opacity, line weight, dash style and
 * end marks, and keeps it in step with an attribute helper that exists while a context is set.
 * Values flow from the helper into the update methods, and edits flow back through its setters, so
 * handlers rely on signals that code-driven changes do not send, or block them. Popovers are tied
 * to their row by title, which is the segue identifier they were opened with. What is visible
 * depends on availability and on the disclosure buttons, which updateSectionsShown() combines.
 */
#include "ui/panels/attributes/QLPPropertiesColorsLinesController.h"

#include "app/view/QLExpandableViewController.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/Formatter.h"
#include "ui/controls/QLEndMarkImage.h"
#include "ui/controls/QLLineStyleImage.h"
#include "ui/panels/attributes/AttributeSetters.h"
#include "ui/panels/attributes/QLPFillModelView.h"
#include "ui/panels/attributes/QLPTypedNumber.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

constexpr int kLineStyleCount = 16;
constexpr int kEndMarkCount = 16;
// The first three identifiers open opacity popovers and the three ending in "Color" open fill
// choosers. They also become the popover's title, which later callbacks compare to find the row,
// so the six strings must stay distinct and untranslated.
const QString kFill = QStringLiteral("Fill");
const QString kParallelLine = QStringLiteral("ParallelLine");
const QString kPen = QStringLiteral("Pen");
const QString kFillColor = QStringLiteral("FillColor");
const QString kParallelLineColor = QStringLiteral("ParallelLineColor");
const QString kPenColor = QStringLiteral("PenColor");

QString Localized(const char* text)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(text));
}

QString OpacityText(float fraction)
{
    if (fraction == -1)
        return QString();
    return QString::number(std::lround(fraction * 100)) + QLatin1Char('%');
}

// Halves move away from zero: 12.5 gives 13 and -12.5 gives -13.
int RoundHalfAway(double v)
{
    return int(std::lround(v));
}

// Carries the widgets of one row out of makeRow so that they can be stored in the members. It owns
// nothing; the widgets belong to their Qt parents.
struct Row {
    QLPFillModelBorderView* border;
    QLineEdit* opacity;
    QAbstractButton* opacityButton;
    QWidget* widget;
};

} // namespace

const Formatter& QLPPropertiesColorsLinesController::lineWeightFormatter()
{
    static const QLLineWeightComboBoxFormatter formatter;
    return formatter;
}

// Index 3, for example, gives the placeholder character, two spaces and "1". An index outside the
// labels gives an invalid QVariant.
QVariant QLPPropertiesColorsLinesController::lineWidthItemValue(int index)
{
    if (index < 0 || index >= lineWidthLabels().size())
        return {};
    // The weight's picture, two spaces and the label.
    return QVariant::fromValue(AttributedString(
        QString(QChar::ObjectReplacementCharacter) + QStringLiteral("  ") + lineWidthLabels()[index]));
}

// The order is a contract: the position is what goes to the helper as the line width index, the
// first three are the hairlines that lineWidthChanged() matches by name, and the constructor's
// table of point values runs parallel to it.
const QStringList& QLPPropertiesColorsLinesController::lineWidthLabels()
{
    static const QStringList labels {QStringLiteral("H"), QStringLiteral("2H"), QStringLiteral("3H"),
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
        QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("11"), QStringLiteral("13")};
    return labels;
}

// Builds the whole widget tree without a document. The attribute helper does not exist yet at this
// stage, which is why the handlers connected here test for it before they write anything.
QLPPropertiesColorsLinesController::QLPPropertiesColorsLinesController(QObject* parent)
    : ViewController(parent)
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("colorsLinesView"));
    root->setWindowTitle(Localized("Colors & Lines"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);

    // A sub-section: a disclosure button over content whose height is constrained.
    auto section = [&](const char* title, int tag, QWidget*& content) {
        auto* toggle = new QToolButton(root);
        toggle->setObjectName(QStringLiteral("toggleSection%1").arg(tag));
        toggle->setText(Localized(title));
        toggle->setCheckable(true);
        toggle->setChecked(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setArrowType(Qt::DownArrow);
        toggle->setAutoRaise(true);
        // toggleContentHeight() reads the tag back to pick the constraint: 0 for colours, 1 for
        // stroke, 2 for end marks. The same number indexes the toggle and content arrays.
        toggle->setProperty("tag", tag);
        // clicked is not sent by setChecked(), so setting the initial state in code starts no
        // animation.
        connect(toggle, &QToolButton::clicked, this, [this, toggle] { toggleContentHeight(toggle); });
        layout->addWidget(toggle);
        content = new QWidget(root);
        content->setObjectName(QStringLiteral("section%1Content").arg(tag));
        layout->addWidget(content);
        m_sectionToggles[tag] = toggle;
        m_sectionContents[tag] = content;
    };

    QWidget* colors = nullptr;
    section("Colors", 0, colors);
    auto* colorsLayout = new QVBoxLayout(colors);
    colorsLayout->setContentsMargins(0, 0, 0, 0);
    colorsLayout->setSpacing(0);
    auto makeRow = [&](const char* label, const QString& prefix, QLPFillModelView* well,
                       const QString& colorSegue, const QString& opacitySegue) {
        auto* row = new QWidget(colors);
        row->setObjectName(prefix + QStringLiteral("Row"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        h->addWidget(new QLabel(Localized(label), row));
        auto* border = new QLPFillModelBorderView(row);
        border->setObjectName(prefix + QStringLiteral("View"));
        border->setFixedSize(60, 24);
        auto* bh = new QHBoxLayout(border);
        bh->setContentsMargins(2, 2, 2, 2);
        bh->setSpacing(2);
        well->setParent(border);
        well->setObjectName(QStringLiteral("fillModelView"));
        // Mouse presses pass through the well to the border view behind it, which therefore
        // receives clicks on the colour itself as well.
        well->setAttribute(Qt::WA_TransparentForMouseEvents);
        bh->addWidget(well, 1);
        auto* button = new QToolButton(border);
        button->setObjectName(QStringLiteral("fillModelButton"));
        button->setArrowType(Qt::DownArrow);
        button->setAutoRaise(true);
        bh->addWidget(button);
        border->setFillModelView(well);
        border->setFillModelButton(button);
        // The lambda keeps its own copy of the identifier, because it runs long after makeRow has
        // returned.
        connect(button, &QToolButton::clicked, this,
            [this, colorSegue, border] { performSegue(colorSegue, border); });
        h->addWidget(border);
        auto* holder = new QLPOpacityTextFieldHodler(row);
        auto* hh = new QHBoxLayout(holder);
        hh->setContentsMargins(2, 1, 2, 1);
        auto* field = new QLineEdit(holder);
        field->setObjectName(prefix + QStringLiteral("OpacityTextField"));
        field->setFixedWidth(48);
        field->setFrame(false);
        hh->addWidget(field);
        h->addWidget(holder);
        auto* opacityButton = new QLPOpacityButton(row);
        opacityButton->setObjectName(prefix + QStringLiteral("OpacityButton"));
        opacityButton->setFixedSize(18, 18);
        connect(opacityButton, &QPushButton::clicked, this,
            [this, opacitySegue, opacityButton] { performSegue(opacitySegue, opacityButton); });
        h->addWidget(opacityButton);
        h->addStretch(1);
        // textEdited is sent for typing but not for setText(), so neither a refresh from the
        // document nor the rewriting done inside the handler calls it again.
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
        connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
        colorsLayout->addWidget(row);
        return Row {border, field, opacityButton, row};
    };
    const Row fill = makeRow("Fill", QStringLiteral("fill"), new QLPFillColorView(), kFillColor, kFill);
    auto* gap1 = new QWidget(colors);
    colorsLayout->addWidget(gap1);
    const Row parallel = makeRow("Parallel", QStringLiteral("parallelLine"),
        new QLPParallelColorView(), kParallelLineColor, kParallelLine);
    auto* gap2 = new QWidget(colors);
    colorsLayout->addWidget(gap2);
    const Row pen = makeRow("Pen", QStringLiteral("pen"), new QLPPenColorView(), kPenColor, kPen);
    m_fillView = fill.border;
    m_fillOpacity = fill.opacity;
    m_fillOpacityButton = fill.opacityButton;
    m_parallelView = parallel.border;
    m_parallelOpacity = parallel.opacity;
    m_parallelOpacityButton = parallel.opacityButton;
    m_penView = pen.border;
    m_penOpacity = pen.opacity;
    m_penOpacityButton = pen.opacityButton;
    // Rows and gaps collapse by their constants: applyAvailability() switches a row between 30 and
    // 0 and a gap between 6 and 0.
    m_fillHeight = new LayoutConstraint(fill.widget, 30, this);
    m_parallelHeight = new LayoutConstraint(parallel.widget, 30, this);
    m_penHeight = new LayoutConstraint(pen.widget, 30, this);
    m_fillToParallel = new LayoutConstraint(gap1, 6, this);
    m_parallelToPen = new LayoutConstraint(gap2, 6, this);
    m_expandColor = new LayoutConstraint(colors, m_expandColorHeight, this);

    QWidget* stroke = nullptr;
    section("Stroke", 1, stroke);
    auto* strokeLayout = new QGridLayout(stroke);
    strokeLayout->setContentsMargins(0, 0, 0, 0);
    // Line weights are in points.
    strokeLayout->addWidget(new QLabel(Localized("Weight (pt)"), stroke), 0, 0);
    m_lineWidth = new QComboBox(stroke);
    m_lineWidth->setObjectName(QStringLiteral("lineWidthComboBox"));
    m_lineWidth->setEditable(true);
    // Without this, Enter would add the typed weight to the list, and positions would no longer
    // match the labels and line width indexes.
    m_lineWidth->setInsertPolicy(QComboBox::NoInsert);
    // The default completer could fill in a listed label while a weight is still being typed.
    m_lineWidth->setCompleter(nullptr);
    m_lineWidth->addItems(lineWidthLabels());
    for (int i = 0; i < m_lineWidth->count(); ++i)
        m_lineWidth->setItemData(i, lineWidthItemValue(i), Qt::UserRole);
    // Each entry's weight in points, the hairlines' among them.
    const double points[] = {0.24, 0.48, 0.72, 1, 2, 3, 5, 7, 9, 11, 13};
    // The loop stops at the shorter of list and table, so a label without a point value merely
    // goes without a tooltip.
    for (int i = 0; i < m_lineWidth->count() && i < int(std::size(points)); ++i)
        m_lineWidth->setItemData(i, QStringLiteral("%1 pt").arg(points[i]), Qt::ToolTipRole);
    m_lineWidth->setCurrentIndex(-1);
    // The field shows only the weight of a chosen item and takes any typed text.
    AttachFormatter(m_lineWidth->lineEdit(), lineWeightFormatter());
    strokeLayout->addWidget(m_lineWidth, 0, 1);
    // activated is sent for a choice by the user and not for setCurrentIndex(), so
    // updateLineWidth() can move the selection without writing to the document. The edit text is
    // replaced first, because the field should show the bare weight.
    connect(m_lineWidth, &QComboBox::activated, this, [this](int i) {
        m_lineWidth->setEditText(
            lineWeightFormatter().stringForObjectValue(m_lineWidth->itemData(i, Qt::UserRole)));
        comboBoxSelectionDidChange(i);
    });
    connect(m_lineWidth->lineEdit(), &QLineEdit::editingFinished, this, [this] { lineWidthChanged(); });
    strokeLayout->addWidget(new QLabel(Localized("Style"), stroke), 1, 0);
    m_lineStyle = new QComboBox(stroke);
    m_lineStyle->setObjectName(QStringLiteral("lineStylePopUp"));
    m_lineStyle->setIconSize(QSize(62, 13));
    // The item data runs from 1 to 16, one above the list position. Both the drawing of the
    // samples and the commit read this data and not the position.
    for (int i = 0; i < kLineStyleCount; ++i)
        m_lineStyle->addItem(QString(), i + 1);
    m_lineStyle->setCurrentIndex(-1);
    connect(m_lineStyle, &QComboBox::activated, this, [this] { lineStyleChanged(); });
    m_lineStyle->installEventFilter(this);
    strokeLayout->addWidget(m_lineStyle, 1, 1);
    m_expandStroke = new LayoutConstraint(stroke, 55, this);
    // A second constraint on the same widget, with height 0, hides the section when the attribute
    // does not apply. It starts inactive so that the section has its normal height until
    // availability is known.
    m_strokeHidden = new LayoutConstraint(stroke, 0, this);
    m_strokeHidden->setActive(false);

    QWidget* ends = nullptr;
    section("End Marks", 2, ends);
    auto* endsLayout = new QGridLayout(ends);
    endsLayout->setContentsMargins(0, 0, 0, 0);
    auto endRow = [&](int r, const QString& prefix, QPointer<QComboBox>& popUp,
                      QPointer<QLineEdit>& ratio, QPointer<QSpinBox>& stepper) {
        popUp = new QComboBox(ends);
        popUp->setObjectName(prefix + QStringLiteral("PopUp"));
        popUp->addItem(Localized("None"));
        // Each mark shows as its picture; its name stays for the tooltip and screen readers.
        popUp->setIconSize(QSize(40, 13));
        // Position 0 is taken by "None", so the loop starts at 1 and position equals mark kind
        // from 0 to 15. endCap1Changed() and updateEndCap1() depend on that match.
        for (int k = 1; k < kEndMarkCount; ++k) {
            popUp->addItem(QIcon(QPixmap::fromImage(EndMarkImage(k, QSizeF(40, 13)))), QString());
            popUp->setItemData(k, Localized("Mark %1").arg(k), Qt::ToolTipRole);
            popUp->setItemData(k, Localized("Mark %1").arg(k), Qt::AccessibleTextRole);
        }
        endsLayout->addWidget(popUp, r, 0);
        ratio = new QLineEdit(ends);
        ratio->setObjectName(prefix + QStringLiteral("RatioTextField"));
        ratio->setFixedWidth(56);
        endsLayout->addWidget(ratio, r, 1);
        stepper = new QSpinBox(ends);
        stepper->setObjectName(prefix + QStringLiteral("RatioStepper"));
        // The stepper counts in percent, within the same limits that controlTextDidChange() sets
        // for the ratio field: 1 to 1000 stands for ratios of 0.01 to 10.
        stepper->setRange(1, 1000);
        stepper->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        stepper->setFixedWidth(20);
        // Only its arrows show: the ratio field beside it holds the text.
        stepper->setFocusPolicy(Qt::NoFocus);
        QPalette arrowsOnly = stepper->palette();
        arrowsOnly.setColor(QPalette::Text, Qt::transparent);
        arrowsOnly.setColor(QPalette::Base, Qt::transparent);
        stepper->setPalette(arrowsOnly);
        endsLayout->addWidget(stepper, r, 2);
        // The parameters are references to the members, so the handlers get plain pointers to the
        // widgets of this row.
        QLineEdit* field = ratio;
        QSpinBox* step = stepper;
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
        connect(field, &QLineEdit::editingFinished, this,
            [this, field] { controlTextDidEndEditing(field); });
        // Unlike textEdited, valueChanged is also sent for setValue(), so code that sets the
        // stepper has to block its signals.
        connect(step, &QSpinBox::valueChanged, this, [this, step] { ratioChanged(step); });
    };
    endRow(0, QStringLiteral("endMarkStart"), m_endMarkStart, m_startRatio, m_startStepper);
    endRow(1, QStringLiteral("endMarkEnd"), m_endMarkEnd, m_endRatio, m_endStepper);
    connect(m_endMarkStart, &QComboBox::activated, this, [this] { endCap1Changed(); });
    connect(m_endMarkEnd, &QComboBox::activated, this, [this] { endCap2Changed(); });
    m_expandEndMark = new LayoutConstraint(ends, 93, this);
    m_endMarkHidden = new LayoutConstraint(ends, 0, this);
    m_endMarkHidden->setActive(false);
    layout->addStretch(1);
    setView(root);
}

// Both sources of callbacks are stopped before the members go. The popover is deleted outright and
// not dismissed: it is a child of the window, its content has this controller as delegate, and a
// dismissed popover would be deleted later, when the delegate is already gone.
QLPPropertiesColorsLinesController::~QLPPropertiesColorsLinesController()
{
    if (m_cocoaObserver)
        m_cocoaObserver->unsubscribe();
    if (m_attrManager)
        m_attrManager->endObserving();
    if (m_popover)
        delete m_popover.data();
}

CDocument* QLPPropertiesColorsLinesController::engineDocument() const
{
    return m_context ? EngineDocumentOf(m_context) : nullptr;
}

// The observer is created on first use, so unsubscribe() can be called here before anything was
// subscribed. The destructor tests the member directly to avoid creating one just to stop it.
QLPObjCNotificationObserver& QLPPropertiesColorsLinesController::cocoaObserver()
{
    if (!m_cocoaObserver)
        m_cocoaObserver = std::make_unique<QLPObjCNotificationObserver>(this);
    return *m_cocoaObserver;
}

void QLPPropertiesColorsLinesController::subscribe()
{
    // The current document is passed along, so a change of context has to unsubscribe first and
    // then call this again.
    cocoaObserver().subscribeToNotification(
        QLNotifications::documentDashStyleDidChangeNotificationName(), engineDocument());
    if (m_attrManager)
        m_attrManager->startObserving();
}

void QLPPropertiesColorsLinesController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* context)
{
    // The old subscriptions are ended while m_context still names the old document.
    if (m_context) {
        cocoaObserver().unsubscribe();
        if (m_attrManager)
            m_attrManager->endObserving();
    }
    // Must precede the lines below, because engineDocument() reads m_context and the new helper is
    // built for the document it returns.
    m_context = context;
    if (context) {
        m_attrManager = std::make_unique<QLPGeneralAttributeUtils>(engineDocument());
        m_attrManager->setDelegate(this);
        subscribe();
    } else {
        m_attrManager.reset();
        // The wells hold a document of their own, set by updateRow(). It is cleared here because
        // refresh() returns early without a helper and would leave the old one in place.
        for (QLPFillModelBorderView* row : {m_fillView.data(), m_parallelView.data(), m_penView.data()})
            if (row && row->fillModelView())
                row->fillModelView()->setDocument(nullptr);
    }
    rebuildLineStyleImages();
    refresh();
    if (m_attrManager) {
        const QLPGeneralAttributeAvailability a = m_attrManager->attributeAvailablity();
        m_strokeHidden->setActive(!a.strokeShow);
        m_endMarkHidden->setActive(!a.endMarkShow);
        applyAvailability(a);
    } else {
        // Without a document no availability is known, so both optional sections are shown.
        m_strokeHidden->setActive(false);
        m_endMarkHidden->setActive(false);
    }
    updateSectionsShown();
}

void QLPPropertiesColorsLinesController::updateSectionsShown()
{
    // The colours section has no hiding constraint; it can be folded but not removed. For the
    // other two, an active constraint takes away the header and the content, while folding takes
    // away the content and leaves the header for unfolding.
    const LayoutConstraint* hidden[3] = {nullptr, m_strokeHidden.data(), m_endMarkHidden.data()};
    for (int tag = 0; tag < 3; ++tag) {
        QAbstractButton* toggle = m_sectionToggles[tag];
        QWidget* content = m_sectionContents[tag];
        if (!toggle || !content)
            continue;
        const bool shown = !(hidden[tag] && hidden[tag]->isActive());
        toggle->setVisible(shown);
        content->setVisible(shown && toggle->isChecked());
    }
    // A row reduced to height 0 is hidden as well, so that its controls are neither drawn nor
    // reached with the Tab key.
    for (LayoutConstraint* row : {m_fillHeight.data(), m_parallelHeight.data(), m_penHeight.data()})
        if (row && row->firstItem())
            row->firstItem()->setVisible(row->constant() > 0);
}

// viewWillDisappear() stops observation, so the document may have changed unnoticed in the
// meantime. The pictures and values are therefore read afresh before listening starts again.
void QLPPropertiesColorsLinesController::viewWillAppear()
{
    ViewController::viewWillAppear();
    rebuildLineStyleImages();
    refresh();
    if (m_attrManager)
        m_attrManager->setupColorManager();
    subscribe();
}

void QLPPropertiesColorsLinesController::viewWillDisappear()
{
    ViewController::viewWillDisappear();
    cocoaObserver().unsubscribe();
    if (m_attrManager)
        m_attrManager->endObserving();
}

void QLPPropertiesColorsLinesController::prepareToClose()
{
    if (m_popover)
        m_popover->dismiss();
}

void QLPPropertiesColorsLinesController::rebuildLineStyleImages()
{
    CDocument* doc = engineDocument();
    // The samples are drawn for a particular document; without one the icons stay as they are.
    if (!doc || !m_lineStyle)
        return;
    // The samples are white coverage masks: they take the list's text colour.
    const QColor ink = m_lineStyle->view()->palette().color(QPalette::Text);
    for (int i = 0; i < m_lineStyle->count(); ++i) {
        const QImage image = QLLineStyleImage::tinted(
            QLLineStyleImage::initWithSize(
                QSizeF(62, 13), m_lineStyle->itemData(i).toLongLong(), doc, 0),
            ink);
        m_lineStyle->setItemIcon(i, QIcon(QPixmap::fromImage(image)));
    }
}

bool QLPPropertiesColorsLinesController::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the list is being destroyed it is no combo box any more.
    if (event->type() == QEvent::PaletteChange && watched == m_lineStyle.data())
        rebuildLineStyleImages();
    return ViewController::eventFilter(watched, event);
}

void QLPPropertiesColorsLinesController::processNotification(
    const QString& name, void*, const QVariantMap*)
{
    if (name == QLNotifications::documentDashStyleDidChangeNotificationName())
        rebuildLineStyleImages();
}

// Pulls the values in one go after a time without notifications, which is the case on a change of
// context and when the panel appears. Single changes use the individual update methods.
void QLPPropertiesColorsLinesController::refresh()
{
    QLPGeneralAttributeUtils* m = m_attrManager.get();
    if (!m)
        return;
    updateFill();
    updateFillOpacity(m->fillOpacity());
    updateParallelLine();
    updateParallelLineOpacity(m->parallelLineOpacity());
    updatePen();
    updatePenOpacity(m->penOpacity());
    updateLineWidth(m->lineWidthIndex());
    updateLineStyle(m->lineStyleIndex());
    updateEndCap1(m->endcap1());
    updateEndCap2(m->endcap2());
    updateEndCap1Ratio(m->endcap1Ratio());
    updateEndCap2Ratio(m->endcap2Ratio());
}

// --- Fill rows

void QLPPropertiesColorsLinesController::updateRow(QLPFillModelBorderView* row, const QString& title)
{
    if (!row || !row->fillModelView())
        return;
    row->fillModelView()->setDocument(engineDocument());
    row->fillModelView()->update();
    // An open chooser belongs to one row. Comparing titles keeps a change to the pen, for example,
    // from moving the selection in the chooser for the fill.
    if (m_fillOptions && m_fillOptions->title() == title)
        refreshFillOptionsSelection();
}

void QLPPropertiesColorsLinesController::updateFill()
{
    updateRow(m_fillView, kFillColor);
}

void QLPPropertiesColorsLinesController::updateParallelLine()
{
    updateRow(m_parallelView, kParallelLineColor);
}

void QLPPropertiesColorsLinesController::updatePen()
{
    updateRow(m_penView, kPenColor);
}

// Moves the selection in an open chooser to what its row currently shows. The title leads back to
// the row, and the row's well reports an index and a kind.
void QLPPropertiesColorsLinesController::refreshFillOptionsSelection()
{
    if (!m_fillOptions)
        return;
    const QString title = m_fillOptions->title();
    QLPFillModelBorderView* row = title == kFillColor ? m_fillView.data()
        : title == kParallelLineColor                 ? m_parallelView.data()
        : title == kPenColor                          ? m_penView.data()
                                                      : nullptr;
    if (!row || !row->fillModelView())
        return;
    int index = -1, kind = 0;
    row->fillModelView()->getFillIndex(&index, &kind);
    if (kind == 0) {
        // Kind 0 is the entry at position 0 of the colours, so the other cases shift their index
        // up by one.
        m_fillOptions->setSelectedIndex(0, FillOption::kColors);
    } else if (kind == 1) {
        // Colour index 4, for example, is selected at position 5.
        m_fillOptions->setSelectedIndex(index + 1, FillOption::kColors);
    } else if (m_attrManager) {
        // For other kinds the index covers gradients and patterns together, and the helper splits
        // it. Both start at -1; a gradient of 0 or more wins, and otherwise the pattern is used.
        int64_t gradient = -1, pattern = -1;
        m_attrManager->gradientIndex(&gradient, &pattern, index);
        if (gradient >= 0)
            m_fillOptions->setSelectedIndex(int(gradient) + 1, FillOption::kGradients);
        else
            m_fillOptions->setSelectedIndex(int(pattern) + 1, FillOption::kPatterns);
    }
}

void QLPPropertiesColorsLinesController::updateFillOpacity(float opacity)
{
    if (m_fillOpacity)
        m_fillOpacity->setText(OpacityText(opacity));
}

void QLPPropertiesColorsLinesController::updateParallelLineOpacity(float opacity)
{
    if (m_parallelOpacity)
        m_parallelOpacity->setText(OpacityText(opacity));
}

void QLPPropertiesColorsLinesController::updatePenOpacity(float opacity)
{
    if (m_penOpacity)
        m_penOpacity->setText(OpacityText(opacity));
}

// --- Line weight and style

QString QLPPropertiesColorsLinesController::weightText(float weight)
{
    // Picks the fewest decimals, up to two, that show the weight: 3 gives "3", 2.5 gives "2.5"
    // because 25 is whole, and 2.25 gives "2.25" because 22.5 is not.
    int places = 2;
    if (weight == std::floor(weight))
        places = 0;
    else if (weight * 10 == std::floor(weight * 10))
        places = 1;
    return QString::asprintf("%.*f", places, double(weight));
}

void QLPPropertiesColorsLinesController::updateLineWidth(int index)
{
    if (!m_lineWidth)
        return;
    const QSignalBlocker block(m_lineWidth);
    if (index < 0) {
        // Clearing the current index also empties the edit field, so the text is saved first and
        // put back afterwards.
        const QString text = m_lineWidth->currentText();
        m_lineWidth->setCurrentIndex(-1);
        m_lineWidth->setEditText(text);
    } else if (index < kLineWidthCount) {
        // A listed weight goes through the formatter, as it does when the user picks it, so both
        // ways leave the same text in the field.
        m_lineWidth->setCurrentIndex(index);
        m_lineWidth->setEditText(
            lineWeightFormatter().stringForObjectValue(m_lineWidth->itemData(index, Qt::UserRole)));
    } else if (m_attrManager) {
        // An index at or beyond kLineWidthCount stands for a weight that is not in the list, so no
        // entry is selected and the number itself is written out.
        m_lineWidth->setCurrentIndex(-1);
        m_lineWidth->setEditText(weightText(m_attrManager->lineWeight()));
    }
}

void QLPPropertiesColorsLinesController::comboBoxSelectionDidChange(int index)
{
    if (!m_attrManager || index < 0)
        return;
    // activated also arrives when the current entry is picked again; the comparison keeps that
    // from writing the same value to the document.
    if (index != m_attrManager->lineWidthIndex())
        m_attrManager->setLineWidthIndex(index);
}

// Commits typed text. Hairline labels are matched by name, and other text is read as a number in
// points, checked against the limits, rounded and sent if it differs from the current weight.
void QLPPropertiesColorsLinesController::lineWidthChanged()
{
    if (!m_lineWidth)
        return;
    const QString text = m_lineWidth->currentText().trimmed();
    const int label = int(lineWidthLabels().indexOf(text));
    // The three hairlines have to be caught before the number is parsed, since "2H" starts with a
    // digit and could pass for 2 points. Labels from position 3 on are plain numbers and take the
    // numeric path.
    if (label >= 0 && label < 3) {
        if (m_attrManager && m_attrManager->lineWidthIndex() != label)
            m_attrManager->setLineWidthIndex(label);
        return;
    }
    const double w = LeadingNumber(text);
    // Written as a negated range so that text without a number is refused too: NaN fails both
    // comparisons, whereas testing for w < 0.01 or w > 13.9 would let it through.
    if (!(w >= 0.01 && w <= 13.9)) {
        AppKitServices::beeper().beep();
        updateLineWidth(m_attrManager ? m_attrManager->lineWidthIndex() : -1);
        return;
    }
    // Rounds to hundredths: 1.237 becomes 124 / 100 = 1.24. Rounding before the comparison below
    // lets a repeated commit give the same float as the stored one.
    const float weight = float(std::lround(w * 100)) / 100;
    // A second commit of the same text changes nothing.
    if (m_attrManager && m_attrManager->lineWeight() != weight)
        m_attrManager->setLineWeight(weight);
    if (m_attrManager)
        updateLineWidth(m_attrManager->lineWidthIndex());
}

void QLPPropertiesColorsLinesController::updateLineStyle(int index)
{
    // An index outside the list leaves the box without a selection.
    if (m_lineStyle)
        m_lineStyle->setCurrentIndex(index >= 0 && index < m_lineStyle->count() ? index : -1);
}

void QLPPropertiesColorsLinesController::lineStyleChanged()
{
    if (m_attrManager && m_lineStyle && m_lineStyle->currentIndex() >= 0)
        m_attrManager->setLineStyleIndex(m_lineStyle->currentData().toInt());
}

void QLPPropertiesColorsLinesController::updateEndCap1(int kind)
{
    // A kind that has no entry in the list clears the selection, so no wrong mark is shown.
    if (m_endMarkStart)
        m_endMarkStart->setCurrentIndex(kind >= 0 && kind < m_endMarkStart->count() ? kind : -1);
}

void QLPPropertiesColorsLinesController::updateEndCap2(int kind)
{
    if (m_endMarkEnd)
        m_endMarkEnd->setCurrentIndex(kind >= 0 && kind < m_endMarkEnd->count() ? kind : -1);
}

void QLPPropertiesColorsLinesController::endCap1Changed()
{
    // The position is the mark kind itself, and the list's 0 to 15 fit an int8_t.
    if (m_attrManager && m_endMarkStart)
        m_attrManager->setEndcap1(int8_t(m_endMarkStart->currentIndex()));
}

void QLPPropertiesColorsLinesController::endCap2Changed()
{
    if (m_attrManager && m_endMarkEnd)
        m_attrManager->setEndcap2(int8_t(m_endMarkEnd->currentIndex()));
}

void QLPPropertiesColorsLinesController::updateEndCap1Ratio(float ratio)
{
    // A ratio of 1.5 becomes 150, shown as "150%" in the field and as 150 in the stepper.
    const int n = RoundHalfAway(ratio * 100);
    if (m_startRatio)
        m_startRatio->setText(QString::number(n) + QLatin1Char('%'));
    // An unchanged value leaves the narrow field's text where it is.
    if (m_startStepper && m_startStepper->value() != n) {
        // Unblocked, setValue() would reach ratioChanged() and write the rounded value back: a
        // ratio of 0.333 would turn into 0.33 in the document just by being displayed.
        const QSignalBlocker block(m_startStepper);
        m_startStepper->setValue(n);
    }
}

void QLPPropertiesColorsLinesController::updateEndCap2Ratio(float ratio)
{
    const int n = RoundHalfAway(ratio * 100);
    if (m_endRatio)
        m_endRatio->setText(QString::number(n) + QLatin1Char('%'));
    // An unchanged value leaves the narrow field's text where it is.
    if (m_endStepper && m_endStepper->value() != n) {
        // Blocked for the same reason as at the start mark: displaying a ratio must not write it.
        const QSignalBlocker block(m_endStepper);
        m_endStepper->setValue(n);
    }
}

void QLPPropertiesColorsLinesController::ratioChanged(QSpinBox* stepper)
{
    if (!m_attrManager || !stepper)
        return;
    // Percent back to ratio: 150 gives 1.5. The sender then tells which end of the line is meant.
    const float ratio = float(stepper->value()) / 100;
    if (stepper == m_startStepper)
        m_attrManager->setEndcap1Ratio(ratio);
    else if (stepper == m_endStepper)
        m_attrManager->setEndcap2Ratio(ratio);
}

// --- Typed values

void QLPPropertiesColorsLinesController::controlTextDidChange(QLineEdit* field)
{
    if (!field)
        return;
    // Holds the clamped form of what was typed. If "12." is clamped to "12", the numbers agree and
    // the point is put back; if "150." is clamped to "100", they differ and the point is dropped.
    QString text;
    if (field == m_fillOpacity || field == m_parallelOpacity || field == m_penOpacity) {
        text = ClampedNumberText(field->text(), 0, 100);
    } else if (field == m_startRatio || field == m_endRatio) {
        text = ClampedNumberText(field->text(), 1, 1000);
    } else {
        return;
    }
    // Keep the decimal point being typed.
    if (field->text().endsWith(QLatin1Char('.')) && !text.contains(QLatin1Char('.'))
        && LeadingNumber(field->text()) == text.toDouble())
        text += QLatin1Char('.');
    // setText() moves the cursor to the end, so text that is already within limits is left alone
    // to allow editing in the middle.
    if (text != field->text())
        field->setText(text);
}

void QLPPropertiesColorsLinesController::controlTextDidEndEditing(QLineEdit* field)
{
    // The weight field has its own commit in lineWidthChanged(), with other limits and no percent
    // sign.
    if (!field || field == m_lineWidth->lineEdit())
        return;
    const double parsed = LeadingNumber(field->text());
    // Rounding NaN to an integer gives no defined result, so text without a number is taken as 0
    // first. A typed 12.5 is committed as 13.
    const int v = std::isnan(parsed) ? 0 : RoundHalfAway(parsed);
    if (m_attrManager) {
        // The units differ: the opacity setters take a percentage, although the matching getters
        // return a fraction, while the end mark setters take a ratio. 50 is passed on as 50 for an
        // opacity and as 0.5 for a ratio.
        if (field == m_fillOpacity)
            m_attrManager->setFillOpacity(float(v));
        else if (field == m_parallelOpacity)
            m_attrManager->setParallelLineOpacity(float(v));
        else if (field == m_penOpacity)
            m_attrManager->setPenOpacity(float(v));
        else if (field == m_startRatio)
            m_attrManager->setEndcap1Ratio(float(v) / 100);
        else if (field == m_endRatio)
            m_attrManager->setEndcap2Ratio(float(v) / 100);
    }
    // editingFinished can arrive more than once for the same text, so the sign is added just when
    // it is missing.
    if (!field->text().endsWith(QLatin1Char('%')))
        field->setText(field->text() + QLatin1Char('%'));
}

// --- Availability

void QLPPropertiesColorsLinesController::updateAvailability(const QLPGeneralAttributeAvailability& a)
{
    applyAvailability(a);
}

// Applies two independent answers for the parts of the panel: enabled dims the controls and stops
// input, while show collapses rows or hides sections. The constants and constraints are set first,
// because updateSectionsShown() derives visibility from them.
void QLPPropertiesColorsLinesController::applyAvailability(const QLPGeneralAttributeAvailability& a)
{
    auto alpha = [](QWidget* w, bool on) {
        if (!w)
            return;
        w->setEnabled(on);
        w->setProperty("alphaValue", on ? 1.0 : 0.3);
    };
    auto rowState = [&](QLPFillModelBorderView* view, QLineEdit* field, QAbstractButton* button,
                        bool enabled) {
        if (view && view->fillModelButton())
            view->fillModelButton()->setEnabled(enabled);
        if (button)
            button->setEnabled(enabled);
        alpha(field, enabled);
        if (view)
            view->setProperty("alphaValue", enabled ? 1.0 : 0.3);
    };
    rowState(m_fillView, m_fillOpacity, m_fillOpacityButton, a.fillIsEnabled);
    m_fillHeight->setConstant(a.fillShow ? 30 : 0);
    rowState(m_parallelView, m_parallelOpacity, m_parallelOpacityButton, a.parallelIsEnabled);
    m_parallelHeight->setConstant(a.parallelShow ? 30 : 0);
    // This gap separates two rows, so it needs both of them to be shown.
    m_fillToParallel->setConstant(a.fillShow && a.parallelShow ? 6 : 0);
    rowState(m_penView, m_penOpacity, m_penOpacityButton, a.penIsEnabled);
    m_penHeight->setConstant(a.penShow ? 30 : 0);
    m_parallelToPen->setConstant(a.penShow ? 6 : 0);
    m_lineWidth->setEnabled(a.strokeEnabled);
    m_lineStyle->setEnabled(a.strokeEnabled);
    m_strokeHidden->setActive(!a.strokeShow);
    m_endMarkStart->setEnabled(a.endMarkEnabled);
    m_endMarkEnd->setEnabled(a.endMarkEnabled);
    m_endMarkHidden->setActive(!a.endMarkShow);
    updateSectionsShown();
    // Adds up the height of the colours section. With three rows it is 41 + 36 + 36 + 15 = 128,
    // with the fill alone 41 + 15 = 56, and with parallel and pen but no fill 11 + 30 + 36 + 15 =
    // 92. The numbers depend on the row height of 30 and the gap of 6 used above.
    double h = a.fillShow ? 41 : 11;
    if (a.parallelShow)
        h += 30 + (a.fillShow ? 6 : 0);
    if (a.penShow)
        h += 36;
    h += 15;
    // Remembered even while the section is folded, since toggleContentHeight() uses it for the
    // next unfolding.
    m_expandColorHeight = h;
    // A height above the collapsed one means the section is open. A folded section keeps its
    // height, so a change of selection does not spring it open.
    if (m_expandColor->constant() > kCollapsedHeight)
        m_expandColor->setConstant(h);
}

// Runs after the button has changed state, so isChecked() already gives the wanted state: true
// unfolds and false folds.
void QLPPropertiesColorsLinesController::toggleContentHeight(QAbstractButton* sender)
{
    if (!sender)
        return;
    const int tag = sender->property("tag").toInt();
    LayoutConstraint* constraint = tag == 0 ? m_expandColor.data()
        : tag == 1                          ? m_expandStroke.data()
                                            : m_expandEndMark.data();
    // The colours height varies with the rows shown; 55 and 93 repeat the values the constructor
    // gave the other two constraints and have to change together with them.
    const double height = tag == 0 ? m_expandColorHeight : tag == 1 ? 55 : 93;
    if (auto* tool = qobject_cast<QToolButton*>(sender))
        tool->setArrowType(sender->isChecked() ? Qt::DownArrow : Qt::RightArrow);
    QLExpandableViewController::animateHeightConstraint(
        constraint, sender->isChecked() ? height : kCollapsedHeight);
    // Needed on folding and unfolding alike, because the content's visibility follows the button's
    // state and not the height.
    updateSectionsShown();
}

void QLPPropertiesColorsLinesController::patternsDidChange()
{
    if (m_fillOptions)
        m_fillOptions->reloadData();
}

// --- Popovers

void QLPPropertiesColorsLinesController::performSegue(const QString& identifier, QWidget* sender)
{
    // Closes the previous popover before m_popover is pointed at a new one, so no more than one is
    // open. This also happens when the identifier turns out to be unknown and nothing new is
    // opened.
    if (m_popover)
        m_popover->dismiss();
    QWidget* window = view() ? view()->window() : nullptr;
    ViewController* content = nullptr;
    if (identifier == kFill || identifier == kParallelLine || identifier == kPen) {
        QLineEdit* field = identifier == kFill ? m_fillOpacity.data()
            : identifier == kParallelLine      ? m_parallelOpacity.data()
                                               : m_penOpacity.data();
        // A pending edit is committed first.
        if (field && field->hasFocus())
            field->clearFocus();
        auto* opacity = new QLPOpacityViewController();
        opacity->setDelegate(this);
        // Read after the pending edit has lost focus, so the popover starts from the value just
        // typed. The helper gives a fraction and the popover wants a percentage: 0.5 is handed
        // over as 50.
        const float fraction = !m_attrManager ? 0
            : identifier == kFill             ? m_attrManager->fillOpacity()
            : identifier == kParallelLine     ? m_attrManager->parallelLineOpacity()
                                              : m_attrManager->penOpacity();
        opacity->setOpacity(fraction * 100);
        // The title is what opacityViewControllerDidChange() later uses to tell which row is being
        // changed.
        opacity->setTitle(identifier);
        m_opacity = opacity;
        content = opacity;
    } else if (identifier == kFillColor || identifier == kParallelLineColor
        || identifier == kPenColor) {
        auto* options = new QLPFillOptionsViewController();
        options->setDelegate(this);
        options->setDataSource(this);
        options->setTitle(identifier);
        m_fillOptions = options;
        content = options;
    } else {
        return;
    }
    // The popover takes the new controller as its child and is not told to keep it, so the
    // controller is deleted with the popover and a fresh one is made for the next opening.
    auto* popover = new QLPPopover(content, window);
    popover->setObjectName(identifier + QStringLiteral("Popover"));
    m_popover = popover;
    popover->showRelativeTo(sender);
    // The selection is set after showing, once the content's viewWillAppear() has run.
    if (m_fillOptions && content == m_fillOptions)
        refreshFillOptionsSelection();
}

void QLPPropertiesColorsLinesController::opacityViewControllerDidChange(
    QLPOpacityViewController* controller, double value)
{
    if (!m_attrManager || !controller)
        return;
    // The popover reports a percentage, which is rounded to a whole number, so 49.6 is sent as 50.
    // The opacity setters take it without a division by 100.
    const float percent = float(RoundHalfAway(value));
    if (controller->title() == kFill)
        m_attrManager->setFillOpacity(percent);
    else if (controller->title() == kParallelLine)
        m_attrManager->setParallelLineOpacity(percent);
    else if (controller->title() == kPen)
        m_attrManager->setPenOpacity(percent);
}

int QLPPropertiesColorsLinesController::numberOfColors()
{
    return m_attrManager ? int(m_attrManager->documentColors().size()) : 0;
}

QColor QLPPropertiesColorsLinesController::colorAtIndex(int index)
{
    const auto& list = m_attrManager->documentColors();
    // The sign is tested before the cast, since a negative int would become a huge size_t. An
    // index outside the list gives an invalid colour.
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : QColor();
}

int QLPPropertiesColorsLinesController::numberOfPatterns()
{
    return m_attrManager ? int(m_attrManager->documentPatterns().size()) : 0;
}

QLPPixelPattern QLPPropertiesColorsLinesController::patternAtIndex(int index)
{
    const auto& list = m_attrManager->documentPatterns();
    // An index outside the list gives an empty pattern of size 0 x 0 without pixels.
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : QLPPixelPattern();
}

int QLPPropertiesColorsLinesController::numberOfGradients()
{
    return m_attrManager ? int(m_attrManager->documentGradients().size()) : 0;
}

QLPGradient QLPPropertiesColorsLinesController::gradientAtIndex(int index)
{
    const auto& list = m_attrManager->documentGradients();
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : QLPGradient();
}

// Applies the chosen entry to the row named by the controller's title. The option selects the list
// and the title selects the attribute, which together lead to one of nine setters.
void QLPPropertiesColorsLinesController::fillOptionsControllerDidChooseItem(
    QLPFillOptionsViewController* controller, int index, FillOption option)
{
    if (!controller)
        return;
    // Copied before dismiss(), which starts the deletion of the popover and of this controller
    // with it.
    const QString title = controller->title();
    if (m_popover)
        m_popover->dismiss();
    QLPGeneralAttributeUtils* m = m_attrManager.get();
    if (!m)
        return;
    switch (option) {
    case FillOption::kColors:
        if (title == kFillColor) {
            m->setFillColorIndex(index);
        } else if (title == kParallelLineColor) {
            m->setParallelLineColorIndex(index);
        } else if (title == kPenColor) {
            // Index and colour are stored before the action is sent, because this panel is passed
            // as the sender and a receiver may ask it for them.
            m_penColorIndex = index;
            m_penColor = m->colorForPenColorIndex(index);
            // A text view in editing colours its selection too.
            AppKitServices::actionDispatcher().sendAction(
                QStringLiteral("changePenColor:"), nullptr, ActionSender::fromObject(this));
            m->setPenColorIndex(index);
        }
        break;
    case FillOption::kPatterns:
        if (title == kFillColor)
            m->setFillPatternIndex(index);
        else if (title == kParallelLineColor)
            m->setParallelLinePatternIndex(index);
        else if (title == kPenColor)
            m->setPenPatternIndex(index);
        break;
    case FillOption::kGradients:
        if (title == kFillColor)
            m->setFillGradientIndex(index);
        else if (title == kParallelLineColor)
            m->setParallelLineGradientIndex(index);
        else if (title == kPenColor)
            m->setPenGradientIndex(index);
        break;
    case FillOption::kNone:
        break;
    }
}

// Does no editing here: it posts a notification that carries the document, or null without a
// context, and leaves the response to whoever observes it.
void QLPPropertiesColorsLinesController::fillOptionsControllerEditAction(QLPFillOptionsViewController*)
{
    QLDocument* document = m_context ? m_context->document() : nullptr;
    AppKitServices::notificationCenter().post(kEditColorNotification, document);
}

void RegisterColorsLinesPanel()
{
    // The factory makes a new controller without a parent for each call, so ownership passes to
    // the caller. The cast gives the lambda the base class pointer as its return type.
    ControllerRegistry::shared().registerFactory(QStringLiteral("QLColorsLinesPanelSegueIdentifier"),
        [] { return static_cast<ViewController*>(new QLPPropertiesColorsLinesController()); });
}
