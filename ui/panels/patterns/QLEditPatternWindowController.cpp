/*
 * Runs the modal editor for a small tiled pixel pattern: drawing tools, whole-pattern commands,
 * resizing, overlaying another pattern and pasting an image. The state is three copies of the
 * pattern: pataOriginal for Revert, pataPrev for a single undo step, and pataCurrent, which the
 * tools change. Mouse strokes reach updatePat from the edit view and buttons reach their own
 * actions; an edit takes a snapshot first, changes pataCurrent through 32-bit pixel words, then
 * calls setPatAndDisplay. The size popup's current and previous rows travel with the pattern,
 * because resizing and undo both read them. Call setupWith before window() or later: the widgets
 * are built on first use and refilled whenever setupWith runs again.
 */
#include "ui/panels/patterns/QLEditPatternWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardImage.h"
#include "ui/panels/patterns/QLEPCustomSizeWindowController.h"

#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// Square presets of 8 << i for i = 0 to 6, that is 8, 16, 32, 64, 128, 256 and 512. They take
// popup rows 0 to 6, so a row number doubles as a power-of-two exponent, which applyNewSize
// depends on.
constexpr int kPresetCount = 7;

QString SizeTitle(int width, int height)
{
    return QString::asprintf("%d : %d", width, height);
}

// A copy the editor can index safely: a size, rows of at least four bytes a pixel, a buffer.
QLPPixelPattern Normalised(const QLPPixelPattern& pattern)
{
    // A pattern with a zero side is replaced by the default one. Later code divides and takes
    // remainders by width and height, so a zero must not get through.
    if (pattern.fWidth == 0 || pattern.fHeight == 0)
        return *QLPPixelPattern::newPat();
    const int64_t rowLength = int64_t(pattern.fWidth) * 4;
    // A pattern with pixels and a long enough stride is returned as it is, padding included. Row
    // offsets must therefore use fRowBytes and not width * 4: ten pixels need 40 bytes, but a
    // stride of 48 is accepted too.
    if (pattern.pixels() && pattern.fRowBytes >= rowLength)
        return pattern;
    QLPPixelPattern copy;
    copy.fBitsPerChannel = 8;
    copy.fWidth = pattern.fWidth;
    copy.fHeight = pattern.fHeight;
    copy.fRowBytes = rowLength;
    copy.fRotation = pattern.fRotation;
    // make_unique zeroes the buffer, so whatever the source can't supply stays zero. With a width
    // of 8 and a stride of 16, the first four pixels of a row are copied and the other four are
    // zero; with no pixels at all, the whole result is zero.
    auto bytes = std::make_unique<uint8_t[]>(size_t(rowLength * pattern.fHeight));
    if (pattern.pixels() && pattern.fRowBytes > 0)
        for (uint32_t y = 0; y < pattern.fHeight; ++y)
            std::memcpy(bytes.get() + y * rowLength, pattern.pixels() + y * pattern.fRowBytes,
                size_t(pattern.fRowBytes));
    copy.setPixels(std::move(bytes));
    return copy;
}

std::unique_ptr<QLPPixelPattern> NewBlank(int width, int height)
{
    auto pattern = std::make_unique<QLPPixelPattern>();
    pattern->fBitsPerChannel = 8;
    pattern->fWidth = uint32_t(width);
    pattern->fHeight = uint32_t(height);
    // The integer division drops the half, leaving exactly four bytes a pixel: for width 16, (128
    // + 1) / 2 = 64.
    pattern->fRowBytes = (int64_t(width) * 8 + 1) / 2;
    pattern->fRotation = 0;
    pattern->setPixels(std::make_unique<uint8_t[]>(size_t(pattern->pixelBytes())));
    return pattern;
}

