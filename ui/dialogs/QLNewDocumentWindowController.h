/*
 * Declares the controller of a modal window that takes changes through a separate handler for each
 * kind of control. The settings are held by reference, not copied, so the controller works on a
 * record that it does not own. The window itself is owned, while the controls kept for later use
 * are tracked weakly and read as null once they are destroyed.
 */
#pragma once

#include "ui/controls/QLColorWell.h"
#include "ui/dialogs/QLDocConfigBaseController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPointer>

#include <array>
#include <memory>

struct NewDocumentSheetSettings;

// The window that chooses the units, places, scale, page set-up and colours of a blank
// drawing. It edits the process-wide new-document record in place.
class QLNewDocumentWindowController : public QLDocConfigBaseController {
public:
    QLNewDocumentWindowController();
    ~QLNewDocumentWindowController() override;

    QWidget* window();
    // 1 for Create, 0 for Cancel.
    int runModal();
    void createAction();
    void cancelAction();

    void unitTypeChanged();
    void unitsChanged();
    void placesChanged();
    void scaleChanged();
    void customScaleApply();
    void toggleCustomScaleOptions(QAbstractButton* sender);
    void setCustomScaleOptionsExpanded(bool expanded, bool animated);
    // 56 while the custom-scale area shows, else 0.
    int customScaleAreaHeight() const { return m_customScaleHeight; }
    void runPageLayout();
    void pageLayoutDidEnd(int returnCode, const QPageLayout& layout);
    void colorUsageChanged(QComboBox* sender);
    void colorChanged(QLColorWell* sender);

    QAbstractButton* customScaleOptionsToggleButton() const
    {
        return m_customScaleOptionsToggleButton;
    }
    QLabel* paperSizeLabel() const { return m_paperSizeLabel; }
    // i must be 0 to 3, the range of the four-element array; the same holds for colorWell().
    QComboBox* colorPopUp(int i) const { return m_colorPopUps[size_t(i)]; }
    QLColorWell* colorWell(int i) const { return m_colorWells[size_t(i)]; }

private:
    void windowDidLoad();
    QComboBox* visibleUnitsPopUp() const;
    void showKind(bool metric);

    // Bound at construction and fixed from then on, so the record has to outlive the controller.
    NewDocumentSheetSettings& m_settings;
    std::unique_ptr<QWidget> m_window;
    QPointer<QAbstractButton> m_customScaleOptionsToggleButton;
    QPointer<QLabel> m_paperSizeLabel;
    std::array<QPointer<QComboBox>, 4> m_colorPopUps;
    std::array<QPointer<QLColorWell>, 4> m_colorWells;
    // Starts at 0, which customScaleAreaHeight() reports as the area not showing.
    int m_customScaleHeight = 0;
};

void RegisterNewDocumentDialog();
