/*
 * Declares the drawing size sheet and the function that computes the pages a layer needs. The
 * controller plays two parts: callers fill it with initWith and read the result through its
 * getters, and the preview uses it as data source, reading the page size and counts and reporting
 * drags back. Both sides work on the same members, so fields, labels and preview agree.
 */
#pragma once

#include "app/view/DocumentDialogs.h"
#include "ui/controls/Formatter.h"
#include "ui/controls/QLCDrawingSizeView.h"
#include "ui/controls/QLDrawingSizeView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

class CDocument;
class Layer;

// The pages across (high half) and down (low half) that the layer's shapes need at ratio f,
// each between 1 and the most pages that fit the largest drawing. Without a frame 1 by 1.
int32_t ComputeDrawingPageCounts(Layer* layer, CDocument* document, float f);

// The sheet that sets the drawing's size in pages and the print order.
class QLDrawingSizeWindowController : public QLDrawingSizeDialog,
                                      public QLDrawingSizeViewDataSource {
public:
    QLDrawingSizeWindowController();
    ~QLDrawingSizeWindowController() override;

    // May be called before window() or while a window exists; in the second case the widgets are
    // refreshed.
    void initWith(int pagesAcross, int pagesDown, const QLPrintSettings& settings,
        const DocumentPrintInfo& printInfo) override;
    QWidget* window() override;
    // Empty while the field holds no whole number; the sheet itself then reckons with 1.
    std::optional<int> pageWidth() const override { return m_pageWidth; }
    std::optional<int> pageHeight() const override { return m_pageHeight; }
    QLPrintSettings printSettings() const override { return m_printSettings; }
    // Once a button has ended the sheet this is empty unless another paper was confirmed.
    std::optional<DocumentPrintInfo> printInfo() const override { return m_printInfo; }

    void setPageWidth(std::optional<int> across);
    void setPageHeight(std::optional<int> down);
    // Width by height in points, both above zero, because a page without area is replaced by the
    // standard one.
    QSizeF printPageSize() const { return m_printPageSize; }

    // tag 0 OK, any other Cancel.
    void onButton(int tag);
    void onChangePageOrder(QAbstractButton* sender);
    void runPageLayout();
    void pageLayoutDidEnd(int returnCode, const QPageLayout& layout);
    void controlTextDidEndEditing();

    QSizeF pageSizeOfView() override { return m_printPageSize; }
    QSize drawingSizeOfView() override;
    void drawingSizeViewDidChangeSize(QSize size) override;

    QLabel* inchesLabel() const { return m_inchesLabel; }
    QLabel* cmLabel() const { return m_cmLabel; }
    QLineEdit* widthTextField() const { return m_widthTextField; }
    QLineEdit* heightTextField() const { return m_heightTextField; }
    QLDrawingSizeView* drawingSizeView() const { return m_drawingSizeView; }
    QLCDrawingSizeView* cDrawingView() { return &m_cDrawingView; }

private:
    // Brings the widgets in line with the state. It runs at the end of window() and again whenever
    // initWith finds a window.
    void windowDidLoad();
    void updateLabels();
    // Reads m_printPageSize, which must be up to date, and may lower the page counts.
    void updateLimits();
    void setPrintPageSizeFrom(const QPageLayout& layout);

    // Before the window: the fields' validators read them.
    QLPosNumberFormatter m_widthFormatter;
    QLPosNumberFormatter m_heightFormatter;
    // Owns the dialog and through it the widgets below, whose QPointers turn null when it is
    // destroyed.
    std::unique_ptr<QWidget> m_window;
    QPointer<QLabel> m_inchesLabel;
    QPointer<QLabel> m_cmLabel;
    QPointer<QLineEdit> m_widthTextField;
    QPointer<QLineEdit> m_heightTextField;
    QPointer<QLDrawingSizeView> m_drawingSizeView;
    QPointer<QAbstractButton> m_verticalPageOrderButton;
    QPointer<QAbstractButton> m_horizontalPageOrderButton;
    QPointer<QLabel> m_paperNameLabel;
    QSizeF m_printPageSize {552, 730};
    QLPrintSettings m_printSettings;
    std::optional<DocumentPrintInfo> m_printInfo;
    // Set when a page layout is confirmed; onButton reads it to decide whether m_printInfo is
    // kept.
    bool m_printInfoUpdated = false;
    QLCDrawingSizeView m_cDrawingView;
    // The setters store these unchecked; updateLimits cuts them to what the paper allows.
    std::optional<int> m_pageWidth;
    std::optional<int> m_pageHeight;
};

void RegisterDrawingSizeDialog();