// A pixel word holds red in its lowest byte, then green, then blue, with the fourth byte on top.
// Pure red with a full fourth byte is 0xFF0000FF.
uint8_t Red(uint32_t word) { return uint8_t(word); }
uint8_t Green(uint32_t word) { return uint8_t(word >> 8); }
uint8_t Blue(uint32_t word) { return uint8_t(word >> 16); }
uint32_t Opaque(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

QPushButton* MakeButton(QWidget* parent, const char* title, const char* name, bool checkable = false)
{
    auto* button = new QPushButton(QString::fromLatin1(title), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press whichever one has the focus. Turning it off leaves OK, the explicit default, to answer
    // Enter.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// --- Pixel words

uint32_t QLEditPatternWindowController::pixelWord(const QLPPixelPattern& pattern, int x, int y)
{
    // Needs x and y inside the pattern and a stride of at least four bytes a pixel, which
    // Normalised provides. Joining the bytes by shifts gives the same word on a machine of either
    // byte order.
    const uint8_t* p = pattern.pixels() + int64_t(y) * pattern.fRowBytes + int64_t(x) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void QLEditPatternWindowController::setPixelWord(QLPPixelPattern& pattern, int x, int y, uint32_t word)
{
    uint8_t* p = pattern.mutablePixels() + int64_t(y) * pattern.fRowBytes + int64_t(x) * 4;
    p[0] = uint8_t(word);
    p[1] = uint8_t(word >> 8);
    p[2] = uint8_t(word >> 16);
    p[3] = uint8_t(word >> 24);
}

uint32_t QLEditPatternWindowController::wordFromColor(const QColor& color)
{
    const QColor rgb = color.spec() == QColor::Rgb || color.spec() == QColor::ExtendedRgb
        ? color
        : color.toRgb();
    // Components outside 0...1 (extended colours) are kept within the byte.
    const auto byte = [](float component) {
        // The fraction is cut off and not rounded, so a component of 0.5 gives 127.
        return uint32_t(std::clamp(int(component * 255), 0, 255));
    };
    return Opaque(byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()));
}

QColor QLEditPatternWindowController::colorFromWord(uint32_t word)
{
    // The fourth byte of the word is ignored; the colour is always opaque.
    return QColor::fromRgbF(Red(word) / 255.f, Green(word) / 255.f, Blue(word) / 255.f, 1.f);
}

// --- Making and opening

std::unique_ptr<QLEditPatternWindowController> QLEditPatternWindowController::createWindowControllerWith(
    const QLPPixelPattern& pattern, const std::vector<QLPPixelPattern>& pats)
{
    auto controller = std::make_unique<QLEditPatternWindowController>();
    controller->setupWith(pattern, pats);
    return controller;
}

QLEditPatternWindowController::QLEditPatternWindowController()
{
    // An entry is stored as {height, width}. presetIndexOf, sizeEntry and setCustomEntry all use
    // that order, so change them together.
    for (int i = 0; i < kPresetCount; ++i)
        fSizes[size_t(i)] = {8 << i, 8 << i};
    // Gives the three pattern copies a value from the start, so that getEditedPattern and the
    // actions never meet a null pointer, even if no pattern is handed in.
    setupWith(*QLPPixelPattern::newPat(), {});
}

QLEditPatternWindowController::~QLEditPatternWindowController()
{
    // The filter comes off before m_window is destroyed along with the members; otherwise events
    // sent during that teardown could reach a controller that is already half gone.
    if (m_window)
        m_window->removeEventFilter(this);
}

void QLEditPatternWindowController::setupWith(
    const QLPPixelPattern& pattern, const std::vector<QLPPixelPattern>& pats)
{
    // Kept for the overlay chooser; the index picked there refers to this vector.
    fPats = pats;
    const QLPPixelPattern value = Normalised(pattern);
    // Three separate copies, so that a stroke on the current pattern leaves the undo and revert
    // states alone. All three start equal, and Undo has no visible effect before the first edit.
    pataOriginal = value.copy();
    pataPrev = value.copy();
    pataCurrent = value.copy();
    // Each new setup withdraws the permission, so setCanApplyToSelected(true) has to come after
    // setupWith.
    m_canApplyToSelected = false;
    // Before the first window() call there are no widgets to fill; window() runs the same step
    // once it has built them.
    if (m_window)
        initializeContent();
}

void QLEditPatternWindowController::setCanApplyToSelected(bool can)
{
    // Remembered as well as applied, because the button may not exist yet; initializeContent reads
    // the flag later.
    m_canApplyToSelected = can;
    if (fApplyToSelectedButton)
        fApplyToSelectedButton->setEnabled(can);
}

std::unique_ptr<QLPPixelPattern> QLEditPatternWindowController::getEditedPattern() const
{
    // The caller gets a copy of its own, so further editing does not change a pattern already
    // taken.
    return pataCurrent->copy();
}

QWidget* QLEditPatternWindowController::window()
{
    if (!m_window) {
        buildWindow();
        initializeContent();
    }
    return m_window.get();
}

void QLEditPatternWindowController::buildWindow()
{
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLEditPatternWindowController"));
    dialog->setWindowTitle(QStringLiteral("Edit Pattern"));
    // m_window owns the dialog, which has no parent. The other widgets are children of the dialog,
    // directly or through the scroll area and layouts, and are deleted with it, so their member
    // pointers are not owners.
    m_window.reset(dialog);
    dialog->installEventFilter(this);

    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("editScrollView"));
    // The view must keep the size that setEditViewFrame gives it, pattern size times zoom step. A
    // resizable scroll area would stretch it to the viewport instead of scrolling.
    scroll->setWidgetResizable(false);
    scroll->setMinimumSize(kLayoutGridSize + 24, kLayoutGridSize + 24);
    auto* editView = new QLPatEditView;
    editView->resize(kLayoutGridSize, kLayoutGridSize);
    scroll->setWidget(editView);
    fEditView = editView;

    auto* preview = new QLPatPreview(dialog);
    preview->setFixedSize(128, 128);
    fPreview = preview;

    fPush_Pixel = MakeButton(dialog, "Pencil", "fPush_Pixel", true);
    fPush_Average = MakeButton(dialog, "Average", "fPush_Average", true);
    fPush_Fill = MakeButton(dialog, "Paint Bucket", "fPush_Fill", true);
    fPush_Drag = MakeButton(dialog, "Drag", "fPush_Drag", true);
    auto* well = new QLColorWell(dialog);
    well->setObjectName(QStringLiteral("fColorWellButton"));
    fColorWellButton = well;
    fBWButton = MakeButton(dialog, "Black and White", "fBWButton");
    auto* invert = MakeButton(dialog, "Invert", "invertButton");
    auto* flipH = MakeButton(dialog, "Flip Horizontal", "flipHorizontalButton");
    auto* flipV = MakeButton(dialog, "Flip Vertical", "flipVerticalButton");
    auto* clear = MakeButton(dialog, "Clear", "clearButton");
    auto* fill = MakeButton(dialog, "Fill", "fillButton");
    m_overlayButton = MakeButton(dialog, "Overlay", "overlayButton");
    fPasteButton = MakeButton(dialog, "Paste", "fPasteButton");
    fUndoButton = MakeButton(dialog, "Undo", "fUndoButton");
    fRevertButton = MakeButton(dialog, "Revert", "fRevertButton");
    fApplyToSelectedButton = MakeButton(dialog, "Apply to Selected", "fApplyToSelectedButton");
    fCancelButton = MakeButton(dialog, "Cancel", "fCancelButton");
    fOKButton = MakeButton(dialog, "OK", "fOKButton");
    fOKButton->setDefault(true);

    auto* sizePopup = new QComboBox(dialog);
    sizePopup->setObjectName(QStringLiteral("fSizePopup"));
    for (int i = 0; i < kPresetCount; ++i)
        sizePopup->addItem(QString::asprintf("%d x %d", 8 << i, 8 << i));
    // The separator takes a row of its own: sizes are rows 0 to 6, the separator is 7 and
    // "Custom..." is 8. An entry for an actual custom size is appended behind them when one is
    // needed.
    sizePopup->insertSeparator(sizePopup->count());
    sizePopup->addItem(QStringLiteral("Custom..."));
    fSizePopup = sizePopup;
    auto* scale = new QCheckBox(QStringLiteral("Scale"), dialog);
    scale->setObjectName(QStringLiteral("fScaleCheckbox"));
    fScaleCheckbox = scale;
    auto* zoomPopup = new QComboBox(dialog);
    zoomPopup->setObjectName(QStringLiteral("fZoomPopup"));
    for (int step : fZoomsParam)
        zoomPopup->addItem(QString::asprintf("%d : 1", step));
    fZoomPopup = zoomPopup;

    auto* tools = new QGridLayout;
    tools->addWidget(fPush_Pixel, 0, 0);
    tools->addWidget(fPush_Average, 0, 1);
    tools->addWidget(fPush_Fill, 1, 0);
    tools->addWidget(fPush_Drag, 1, 1);
    tools->addWidget(well, 2, 0);
    tools->addWidget(fBWButton, 2, 1);
    auto* commands = new QGridLayout;
    QPushButton* commandButtons[] = {invert, flipH, flipV, clear, fill, m_overlayButton,
        fPasteButton, fUndoButton, fRevertButton};
    for (int i = 0; i < 9; ++i)
        commands->addWidget(commandButtons[i], i / 3, i % 3);
    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Size:"), dialog), 0, 0);
    sizes->addWidget(sizePopup, 0, 1);
    sizes->addWidget(scale, 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Zoom:"), dialog), 1, 0);
    sizes->addWidget(zoomPopup, 1, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(preview, 0, Qt::AlignHCenter);
    side->addLayout(tools);
    side->addLayout(commands);
    side->addLayout(sizes);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(scroll, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fApplyToSelectedButton);
    bottom->addStretch(1);
    bottom->addWidget(fCancelButton);
    bottom->addWidget(fOKButton);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    const auto on = [this](QPushButton* button, void (QLEditPatternWindowController::*action)()) {
        // Passing this as the context object makes Qt drop the connection when the controller is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    };
    on(fPush_Pixel, &QLEditPatternWindowController::tool_pixelDraw);
    on(fPush_Average, &QLEditPatternWindowController::tool_comboDraw);
    on(fPush_Fill, &QLEditPatternWindowController::tool_fill);
    on(fPush_Drag, &QLEditPatternWindowController::tool_drag);
    on(fBWButton, &QLEditPatternWindowController::tool_9);
    on(invert, &QLEditPatternWindowController::tool_invert);
    on(flipH, &QLEditPatternWindowController::tool_flipHorizontal);
    on(flipV, &QLEditPatternWindowController::tool_flipVertical);
    on(clear, &QLEditPatternWindowController::clearAction);
    on(fill, &QLEditPatternWindowController::fillAction);
    on(m_overlayButton, &QLEditPatternWindowController::overlayTool);
    on(fPasteButton, &QLEditPatternWindowController::pasteAction);
    on(fUndoButton, &QLEditPatternWindowController::undoRedoAction);
    on(fRevertButton, &QLEditPatternWindowController::revertAction);
    on(fApplyToSelectedButton, &QLEditPatternWindowController::applyToSelectedAction);
    on(fCancelButton, &QLEditPatternWindowController::cancelAction);
    on(fOKButton, &QLEditPatternWindowController::okAction);
    well->setAction([this](QLColorWell*) { tool_colorSet(); });
    // activated is sent for a choice by the user and not for setCurrentIndex, so the handlers can
    // set the popup row themselves without being called again. clicked on the Scale box likewise
    // ignores setChecked.
    QObject::connect(sizePopup, &QComboBox::activated, this, [this](int i) { changeSizeAction(i); });
    QObject::connect(zoomPopup, &QComboBox::activated, this, [this](int i) { changeZoomAction(i); });
    QObject::connect(scale, &QCheckBox::clicked, this, [this] { changeScaleCheckbox(); });
    // The clipboard may change while the dialog is open, so Paste is enabled or disabled as its
    // contents change. The clipboard belongs to the application and outlives this controller.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        QObject::connect(clipboard, &QClipboard::dataChanged, this, [this] { updatePasteButton(); });
}

int QLEditPatternWindowController::presetIndexOf(int width, int height) const
{
    // Both sides must match: 16 by 16 gives 1, while 16 by 8 gives -1 and is treated as a custom
    // size.
    for (int i = 0; i < kPresetCount; ++i)
        if (fSizes[size_t(i)][1] == width && fSizes[size_t(i)][0] == height)
            return i;
    return -1;
}

QSize QLEditPatternWindowController::sizeEntry(int index) const
{
    if (index < 0 || index > kCustomIndex)
        return {};
    return QSize(fSizes[size_t(index)][1], fSizes[size_t(index)][0]);
}

void QLEditPatternWindowController::setCustomEntry(int width, int height)
{
    // The stored size and the popup text change together, since undo compares the stored size with
    // the pattern. The row is renamed if it exists and appended if not, so callers can select it
    // straight afterwards.
    fSizes[kCustomIndex] = {height, width};
    if (fSizePopup->count() > kCustomIndex)
        fSizePopup->setItemText(kCustomIndex, SizeTitle(width, height));
    else
        fSizePopup->addItem(SizeTitle(width, height));
}

void QLEditPatternWindowController::initializeContent()
{
    popoverDidClosed = false;
    fEditView->setDelegate(this);
    const int width = int(pataCurrent->fWidth);
    const int height = int(pataCurrent->fHeight);

    // Drops the custom row left by an earlier pattern. It is added back below only if the new
    // pattern's size is no preset.
    while (fSizePopup->count() > kCustomIndex)
        fSizePopup->removeItem(kCustomIndex);
    int index = presetIndexOf(width, height);
    if (index < 0) {
        index = kCustomIndex;
        setCustomEntry(width, height);
    } else {
        fSizes[kCustomIndex] = {0, 0};
    }
    // Previous, current and original rows start equal. Revert goes back to the original row; undo
    // swaps the other two.
    fSizesItemSelected = fPreviousSizesItemSelected = fOriginalSizesItemSelected = index;
    fSizePopup->setCurrentIndex(index);

    // The smallest zoom whose grid is at least as large as the laid-out frame.
    const int fit = std::max(kLayoutGridSize / width, kLayoutGridSize / height);
    fZoomsItemSelected = 0;
    // The search starts at the end of the table and stops at the first step that is large enough;
    // entry 0 stands if none is.
    for (int i = int(fZoomsParam.size()) - 1; i >= 0; --i) {
        if (fZoomsParam[size_t(i)] >= fit) {
            fZoomsItemSelected = i;
            break;
        }
    }
    fCurStep = fZoomsParam[size_t(fZoomsItemSelected)];
    fZoomPopup->setCurrentIndex(fZoomsItemSelected);

    fScaleCheckbox->setChecked(true);
    fScaleState = true;

    m_f32Color = m_f32ColorTemp = kBlack;
    setColorWeelColor(m_f32Color);
    // The button is enabled only while the drawing colour is not black; switchToBW sets that
    // colour to black and so disables it again.
    fBWButton->setEnabled(m_f32Color != kBlack);

    fEditView->setModifyStatus(3);
    fEditView->setModifyStep(fCurStep);
    setEditViewFrame();
    setPatAndDisplay();

    // Every setup starts with the pencil, whichever tool was in use before.
    m_drawTool = 1;
    fEditView->setDrawTool(1);
    setDrawToolButtons(1);
    fApplyToSelectedButton->setEnabled(m_canApplyToSelected);
    updatePasteButton();
}

void QLEditPatternWindowController::updatePasteButton()
{
    if (fPasteButton)
        fPasteButton->setEnabled(canPasteFromPasteboard());
}

int QLEditPatternWindowController::runModal()
{
    QWidget* w = window();
    updatePasteButton();
    // Blocks until one of the ending actions or the close event stops the run. Apply to Selected
    // also stops it with OK, so it returns 1 as well; any other response gives 0.
    const int result = AppKitServices::modalRunner().runModal(w);
    w->hide();
    return result == ModalResponse::OK ? 1 : 0;
}

bool QLEditPatternWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window ends the run as Cancel does.
    if (watched == m_window.get() && event->type() == QEvent::Close
        && AppKitServices::modalRunner().isRunningModal())
        AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
    // The event is only observed; returning false lets the dialog go on and handle its own
    // closing.
    return false;
}

// --- Display and undo

void QLEditPatternWindowController::takeSnapshot()
{
    // Must run before the change it protects. It overwrites the single undo step, so an action
    // that turns out to change nothing should avoid calling it.
    pataPrev = pataCurrent->copy();
}

void QLEditPatternWindowController::setPatAndDisplay()
{
    if (fPreview)
        fPreview->setPreviewPat(*pataCurrent);
    if (fEditView)
        fEditView->update();
}

void QLEditPatternWindowController::setEditViewFrame()
{
    // One pattern pixel covers fCurStep by fCurStep view pixels: 16 cells at a step of 20 make
    // 320.
    if (fEditView)
        fEditView->resize(int(pataCurrent->fWidth) * fCurStep, int(pataCurrent->fHeight) * fCurStep);
}

void QLEditPatternWindowController::undoRedoAction()
{
    const bool resized = pataPrev->fWidth != pataCurrent->fWidth || pataPrev->fHeight != pataCurrent->fHeight;
    // Swapping instead of copying back makes a second press redo the edit: the state just left
    // becomes the previous one.
    std::swap(pataPrev, pataCurrent);
    if (resized && fSizePopup) {
        // The pattern changed size although the rows are equal, so both sizes were custom ones
        // sharing a single row. That row is rewritten with the size now restored.
        if (fSizesItemSelected == fPreviousSizesItemSelected) {
            setCustomEntry(int(pataCurrent->fWidth), int(pataCurrent->fHeight));
        } else {
            // The rows are swapped like the patterns. Going from 16 by 16 to a custom 20 by 30 and
            // undoing selects row 1, and undoing again returns to the custom row, whose size is
            // rewritten only if it no longer fits the pattern.
            std::swap(fSizesItemSelected, fPreviousSizesItemSelected);
            if (fSizesItemSelected == kCustomIndex
                && sizeEntry(kCustomIndex) != QSize(int(pataCurrent->fWidth), int(pataCurrent->fHeight)))
                setCustomEntry(int(pataCurrent->fWidth), int(pataCurrent->fHeight));
        }
        fSizePopup->setCurrentIndex(fSizesItemSelected);
        setEditViewFrame();
    }
    setPatAndDisplay();
}

void QLEditPatternWindowController::revertAction()
{
    // Taken first, so that Undo can bring back what Revert throws away.
    takeSnapshot();
    const bool resized = pataOriginal->fWidth != pataCurrent->fWidth || pataOriginal->fHeight != pataCurrent->fHeight;
    pataCurrent = pataOriginal->copy();
    if (resized && fSizePopup) {
        fPreviousSizesItemSelected = fSizesItemSelected;
        fSizesItemSelected = fOriginalSizesItemSelected;
        // The custom row may have been given another size since the start, so its original size is
        // put back before it is selected.
        if (fSizesItemSelected == kCustomIndex)
            setCustomEntry(int(pataOriginal->fWidth), int(pataOriginal->fHeight));
        fSizePopup->setCurrentIndex(fSizesItemSelected);
        setEditViewFrame();
    }
    setPatAndDisplay();
}

// --- Tools

void QLEditPatternWindowController::setDrawToolButtons(int tool)
{
    QPushButton* buttons[] = {fPush_Pixel, fPush_Average, fPush_Fill, fPush_Drag};
    for (int i = 0; i < 4; ++i)
        if (buttons[i])
            buttons[i]->setChecked(i + 1 == tool);
}

void QLEditPatternWindowController::tool_pixelDraw()
{
    m_drawTool = 1;
    fEditView->setDrawTool(1);
    fEditView->setModifyStatus(3);
    setDrawToolButtons(1);
}

void QLEditPatternWindowController::tool_comboDraw()
{
    m_drawTool = 2;
    fEditView->setDrawTool(2);
    fEditView->setModifyStatus(4);
    setDrawToolButtons(2);
}

void QLEditPatternWindowController::tool_fill()
{
    m_drawTool = 3;
    fEditView->setDrawTool(3);
    fEditView->setModifyStatus(1);
    setDrawToolButtons(3);
}

void QLEditPatternWindowController::tool_drag()
{
    m_drawTool = 4;
    fEditView->setDrawTool(4);
    fEditView->setModifyStatus(2);
    setDrawToolButtons(4);
}

void QLEditPatternWindowController::setColorWeelColor(uint32_t word)
{
    if (fColorWellButton)
        fColorWellButton->setColor(colorFromWord(word));
}

void QLEditPatternWindowController::tool_colorSet()
{
    // The well is the source here and the word is derived from it; setColorWeelColor goes the
    // other way.
    m_f32Color = wordFromColor(fColorWellButton->color());
    fBWButton->setEnabled(m_f32Color != kBlack);
}

void QLEditPatternWindowController::updateColorButton(QLPatEditView*, QPointF cell)
{
    // Picks up the colour under the cell. The stroke colour is set too, so that both start from
    // the picked value.
    m_f32Color = m_f32ColorTemp = pixelWord(*pataCurrent, int(cell.x()), int(cell.y()));
    setColorWeelColor(m_f32Color);
    if (fBWButton)
        fBWButton->setEnabled(m_f32Color != kBlack);
}

void QLEditPatternWindowController::updatePat(QLPatEditView*, QPointF point, int phase, bool clear)
{
    // Phase 1 begins a stroke and 0 continues it; other values end it by refreshing the display.
    // The paint bucket is left out of this snapshot because it takes its own once it knows there
    // is something to fill.
    if (phase == 1) {
        if (m_drawTool != 3)
            takeSnapshot();
        fStartDragPoint = fCurDragPoint = point;
    } else if (phase == 0) {
        fCurDragPoint = point;
    } else {
        setPatAndDisplay();
        return;
    }
    const int x = int(point.x());
    const int y = int(point.y());
    QLPPixelPattern& pattern = *pataCurrent;
    switch (m_drawTool) {
    case 1:
        if (phase == 1) {
            // The pencil toggles: starting on a pixel that already has the drawing colour draws
            // white instead. The choice is made once and kept in m_f32ColorTemp, so dragging on
            // over mixed pixels does not switch back and forth.
            const uint32_t stroke = clear || pixelWord(pattern, x, y) == m_f32Color ? kWhite : m_f32Color;
            m_f32ColorTemp = stroke;
            setPixelWord(pattern, x, y, stroke);
            setPatAndDisplay();
        } else {
            setPixelWord(pattern, x, y, m_f32ColorTemp);
        }
        break;
    case 2: {
        // The first cell uses the chosen colour, later ones the brush left by the cell before.
        // m_f32Color itself is not changed, so the next stroke starts fresh.
        const uint32_t b = phase == 1 ? m_f32Color : m_f32ColorTemp;
        const uint32_t p = pixelWord(pattern, x, y);
        uint32_t cell[3];
        uint32_t brush[3];
        for (int c = 0; c < 3; ++c) {
            const uint32_t pc = (p >> (8 * c)) & 0xFF;
            const uint32_t bc = (b >> (8 * c)) & 0xFF;
            // Cell and brush move towards each other. A black brush on a channel of 255 gives a
            // cell of 127 and a brush of 63; on the next 255 the cell is 159 and the brush 111, so
            // the stroke fades as it goes.
            cell[c] = (pc + bc) >> 1;
            brush[c] = (bc + cell[c]) >> 1;
        }
        setPixelWord(pattern, x, y, Opaque(cell[0], cell[1], cell[2]));
        m_f32ColorTemp = Opaque(brush[0], brush[1], brush[2]);
        if (phase == 1)
            setPatAndDisplay();
        break;
    }
    case 3:
        if (phase == 1) {
            const uint32_t target = pixelWord(pattern, x, y);
            // Filling an area with its own colour changes nothing, so it returns before the
            // snapshot and the existing undo step survives.
            if (target == m_f32Color)
                return;
            takeSnapshot();
            pourPaint(QPoint(x, y), target);
            setPatAndDisplay();
        }
        break;
    case 4:
        if (fCurDragPoint != fStartDragPoint) {
            scrollPat(int(fCurDragPoint.y() - fStartDragPoint.y()), int(fCurDragPoint.x() - fStartDragPoint.x()));
            // The start moves along with the pointer, so the next call scrolls only by the new
            // distance and not by the whole drag again.
            fStartDragPoint = fCurDragPoint;
        }
        if (phase == 1)
            setPatAndDisplay();
        break;
    default:
        break;
    }
}

void QLEditPatternWindowController::pourPaint(QPoint start, uint32_t target)
{
    QLPPixelPattern& pattern = *pataCurrent;
    const int width = int(pattern.fWidth);
    const int height = int(pattern.fHeight);
    // Without this test painted cells would still match the target, and the search would queue
    // them for ever.
    if (target == m_f32Color)
        return;
    std::deque<QPoint> queue {start};
    while (!queue.empty()) {
        const QPoint cell = queue.front();
        // Only the four side neighbours count, so the fill does not leak through diagonal gaps,
        // and it stops at the edges instead of wrapping round.
        const QPoint neighbours[] = {{cell.x() - 1, cell.y()}, {cell.x() + 1, cell.y()},
            {cell.x(), cell.y() - 1}, {cell.x(), cell.y() + 1}};
        for (const QPoint& n : neighbours) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= width || n.y() >= height)
                continue;
            if (pixelWord(pattern, n.x(), n.y()) == target) {
                // Painted when queued and not when taken out, so a cell reached from two sides
                // enters the queue once. The start cell is painted at the end of its own pass,
                // before a neighbour gets to look at it.
                setPixelWord(pattern, n.x(), n.y(), m_f32Color);
                queue.push_back(n);
            }
        }
        setPixelWord(pattern, cell.x(), cell.y(), m_f32Color);
        queue.pop_front();
    }
}

void QLEditPatternWindowController::scrollPat(int dy, int dx)
{
    QLPPixelPattern& pattern = *pataCurrent;
    const int width = int(pattern.fWidth);
    const int height = int(pattern.fHeight);
    // Whole shifts at once: the same as moving one row or column at a time, with wrap-around.
    const int rows = ((dy % height) + height) % height;
    const int columns = ((dx % width) + width) % width;
    if (rows == 0 && columns == 0)
        return;
    // Source and target cells overlap, so reads go to old while writes go to the live pattern.
    const QLPPixelPattern old = pattern;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixelWord(pattern, (x + columns) % width, (y + rows) % height, pixelWord(old, x, y));
}

// --- Whole-pattern commands

void QLEditPatternWindowController::tool_invert()
{
    takeSnapshot();
    QLPPixelPattern& pattern = *pataCurrent;
    for (int y = 0; y < int(pattern.fHeight); ++y)
        for (int x = 0; x < int(pattern.fWidth); ++x)
            setPixelWord(pattern, x, y, ~pixelWord(pattern, x, y));
    fEditView->setModifyStatus(0);
    setPatAndDisplay();
}

void QLEditPatternWindowController::tool_flipHorizontal()
{
    takeSnapshot();
    QLPPixelPattern& pattern = *pataCurrent;
    const int width = int(pattern.fWidth);
    for (int y = 0; y < int(pattern.fHeight); ++y) {
        // Stops at half the width, since going further would swap the pixels back. In a pattern of
        // odd width the middle column stays in place.
        for (int x = 0; x < width / 2; ++x) {
            const uint32_t left = pixelWord(pattern, x, y);
            setPixelWord(pattern, x, y, pixelWord(pattern, width - 1 - x, y));
            setPixelWord(pattern, width - 1 - x, y, left);
        }
    }
    fEditView->setModifyStatus(0);
    setPatAndDisplay();
}

void QLEditPatternWindowController::tool_flipVertical()
{
    takeSnapshot();
    QLPPixelPattern& pattern = *pataCurrent;
    const int height = int(pattern.fHeight);
    // Only the pixel bytes of a row are exchanged; padding beyond width * 4 is left alone. With an
    // odd height the middle row is not touched.
    const size_t rowLength = size_t(pattern.fWidth) * 4;
    std::vector<uint8_t> row(rowLength);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = pattern.mutablePixels() + int64_t(y) * pattern.fRowBytes;
        uint8_t* bottom = pattern.mutablePixels() + int64_t(height - 1 - y) * pattern.fRowBytes;
        std::memcpy(row.data(), top, rowLength);
        std::memcpy(top, bottom, rowLength);
        std::memcpy(bottom, row.data(), rowLength);
    }
    fEditView->setModifyStatus(0);
    setPatAndDisplay();
}

void QLEditPatternWindowController::switchToBW()
{
    QLPPixelPattern& pattern = *pataCurrent;
    for (int y = 0; y < int(pattern.fHeight); ++y) {
        for (int x = 0; x < int(pattern.fWidth); ++x) {
            const uint32_t word = pixelWord(pattern, x, y);
            const int sum = Red(word) + Green(word) + Blue(word);
            // 384 is three times 128, so the plain mean of the channels decides: 127 in each gives
            // 381 and black, 128 in each gives 384 and white.
            setPixelWord(pattern, x, y, sum < 384 ? kBlack : kWhite);
        }
    }
    m_f32Color = kBlack;
    setColorWeelColor(kBlack);
    fBWButton->setEnabled(false);
}

void QLEditPatternWindowController::tool_9()
{
    // switchToBW takes no snapshot of its own, so the caller has to do it first.
    takeSnapshot();
    switchToBW();
    setPatAndDisplay();
}

void QLEditPatternWindowController::clearAction()
{
    takeSnapshot();
    std::memset(pataCurrent->mutablePixels(), 0xFF, size_t(pataCurrent->pixelBytes()));
    setPatAndDisplay();
}

void QLEditPatternWindowController::fillAction()
{
    takeSnapshot();
    QLPPixelPattern& pattern = *pataCurrent;
    for (int y = 0; y < int(pattern.fHeight); ++y)
        for (int x = 0; x < int(pattern.fWidth); ++x)
            setPixelWord(pattern, x, y, m_f32Color);
    setPatAndDisplay();
}

// --- Sizes and zoom

uint32_t QLEditPatternWindowController::newCombinedColor(const QLPPixelPattern& old, int k, int x, int y) const
{
    // The fourth byte is not averaged; the result is opaque. The sums fit easily: the largest
    // preset step has k = 64, and 64 * 64 * 255 is about a million.
    uint32_t sums[3] = {0, 0, 0};
    for (int j = 0; j < k; ++j) {
        // Clamping to the last row and column keeps the reads inside the old pattern.
        const int oy = std::min(k * y + j, int(old.fHeight) - 1);
        for (int i = 0; i < k; ++i) {
            const uint32_t word = pixelWord(old, std::min(k * x + i, int(old.fWidth) - 1), oy);
            sums[0] += Red(word);
            sums[1] += Green(word);
            sums[2] += Blue(word);
        }
    }
    const uint32_t n = uint32_t(k * k);
    // The mean is cut down to a whole number: red values 255, 255, 0 and 0 give 510 / 4 = 127.
    return Opaque(sums[0] / n, sums[1] / n, sums[2] / n);
}

void QLEditPatternWindowController::applyNewSize(int w, int h)
{
    takeSnapshot();
    // The snapshot doubles as the source. It stays valid when pataCurrent is replaced below, and
    // it is what Undo returns to. Callers must have updated both size rows already, since they
    // select the method used here.
    const QLPPixelPattern& old = *pataPrev;
    const int W = int(old.fWidth);
    const int H = int(old.fHeight);
    auto resized = NewBlank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t word;
            if (!fScaleState) {
                // Without scaling the old pattern is repeated from the top left corner: going from
                // 8 to 16 shows it twice each way, and going from 16 to 8 keeps only the top left
                // quarter.
                word = pixelWord(old, x % W, y % H);
            } else if (fPreviousSizesItemSelected == kCustomIndex || fSizesItemSelected == kCustomIndex) {
                // Custom sizes have no power-of-two ratio to rely on, so the nearest old pixel at
                // or before the position is taken. From 8 to 20 columns, x = 7 reads 7 * 8 / 20 =
                // 2.
                word = pixelWord(old, std::min(x * W / w, W - 1), std::min(y * H / h, H - 1));
            } else if (fPreviousSizesItemSelected < fSizesItemSelected) {
                // A larger preset repeats pixels and keeps the edges hard: from 8 to 16, columns 4
                // and 5 both read old column 2.
                word = pixelWord(old, std::min(x * W / w, W - 1), std::min(y * H / h, H - 1));
            } else {
                // The distance between the rows gives the ratio. From 32 (row 2) to 8 (row 0), k =
                // 1 << 2 = 4 and each new pixel averages a 4 by 4 block. Equal rows give k = 1, a
                // block of one pixel.
                const int k = 1 << (fPreviousSizesItemSelected - fSizesItemSelected);
                word = newCombinedColor(old, k, x, y);
            }
            setPixelWord(*resized, x, y, word);
        }
    }
    pataCurrent = std::move(resized);
    setEditViewFrame();
    setPatAndDisplay();
}

