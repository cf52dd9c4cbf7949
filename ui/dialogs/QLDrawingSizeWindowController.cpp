/*
 * Runs the sheet that sets a drawing's size in pages, and works out how many pages a layer's
 * shapes need. Typed counts, drags in the preview and a newly chosen paper all change the same
 * state, the two page counts and the page size in points, and then refresh through updateLabels.
 * The preview reads that state back through the data source methods. After a change of paper
 * updateLimits has to run before updateLabels, because it lowers the counts that the labels show.
 * The results stay in the controller for the caller to fetch; the sheet itself writes nothing to
 * the document.
 */
#include "ui/dialogs/QLDrawingSizeWindowController.h"

#include "app/view/DocumentFrame.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PageLayoutPanel.h"
#include "ui/controls/DialogButtons.h"
#include "ui/controls/QLDrawingSizeView.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDefaultPageHeight = 730;
constexpr double kDefaultPageWidth = 552;

// pages of side needed to reach extent, between 1 and the most that fit.
int PagesFor(double extent, double side, float f, int most)
{
    // At ratio f one page covers side / f of the extent's units. With side 730 and f 2 a page
    // covers 365, so an extent of 1000 gives 2.74 and needs 3 pages.
    const double step = side / double(f);
    // A ratio of zero makes the step infinite and a negative one makes it negative. Both answer
    // one page instead of carrying a meaningless quotient into the cast below.
    if (!std::isfinite(step) || !(step > 0) || !std::isfinite(extent))
        return 1;
    const double n = std::ceil(extent / step);
    // An extent of zero or less gives a count below 1, but a drawing has at least one page.
    if (!(n >= 1))
        return 1;
    // Compared as doubles before the cast, so a huge quotient becomes most and cannot overflow
    // int.
    return n > most ? most : int(n);
}

} // namespace

// Measures up to the right and bottom edges of the extents, not their width and height, so space
// between the origin and the shapes counts as well.
int32_t ComputeDrawingPageCounts(Layer* layer, CDocument* document, float f)
{
    // The cast also gives null for a frame of another type, which then takes the same answer as no
    // frame: 1 in the high half and 1 in the low half.
    auto* frame = document ? dynamic_cast<DocumentFrame*>(document->GetFrame()) : nullptr;
    if (!frame)
        return 0x00010001;
    const CoordRect extent = GetLayerSelectionExtents(frame, layer);
    const CRect page = frame->GetPageSize();
    double height = double(page.bottom) - page.top;
    double width = double(page.right) - page.left;
    // If either side is missing both are replaced, so that height and width come from the same
    // page.
    if (height <= 0 || width <= 0) {
        height = kDefaultPageHeight;
        width = kDefaultPageWidth;
    }
    // The limits count pages of the printed page in points.
    CRect points = document->GetAdjustedPageRect();
    // These sides only set the caps passed to PagesFor, while the frame's page above sets the
    // step. Each pair therefore has its own fallback.
    double pointHeight = double(points.bottom) - points.top;
    double pointWidth = double(points.right) - points.left;
    if (pointHeight <= 0 || pointWidth <= 0) {
        pointHeight = kDefaultPageHeight;
        pointWidth = kDefaultPageWidth;
    }
    const int down = PagesFor(extent.bottom, height, f, MaxPagesForSide(pointHeight));
    const int across = PagesFor(extent.right, width, f, MaxPagesForSide(pointWidth));
    // 3 across and 2 down give 3 * 65536 + 2 = 196610. The halves stay apart as long as down is
    // below 65536.
    return int32_t(across) * 65536 + down;
}

QLDrawingSizeWindowController::QLDrawingSizeWindowController()
{
    // Connected before any window exists, so the preview can ask for sizes as soon as window()
    // hands it to the view.
    m_cDrawingView.setDataSource(this);
}

QLDrawingSizeWindowController::~QLDrawingSizeWindowController() = default;

