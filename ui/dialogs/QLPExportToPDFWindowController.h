#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

class QAbstractButton;

// The explanation of the three background choices, shown in a popover.
class QLPExportToPDFExplanationViewController : public QObject {
    Q_OBJECT

public:
    explicit QLPExportToPDFExplanationViewController(QObject* parent = nullptr);
    ~QLPExportToPDFExplanationViewController() override;

    // Made on first use with a bold header in front of each label's text.
    QWidget* view();
    QLabel* documentLabel() const { return m_documentLabel; }
    QLabel* whiteLabel() const { return m_whiteLabel; }
    QLabel* transparentLabel() const { return m_transparentLabel; }

private:
    QPointer<QWidget> m_view;
    QPointer<QLabel> m_documentLabel;
    QPointer<QLabel> m_whiteLabel;
    QPointer<QLabel> m_transparentLabel;
};

// The PDF export options: what to export (content only, whole document, page by page; the
// buttons' tags 0, 1, 2) and the background (document, white, transparent). Both start at 0
// on every run.
class QLPExportToPDFWindowController : public QObject {
    Q_OBJECT

public:
    explicit QLPExportToPDFWindowController(QObject* parent = nullptr);
    ~QLPExportToPDFWindowController() override;

    static QString windowNibName() { return QStringLiteral("QLPExportToPDFWindowController"); }
    // Made on first use.
    QDialog* window();

    int backgroundOption() const { return m_backgroundOption; }
    int exportOption() const { return m_exportOption; }

    QComboBox* backgroundColorPopUp() const { return m_backgroundColorPopUp; }
    QPushButton* helpButton() const { return m_helpButton; }
    QRadioButton* contentOnlyButton() const { return m_contentOnlyButton; }
    QRadioButton* wholeDocumentButton() const { return m_wholeDocumentButton; }
    QRadioButton* pageByPageButton() const { return m_pageByPageButton; }
    // Content only, whole document, page by page.
    std::vector<QRadioButton*> buttons() const;

    void backgroundOptionButtonAction(int index);
    // The sender's tag becomes the option; only the button of that tag stays on.
    void exportOptionButtonAction(QAbstractButton* sender);
    // Shows the explanation next to the help button until the user clicks elsewhere.
    void helpButtonAction();
    void cancelAction();
    void exportAction();

    QWidget* explanationPopover() const { return m_popover; }

private:
    QPointer<QDialog> m_window;
    QPointer<QComboBox> m_backgroundColorPopUp;
    QPointer<QPushButton> m_helpButton;
    QPointer<QRadioButton> m_contentOnlyButton;
    QPointer<QRadioButton> m_wholeDocumentButton;
    QPointer<QRadioButton> m_pageByPageButton;
    QPointer<QWidget> m_popover;
    int m_backgroundOption = 0;
    int m_exportOption = 0;
};
