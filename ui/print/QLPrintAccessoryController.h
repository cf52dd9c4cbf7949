#pragma once

#include "app/view/QLCDocument.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLPrintAccessoryController;

// Told of every change of the print options.
class QLPrintAccessoryControllerDelegate {
public:
    virtual ~QLPrintAccessoryControllerDelegate();
    virtual void printAccessoryControllerDidChangeSettings(
        QLPrintAccessoryController* controller, const QLPrintSettings& settings)
        = 0;
};

// The print options tab of the print panel: five check boxes named after the properties.
class QLPrintAccessoryController : public QObject {
    Q_OBJECT

public:
    explicit QLPrintAccessoryController(QObject* parent = nullptr);
    ~QLPrintAccessoryController() override;

    // Made on first use; the panel takes it as a tab.
    QWidget* view();

    const QLPrintSettings& settings() const { return m_settings; }
    void setSettings(const QLPrintSettings& settings);
    // Not owned; may go away before the controller.
    void setDelegate(QLPrintAccessoryControllerDelegate* delegate) { m_delegate = delegate; }

    bool lastPageFirst() const { return m_settings.lastPageFirst; }
    void setLastPageFirst(bool on);
    bool printRegistrationMarks() const { return m_settings.printRegistrationMarks; }
    void setPrintRegistrationMarks(bool on);
    bool horisontalOrder() const { return m_settings.horisontalOrder; }
    void setHorisontalOrder(bool on);
    bool printBackground() const { return m_settings.printBackground; }
    void setPrintBackground(bool on);
    bool printGrid() const { return m_settings.printGrid; }
    void setPrintGrid(bool on);

    // The properties whose change refreshes the preview.
    static QStringList keyPathsForValuesAffectingPreview();

private:
    void changed();
    void showSettings();

    QLPrintSettings m_settings;
    QLPrintAccessoryControllerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_view;
};