// Keeps whole points only: a paint rectangle of 559.3 by 783.9 becomes 559 by 783. An invalid
// layout counts as an empty rectangle and so ends at the standard page too.
void QLDrawingSizeWindowController::setPrintPageSizeFrom(const QPageLayout& layout)
{
    const QRectF rect = layout.isValid() ? layout.paintRectPoints() : QRectF();
    const double width = std::trunc(rect.width());
    const double height = std::trunc(rect.height());
    // A page without area takes the standard page.
    if (width > 0 && height > 0)
        m_printPageSize = QSizeF(width, height);
    else
        m_printPageSize = QSizeF(kDefaultPageWidth, kDefaultPageHeight);
}

// Works with or without a window: the state is stored first and an existing window is then
// refreshed from it. The counts are taken as given and are cut to the paper's limit only when
// windowDidLoad runs updateLimits.
void QLDrawingSizeWindowController::initWith(int pagesAcross, int pagesDown,
    const QLPrintSettings& settings, const DocumentPrintInfo& printInfo)
{
    setPrintPageSizeFrom(printInfo.pageFormat);
    m_pageHeight = pagesDown;
    m_pageWidth = pagesAcross;
    m_printSettings = settings;
    m_printInfo = printInfo;
    if (m_window)
        windowDidLoad();
}

