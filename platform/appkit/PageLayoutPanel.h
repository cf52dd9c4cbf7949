#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>

#include <functional>
#include <vector>

class QComboBox;
class QDialog;
class QRadioButton;
class QSpinBox;
class QWidget;

// The page set-up panel: the paper, its orientation and the print scale of a page format. It
// runs through the modal runner, application-modally or as a sheet on a window, and takes its
// answer from its own controls ("paperSizePopUp", "portraitButton", "landscapeButton",
// "scaleField", "okButton", "cancelButton"); margins are kept as they are.
class PageLayoutPanel : public QObject {
    Q_OBJECT

public:
    explicit PageLayoutPanel(const QPageLayout& layout, double scale = 1.0);
    ~PageLayoutPanel() override;

    // Whether the panel offers the scale; before the window is made.
    void setShowsScale(bool shows) { m_showsScale = shows; }
    // Made on first use.
    QDialog* window();
    // The page format and the scale (1 is 100 %) as the controls show them.
    QPageLayout pageLayout() const;
    double scale() const;

    // Application-modal: OK or another response.
    int runModal();
    // A sheet on the parent (application-modal without one); the completion gets the response.
    void beginSheet(QWidget* parent, std::function<void(int response)> completion);

private:
    void end(int response);

    QPageLayout m_layout;
    double m_scale = 1.0;
    std::vector<QPageSize> m_sizes;
    QPointer<QDialog> m_window;
    QPointer<QComboBox> m_paperSizePopUp;
    QPointer<QRadioButton> m_portraitButton;
    QPointer<QRadioButton> m_landscapeButton;
    QPointer<QSpinBox> m_scaleField;
    bool m_sheet = false;
    bool m_showsScale = true;
};