void QLEditPatternWindowController::changeSizeAction(int index)
{
    // Tested first because this row is a command and not a size; the size it leads to is settled
    // in doCustomSize.
    if (index == kCustomCommandIndex) {
        doCustomSize();
        return;
    }
    if (index < 0 || index > kCustomIndex || (index >= kPresetCount && index != kCustomIndex)) {
        // A row that stands for no size, such as the separator, puts the popup back to the size in
        // use.
        fSizePopup->setCurrentIndex(fSizesItemSelected);
        return;
    }
    if (index == fSizesItemSelected)
        return;
    // Set before applyNewSize, which compares the two rows to tell enlarging from reducing.
    fPreviousSizesItemSelected = fSizesItemSelected;
    fSizesItemSelected = index;
    fSizePopup->setCurrentIndex(index);
    const QSize size = sizeEntry(index);
    applyNewSize(size.width(), size.height());
}

void QLEditPatternWindowController::doCustomSize()
{
    QLEPCustomSizeWindowController dialog;
    const QSize current = sizeEntry(fSizesItemSelected);
    dialog.setupCurrentSize(QPointF(current.width(), current.height()));
    const int result = dialog.startModal();
    if (result == 1) {
        const QPointF size = dialog.getNewSize();
        const int width = int(size.x());
        const int height = int(size.y());
        fPreviousSizesItemSelected = fSizesItemSelected;
        // A typed size that equals a preset selects the preset's row: 32 by 32 becomes row 2 and
        // is then scaled as a preset, by averaging when it shrinks from a larger one.
        const int preset = presetIndexOf(width, height);
        if (preset >= 0) {
            fSizesItemSelected = preset;
        } else {
            fSizesItemSelected = kCustomIndex;
            setCustomEntry(width, height);
        }
        fSizePopup->setCurrentIndex(fSizesItemSelected);
        m_window->raise();
        m_window->activateWindow();
        applyNewSize(width, height);
        return;
    }
    m_window->raise();
    m_window->activateWindow();
    // After a cancel the popup still shows "Custom...", so the row of the unchanged size is
    // selected again.
    fSizePopup->setCurrentIndex(fSizesItemSelected);
}

