#pragma once

#include "ui/dialogs/DimensionStandardParams.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

// The modal window that shows and edits the ten measurements of a dimension standard as
// texts. The opener fills currentParams before the window loads and reads it after 1.
class QLPDimensionObjectStandardsWindowController : public QObject {
public:
    static inline const QString kIdentifier
        = QStringLiteral("QLPDimensionObjectStandardsWindowController");
    static constexpr int kFieldCount = 10;

    QLPDimensionObjectStandardsWindowController();
    ~QLPDimensionObjectStandardsWindowController() override;

    DimensionStandardParams& currentParams() { return m_currentParams; }
    const DimensionStandardParams& currentParams() const { return m_currentParams; }
    void setCurrentParams(const DimensionStandardParams& params)
    {
        m_currentParams = params.copy();
    }

    // Made and filled on first use.
    QWidget* window();
    // 1 after OK, 0 after Cancel.
    int runModal();

    void OKAction();
    void cancelAction();
    void controlTextDidEndEditing(QLineEdit* field);

    QLabel* currentStandard() const { return m_currentStandard; }
    QLabel* inches() const { return m_inches; }
    // In the order witness extension … circle centre extension; the scales are 5 and 6.
    QLineEdit* field(int index) const { return m_fields[size_t(index)]; }
    QLineEdit* fieldNamed(const QString& objectName) const;

private:
    void windowDidLoad();

    DimensionStandardParams m_currentParams;
    std::unique_ptr<QWidget> m_window;
    QPointer<QLabel> m_currentStandard;
    QPointer<QLabel> m_inches;
    std::array<QPointer<QLineEdit>, kFieldCount> m_fields;
};

void RegisterDimensionObjectStandardsDialog();
