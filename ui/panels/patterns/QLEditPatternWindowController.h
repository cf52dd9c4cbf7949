#pragma once

#include "ui/controls/QLColorWell.h"
#include "ui/panels/attributes/QLPPopover.h"
#include "ui/panels/attributes/QLPatternPopover.h"
#include "ui/panels/patterns/QLPatEditView.h"
#include "ui/panels/patterns/QLPatPreview.h"
#include "ui/panels/patterns/QLPatternEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The modal editor of one bitmap fill pattern: a zoomed grid with four tools (pencil, average
// brush, paint bucket, drag), a tiled preview, whole-pattern commands, sizes and zooms, and one
// level of undo that swaps two states. Pixel words are read little-endian from the bytes red,
// green, blue and a fourth byte.
class QLEditPatternWindowController : public QLPatternEditor,
                                     public QLPatEditViewDelegate,
                                     public QLPatternPopoverDelegate {
public:
    static constexpr uint32_t kBlack = 0xFF000000u;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr int kCustomIndex = 9;
    static constexpr int kCustomCommandIndex = 8;
    static constexpr std::array<int, 7> fZoomsParam {256, 128, 64, 32, 16, 8, 4};

    static std::unique_ptr<QLEditPatternWindowController> createWindowControllerWith(
        const QLPPixelPattern& pattern, const std::vector<QLPPixelPattern>& pats);

    QLEditPatternWindowController();
    ~QLEditPatternWindowController() override;

    // The opener's side.
    void setupWith(const QLPPixelPattern& pattern, const std::vector<QLPPixelPattern>& pats) override;
    void setCanApplyToSelected(bool can) override;
    void setDelegate(QLPatternEditorDelegate* delegate) override { m_delegate = delegate; }
    QWidget* window() override;
    int runModal() override;
    std::unique_ptr<QLPPixelPattern> getEditedPattern() const override;

    // The edit view's side.
    QLPPixelPattern* patForEdit() override { return pataCurrent.get(); }
    void updatePat(QLPatEditView* view, QPointF cell, int phase, bool clear) override;
    void updateColorButton(QLPatEditView* view, QPointF cell) override;
    // The overlay chooser's answer: the index of the chosen document pattern.
    void closePop(int index);

    // Actions of the window's controls.
    void tool_pixelDraw();
    void tool_comboDraw();
    void tool_fill();
    void tool_drag();
    void tool_colorSet();
    void tool_invert();
    void tool_flipHorizontal();
    void tool_flipVertical();
    void tool_9();
    void clearAction();
    void fillAction();
    void overlayTool();
    void pasteAction();
    void undoRedoAction();
    void revertAction();
    void changeSizeAction(int index);
    void doCustomSize();
    void changeScaleCheckbox();
    void changeZoomAction(int index);
    void applyToSelectedAction();
    void okAction();
    void cancelAction();

    void applyNewSize(int width, int height);
    void applySelectedPattern(int index);
    void scrollPat(int dy, int dx);
    void pourPaint(QPoint cell, uint32_t target);
    void switchToBW();
    bool canPasteFromPasteboard() const;
    void pasteImageToView(const QImage& image);

    // The word of a pixel; the caller keeps (x, y) inside the pattern.
    static uint32_t pixelWord(const QLPPixelPattern& pattern, int x, int y);
    static void setPixelWord(QLPPixelPattern& pattern, int x, int y, uint32_t word);
    // A colour as a pixel word with fourth byte 0xFF; each component kept within 0 to 255.
    static uint32_t wordFromColor(const QColor& color);
    static QColor colorFromWord(uint32_t word);

    // State, for the views and tests.
    const QLPPixelPattern* original() const { return pataOriginal.get(); }
    const QLPPixelPattern* current() const { return pataCurrent.get(); }
    const QLPPixelPattern* previous() const { return pataPrev.get(); }
    bool canApplyToSelected() const { return m_canApplyToSelected; }
    int drawTool() const { return m_drawTool; }
    uint32_t f32Color() const { return m_f32Color; }
    uint32_t f32ColorTemp() const { return m_f32ColorTemp; }
    int sizesItemSelected() const { return fSizesItemSelected; }
    int previousSizesItemSelected() const { return fPreviousSizesItemSelected; }
    // (width, height) of a size-table entry.
    QSize sizeEntry(int index) const;
    bool scaleState() const { return fScaleState; }
    int zoomsItemSelected() const { return fZoomsItemSelected; }
    int curStep() const { return fCurStep; }

    // Outlets.
    QPushButton* pushPixel() const { return fPush_Pixel; }
    QPushButton* pushAverage() const { return fPush_Average; }
    QPushButton* pushFill() const { return fPush_Fill; }
    QPushButton* pushDrag() const { return fPush_Drag; }
    QLColorWell* colorWellButton() const { return fColorWellButton; }
    QPushButton* bwButton() const { return fBWButton; }
    QComboBox* sizePopup() const { return fSizePopup; }
    QCheckBox* scaleCheckbox() const { return fScaleCheckbox; }
    QComboBox* zoomPopup() const { return fZoomPopup; }
    QPushButton* revertButton() const { return fRevertButton; }
    QPushButton* undoButton() const { return fUndoButton; }
    QPushButton* pasteButton() const { return fPasteButton; }
    QPushButton* applyToSelectedButton() const { return fApplyToSelectedButton; }
    QPushButton* cancelButton() const { return fCancelButton; }
    QPushButton* okButton() const { return fOKButton; }
    QLPatEditView* editView() const { return fEditView; }
    QLPatPreview* preview() const { return fPreview; }
    QLPatternPopover* overlayChooser() const { return m_patternPopover; }
    // The chooser's pick, on a double click.
    void closePop(QLPatternPopover* popover) override;

    // The edit view's size as the window lays it out, before a pattern sets it.
    static constexpr int kLayoutGridSize = 256;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void initializeContent();
    void takeSnapshot();
    void setPatAndDisplay();
    void setEditViewFrame();
    void setDrawToolButtons(int tool);
    void setColorWeelColor(uint32_t word);
    void setCustomEntry(int width, int height);
    int presetIndexOf(int width, int height) const;
    void updatePasteButton();
    uint32_t newCombinedColor(const QLPPixelPattern& old, int k, int x, int y) const;

    std::unique_ptr<QLPPixelPattern> pataOriginal;
    std::unique_ptr<QLPPixelPattern> pataCurrent;
    std::unique_ptr<QLPPixelPattern> pataPrev;
    std::vector<QLPPixelPattern> fPats;
    bool m_canApplyToSelected = false;
    QLPatternEditorDelegate* m_delegate = nullptr;
    int m_drawTool = 1;
    uint32_t m_f32Color = kBlack;
    uint32_t m_f32ColorTemp = kBlack;
    // (height, width) per size-popup index.
    std::array<std::array<int, 2>, 10> fSizes {};
    int fSizesItemSelected = 0;
    int fPreviousSizesItemSelected = 0;
    int fOriginalSizesItemSelected = 0;
    bool fScaleState = true;
    int fZoomsItemSelected = 6;
    int fCurStep = 4;
    QPointF fStartDragPoint;
    QPointF fCurDragPoint;
    bool popoverDidClosed = false;

    std::unique_ptr<QWidget> m_window;
    QPointer<QPushButton> fPush_Pixel;
    QPointer<QPushButton> fPush_Average;
    QPointer<QPushButton> fPush_Fill;
    QPointer<QPushButton> fPush_Drag;
    QPointer<QLColorWell> fColorWellButton;
    QPointer<QPushButton> fBWButton;
    QPointer<QComboBox> fSizePopup;
    QPointer<QCheckBox> fScaleCheckbox;
    QPointer<QComboBox> fZoomPopup;
    QPointer<QPushButton> fRevertButton;
    QPointer<QPushButton> fUndoButton;
    QPointer<QPushButton> fPasteButton;
    QPointer<QPushButton> fApplyToSelectedButton;
    QPointer<QPushButton> fCancelButton;
    QPointer<QPushButton> fOKButton;
    QPointer<QPushButton> m_overlayButton;
    QPointer<QLPatEditView> fEditView;
    QPointer<QLPatPreview> fPreview;
    QPointer<QLPatternPopover> m_patternPopover;
    QPointer<QLPPopover> m_overlayChooser;
};

// Makes the pattern editor by QLPatternEditor::kIdentifier.
void RegisterPatternEditor();
