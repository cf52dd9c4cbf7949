#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Responses of an alert: the first button answers 1000, the second 1001, and so on.
namespace AlertResponse {
inline constexpr int FirstButton = 1000;
inline constexpr int SecondButton = 1001;
inline constexpr int ThirdButton = 1002;
} // namespace AlertResponse

enum class AlertStyle { Warning, Informational, Critical };

// What an alert shows: a message, an informative text, its buttons in order (none gives one
// "OK" button) and optionally a suppression check box. The texts come localised.
struct Alert {
    QString messageText;
    QString informativeText;
    QStringList buttons;
    bool showsSuppressionButton = false;
    // Empty: "Do not show this message again".
    QString suppressionButtonTitle;
    AlertStyle style = AlertStyle::Warning;

    QStringList buttonTitles() const;
    QString suppressionTitle() const;
};

// How an alert ended: the button chosen and whether the suppression check box was on.
struct AlertResult {
    int response = AlertResponse::FirstButton;
    bool suppressed = false;
};

// Shows alerts, modally or as a sheet on a window. QtAlertPresenter shows message boxes;
// ScriptedAlertPresenter records the alerts and answers as a test tells it.
class AlertPresenter {
public:
    using Completion = std::function<void(AlertResult)>;

    virtual ~AlertPresenter() = default;
    virtual AlertResult runModal(const Alert& alert) = 0;
    // The completion runs once, when the alert has ended; without a window the alert runs
    // modally.
    virtual void beginSheet(const Alert& alert, QWidget* window, Completion completion) = 0;

    // A plain alert with the default button.
    AlertResult runModal(const QString& message, const QString& informative = {});
};