void QLEditPatternWindowController::changeScaleCheckbox()
{
    // Has no effect on the present pattern; the flag is read at the next resize.
    fScaleState = fScaleCheckbox->isChecked();
}

void QLEditPatternWindowController::changeZoomAction(int index)
{
    if (index < 0 || index >= int(fZoomsParam.size()) || index == fZoomsItemSelected)
        return;
    fZoomsItemSelected = index;
    fCurStep = fZoomsParam[size_t(index)];
    // Zoom concerns the view alone: the pattern is unchanged, so there is no snapshot and the
    // preview needs no update.
    fEditView->setModifyStep(fCurStep);
    setEditViewFrame();
    fEditView->update();
}

// --- Overlay and paste

void QLEditPatternWindowController::overlayTool()
{
    if (popoverDidClosed) {
        delete m_overlayChooser.data();
        popoverDidClosed = false;
    }
    // One chooser, kept, handed the patterns before every showing.
    if (!m_patternPopover) {
        m_patternPopover = new QLPatternPopover(this);
        m_patternPopover->setObjectName(QStringLiteral("overlayChooser"));
        m_patternPopover->setDelegate(this);
    }
    delete m_overlayChooser.data();
    m_patternPopover->setPatsArray(fPats);
    auto* popover = new QLPPopover(m_patternPopover, m_window.get());
    popover->setObjectName(QStringLiteral("overlayPopover"));
    popover->setKeepsContent(true);
    // The handler only sets a flag. The popover is deleted at the next call of overlayTool, so it
    // is not destroyed in the middle of sending its own signal.
    QObject::connect(popover, &QLPPopover::didClose, this, [this] { popoverDidClosed = true; });
    m_overlayChooser = popover;
    popover->showRelativeTo(m_overlayButton);
}

