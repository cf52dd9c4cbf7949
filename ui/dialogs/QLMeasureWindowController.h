#pragma once

#include "app/tools/editing/QLMeasureWindow.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

// The small floating window beside the pointer that shows a measured distance.
class QLMeasureWindowController : public QLMeasureWindow {
public:
    QLMeasureWindowController();
    ~QLMeasureWindowController() override;

    // The window, made on first use.
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }

    void show() override;
    void hide() override;
    bool isVisible() const override;
    void setDistance(const QString& text) override;
    QSizeF size() const override;
    void setPosition(QPointF point) override;

    QLabel* textField() const { return m_textField.data(); }
    void setTextField(QLabel* field) { m_textField = field; }

private:
    std::unique_ptr<QWidget> m_window;
    QPointer<QLabel> m_textField;
};

// Makes the measure tool's windows from this class.
void RegisterMeasureWindow();