// Builds the dialog on the first call and returns the same one afterwards. m_window owns it, and
// the child widgets are destroyed with it.
QWidget* QLDrawingSizeWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLDrawingSizeWindowController"));
    dialog->setWindowTitle(QStringLiteral("Drawing Size"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);

    auto* grid = new QGridLayout;
    m_widthTextField = new QLineEdit(dialog);
    m_widthTextField->setObjectName(QStringLiteral("widthTextField"));
    // A placeholder range of 1 to 1; the real maximum depends on the paper and is set by
    // updateLimits when windowDidLoad runs at the end.
    for (QLPosNumberFormatter* counts : {&m_widthFormatter, &m_heightFormatter}) {
        counts->setMinimum(1);
        counts->setMaximum(1);
    }
    AttachFormatter(m_widthTextField, m_widthFormatter);
    m_heightTextField = new QLineEdit(dialog);
    m_heightTextField->setObjectName(QStringLiteral("heightTextField"));
    AttachFormatter(m_heightTextField, m_heightFormatter);
    grid->addWidget(new QLabel(QStringLiteral("Pages across:"), dialog), 0, 0);
    grid->addWidget(m_widthTextField, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pages down:"), dialog), 1, 0);
    grid->addWidget(m_heightTextField, 1, 1);
    m_inchesLabel = new QLabel(dialog);
    m_inchesLabel->setObjectName(QStringLiteral("inchesLabel"));
    m_cmLabel = new QLabel(dialog);
    m_cmLabel->setObjectName(QStringLiteral("cmLabel"));
    grid->addWidget(m_inchesLabel, 2, 0, 1, 2);
    grid->addWidget(m_cmLabel, 3, 0, 1, 2);
    layout->addLayout(grid);

    m_drawingSizeView = new QLDrawingSizeView(dialog);
    m_drawingSizeView->setFixedSize(240, 240);
    layout->addWidget(m_drawingSizeView);

    auto* order = new QHBoxLayout;
    m_verticalPageOrderButton = new QRadioButton(QStringLiteral("Down, then across"), dialog);
    m_verticalPageOrderButton->setObjectName(QStringLiteral("verticalPageOrderButton"));
    m_horizontalPageOrderButton = new QRadioButton(QStringLiteral("Across, then down"), dialog);
    m_horizontalPageOrderButton->setObjectName(QStringLiteral("horizontalPageOrderButton"));
    // Without auto exclusion a click on the checked button would clear it, so onChangePageOrder
    // sets the state of both buttons after each click.
    m_verticalPageOrderButton->setAutoExclusive(false);
    m_horizontalPageOrderButton->setAutoExclusive(false);
    order->addWidget(m_verticalPageOrderButton);
    order->addWidget(m_horizontalPageOrderButton);
    layout->addLayout(order);

    auto* paper = new QHBoxLayout;
    m_paperNameLabel = new QLabel(dialog);
    m_paperNameLabel->setObjectName(QStringLiteral("paperNameLabel"));
    auto* pageLayout = new QPushButton(QStringLiteral("Page Setup…"), dialog);
    pageLayout->setObjectName(QStringLiteral("pageLayoutButton"));
    paper->addWidget(m_paperNameLabel, 1);
    paper->addWidget(pageLayout);
    layout->addLayout(paper);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto [cancel, ok]
        = AddCancelAndOk(buttons, dialog, QStringLiteral("Cancel"), QStringLiteral("OK"));
    layout->addLayout(buttons);

    QObject::connect(ok, &QPushButton::clicked, this, [this] { onButton(0); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { onButton(1); });
    QObject::connect(pageLayout, &QPushButton::clicked, this, [this] { runPageLayout(); });
    for (QAbstractButton* b :
        {m_verticalPageOrderButton.data(), m_horizontalPageOrderButton.data()})
        QObject::connect(b, &QAbstractButton::clicked, this, [this, b] { onChangePageOrder(b); });
    // textEdited reports typing but not setText, so the text written by the setters does not come
    // back here. Text that is no whole number clears the count, which the labels then treat as 1.
    QObject::connect(m_widthTextField, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        setPageWidth(ok ? std::optional<int>(n) : std::nullopt);
    });
    QObject::connect(m_heightTextField, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        setPageHeight(ok ? std::optional<int>(n) : std::nullopt);
    });
    for (QLineEdit* f : {m_widthTextField.data(), m_heightTextField.data()})
        QObject::connect(
            f, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    // Last, because it fills the widgets made above and replaces the placeholder limits.
    windowDidLoad();
    return dialog;
}

void QLDrawingSizeWindowController::windowDidLoad()
{
    if (m_drawingSizeView)
        m_drawingSizeView->setCDrawingView(&m_cDrawingView);
    // Limits come first, since they may lower the counts that updateLabels writes into the fields.
    updateLimits();
    updateLabels();
    if (m_verticalPageOrderButton)
        m_verticalPageOrderButton->setChecked(!m_printSettings.horisontalOrder);
    if (m_horizontalPageOrderButton)
        m_horizontalPageOrderButton->setChecked(m_printSettings.horisontalOrder);
    if (m_paperNameLabel)
        m_paperNameLabel->setText(
            m_printInfo ? m_printInfo->pageFormat.pageSize().name() : QString());
}

// A field with focus keeps its text, so typing is not overwritten under the cursor; the count,
// labels and preview still follow. The value is not limited here.
void QLDrawingSizeWindowController::setPageWidth(std::optional<int> across)
{
    m_pageWidth = across;
    if (m_widthTextField && !m_widthTextField->hasFocus())
        m_widthTextField->setText(across ? QString::number(*across) : QString());
    updateLabels();
}

void QLDrawingSizeWindowController::setPageHeight(std::optional<int> down)
{
    m_pageHeight = down;
    if (m_heightTextField && !m_heightTextField->hasFocus())
        m_heightTextField->setText(down ? QString::number(*down) : QString());
    updateLabels();
}

// Two pages of 552 points across are 1104 points, shown as 15.33 inch and 38.95 cm. A count that
// is not set is measured as 1, though its field stays empty.
void QLDrawingSizeWindowController::updateLabels()
{
    const int across = m_pageWidth.value_or(1);
    const int down = m_pageHeight.value_or(1);
    // Cut to the largest drawing in points before the division by 72 points per inch, so the
    // labels stay within that size however many pages are asked for.
    const double w = std::min<double>(kLargestDrawingSide, across * m_printPageSize.width()) / 72;
    const double h = std::min<double>(kLargestDrawingSide, down * m_printPageSize.height()) / 72;
    if (m_inchesLabel)
        m_inchesLabel->setText(QString::asprintf("%.2f x %.2f inch", w, h));
    if (m_cmLabel)
        m_cmLabel->setText(QString::asprintf("%.2f x %.2f cm", w * 2.54, h * 2.54));
    // Needed besides the setters, because updateLimits and initWith change the counts without
    // going through them.
    if (m_widthTextField && !m_widthTextField->hasFocus())
        m_widthTextField->setText(m_pageWidth ? QString::number(*m_pageWidth) : QString());
    if (m_heightTextField && !m_heightTextField->hasFocus())
        m_heightTextField->setText(m_pageHeight ? QString::number(*m_pageHeight) : QString());
    if (m_drawingSizeView)
        m_drawingSizeView->update();
}

// Must follow each change of m_printPageSize. It only lowers counts: with room for 5 pages a count
// of 8 becomes 5, while 3 and an unset count stay as they are.
void QLDrawingSizeWindowController::updateLimits()
{
    const int mostAcross = MaxPagesForSide(m_printPageSize.width());
    const int mostDown = MaxPagesForSide(m_printPageSize.height());
    m_widthFormatter.setMaximum(mostAcross);
    m_heightFormatter.setMaximum(mostDown);
    if (m_pageWidth && *m_pageWidth > mostAcross)
        m_pageWidth = mostAcross;
    if (m_pageHeight && *m_pageHeight > mostDown)
        m_pageHeight = mostDown;
}

void QLDrawingSizeWindowController::onButton(int tag)
{
    // Without a newly confirmed paper the print info is dropped, so an empty printInfo() means
    // that the paper is unchanged. This happens for either tag; the response code tells OK from
    // Cancel.
    if (!m_printInfoUpdated)
        m_printInfo.reset();
    if (m_window)
        AppKitServices::modalRunner().endSheet(
            m_window.get(), tag == 0 ? ModalResponse::OK : ModalResponse::Cancel);
}

void QLDrawingSizeWindowController::onChangePageOrder(QAbstractButton* sender)
{
    // Any sender other than the across button selects the vertical order.
    const bool horizontal = sender == m_horizontalPageOrderButton;
    if (m_verticalPageOrderButton)
        m_verticalPageOrderButton->setChecked(!horizontal);
    if (m_horizontalPageOrderButton)
        m_horizontalPageOrderButton->setChecked(horizontal);
    m_printSettings.horisontalOrder = horizontal;
}

void QLDrawingSizeWindowController::runPageLayout()
{
    // The panel starts from the current page format, so there is nothing to run before initWith
    // has supplied one.
    if (!m_printInfo)
        return;
    PageLayoutPanel panel(m_printInfo->pageFormat);
    // The print scale is the document's Page Setup; here only the paper changes.
    panel.setShowsScale(false);
    const int code = panel.runModal();
    if (code == ModalResponse::OK)
        pageLayoutDidEnd(code, panel.pageLayout());
}

void QLDrawingSizeWindowController::pageLayoutDidEnd(int returnCode, const QPageLayout& layout)
{
    if (returnCode != ModalResponse::OK || !m_printInfo)
        return;
    m_printInfo->pageFormat = layout;
    // Order matters from here: the limits are computed from the new page size, and the labels show
    // the counts those limits may have lowered.
    setPrintPageSizeFrom(layout);
    updateLimits();
    updateLabels();
    if (m_paperNameLabel)
        m_paperNameLabel->setText(layout.pageSize().name());
    // Makes onButton keep the print info for the caller.
    m_printInfoUpdated = true;
}

// A field left blank becomes 1. The text is set directly because updateLabels skips a field that
// still has focus, as after Return.
void QLDrawingSizeWindowController::controlTextDidEndEditing()
{
    if (m_widthTextField && m_widthTextField->text().trimmed().isEmpty()) {
        m_widthTextField->setText(QStringLiteral("1"));
        m_pageWidth = 1;
        updateLabels();
    } else if (m_heightTextField && m_heightTextField->text().trimmed().isEmpty()) {
        m_heightTextField->setText(QStringLiteral("1"));
        m_pageHeight = 1;
        updateLabels();
    }
}

// Uses the same fallback of 1 as updateLabels, so the preview and the labels show the same size.
QSize QLDrawingSizeWindowController::drawingSizeOfView()
{
    return QSize(m_pageWidth.value_or(1), m_pageHeight.value_or(1));
}

// Takes the size dragged in the preview through the setters, so fields, labels and preview are
// refreshed just as for typed counts.
void QLDrawingSizeWindowController::drawingSizeViewDidChangeSize(QSize size)
{
    setPageWidth(size.width());
    setPageHeight(size.height());
}

void RegisterDrawingSizeDialog()
{
    // The cast makes the lambda return the dialog base class, not the controller's own type.
    ControllerRegistry::shared().registerFactory(QLDrawingSizeDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLDrawingSizeWindowController()); });
}