void QLEditPatternWindowController::closePop(QLPatternPopover* popover)
{
    const int64_t picked = popover ? popover->getSelectedItem() : QLPatternPopover::kNoSelection;
    // The selection is checked as a 64-bit number before it is narrowed to int. Having no valid
    // choice becomes -1, which still closes the popover but applies nothing.
    closePop(picked >= 0 && picked < int64_t(fPats.size()) ? int(picked) : -1);
}

void QLEditPatternWindowController::closePop(int index)
{
    if (m_overlayChooser)
        m_overlayChooser->dismiss();
    if (index >= 0 && size_t(index) < fPats.size())
        applySelectedPattern(index);
}

void QLEditPatternWindowController::applySelectedPattern(int index)
{
    if (index < 0 || size_t(index) >= fPats.size())
        return;
    takeSnapshot();
    // Normalised because a listed pattern may lack a size or pixels, and the remainders below need
    // sides that are not zero.
    const QLPPixelPattern chosen = Normalised(fPats[size_t(index)]);
    const int w = int(chosen.fWidth);
    const int h = int(chosen.fHeight);
    QLPPixelPattern& pattern = *pataCurrent;
    for (int y = 0; y < int(pattern.fHeight); ++y) {
        for (int x = 0; x < int(pattern.fWidth); ++x) {
            // The chosen pattern is tiled over the current one: 8 by 8 on 32 by 32 appears four
            // times each way, and a larger one is cut off at the right and bottom.
            const uint32_t s = pixelWord(chosen, x % w, y % h);
            // White counts as see-through, leaving the pixel beneath as it was. The whole word is
            // compared, fourth byte included.
            if (s != kWhite)
                setPixelWord(pattern, x, y, s);
        }
    }
    fEditView->setModifyStatus(0);
    setPatAndDisplay();
}

