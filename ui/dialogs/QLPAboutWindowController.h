#pragma once

#include "ui/dialogs/QLPShellWindowController.h"

#include <QPointer>

#include "ui/controls/QLPAdjustableHyperlinkTextField.h"

#include <QLabel>

// The about window: product name, version, description with the licence link and credits. It
// closes when it stops being the active window and on Escape; the same window shows again.
class QLPAboutWindowController : public QLPShellWindowController {
    Q_OBJECT

public:
    QString windowNibName() const override { return QStringLiteral("QLPAboutWindowController"); }

    QLabel* productNameLabel() const { return m_productNameLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLPAdjustableHyperlinkTextField* descriptionTextField() const { return m_descriptionTextField; }
    QLabel* developmentLabel() const { return m_developmentLabel; }
    QLabel* projectManagementLabel() const { return m_projectManagementLabel; }
    QLabel* qualityAssuranceLabel() const { return m_qualityAssuranceLabel; }
    QLabel* designLabel() const { return m_designLabel; }

    void windowDidResignKey();
    void cancelOperation() override;

    // The description's text as the window is built.
    static QString descriptionText();

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLabel> m_productNameLabel;
    QPointer<QLabel> m_versionLabel;
    QPointer<QLPAdjustableHyperlinkTextField> m_descriptionTextField;
    QPointer<QLabel> m_developmentLabel;
    QPointer<QLabel> m_projectManagementLabel;
    QPointer<QLabel> m_qualityAssuranceLabel;
    QPointer<QLabel> m_designLabel;
};