bool QLEditPatternWindowController::canPasteFromPasteboard() const
{
    return Pasteboard::general()->canReadObjectForClasses({PasteboardImage::readingClass()});
}

void QLEditPatternWindowController::pasteAction()
{
    // A single snapshot covers the loop below, so one Undo takes back every image pasted by this
    // command.
    takeSnapshot();
    // Only images: shapes, library items and text on the pasteboard are not read.
    const auto objects = Pasteboard::general()->readObjectsForClasses({PasteboardImage::readingClass()});
    for (const auto& object : objects)
        if (const auto* image = dynamic_cast<const PasteboardImage*>(object.get()))
            pasteImageToView(image->image());
    fEditView->setModifyStatus(0);
    setPatAndDisplay();
}

void QLEditPatternWindowController::pasteImageToView(const QImage& image)
{
    if (image.isNull())
        return;
    const int iw = image.width();
    const int ih = image.height();
    // The image at its own size over zero, without smoothing, four bytes a pixel.
    QImage pixels(iw, ih, QImage::Format_RGBX8888);
    pixels.fill(0);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // rows are read.
        QPainter painter(&pixels);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawImage(0, 0, image);
    }
    QLPPixelPattern& pattern = *pataCurrent;
    const int W = int(pattern.fWidth);
    const int H = int(pattern.fHeight);
    // A smaller image is centred: 10 columns in 16 start at (16 - 10) / 2 = 3. A larger one starts
    // at 0 and loses what reaches past the right or bottom edge. Each direction is handled
    // separately.
    const int x0 = iw < W ? (W - iw) / 2 : 0;
    const int y0 = ih < H ? (H - ih) / 2 : 0;
    const int columns = std::min(iw, W);
    const int rows = std::min(ih, H);
    for (int y = 0; y < rows; ++y) {
        const uchar* line = pixels.constScanLine(y);
        // Image and pattern may pad their rows differently, so rows are copied one by one, with
        // the offset taken from the pattern's own stride.
        std::memcpy(pattern.mutablePixels() + int64_t(y0 + y) * pattern.fRowBytes + int64_t(x0) * 4,
            line, size_t(columns) * 4);
    }
}

// --- Ending

void QLEditPatternWindowController::applyToSelectedAction()
{
    // The delegate is told while the run is still going, so it can fetch the edited pattern from
    // this controller before the window closes.
    if (m_delegate)
        m_delegate->patternViewControllerApplyToSelected(this);
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLEditPatternWindowController::okAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
}

void QLEditPatternWindowController::cancelAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
}

void RegisterPatternEditor()
{
    // The cast fixes the lambda's return type as the interface, so whoever asks the registry for
    // this identifier needs to know only QLPatternEditor.
    ControllerRegistry::shared().registerFactory(QLPatternEditor::kIdentifier,
        [] { return static_cast<QLPatternEditor*>(new QLEditPatternWindowController()); });
}
