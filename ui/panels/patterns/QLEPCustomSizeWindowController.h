#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

// The small modal dialog that asks for a pattern size of its own: width and height in pixels,
// 1 to 512, with a checkbox that keeps the two equal.
class QLEPCustomSizeWindowController : public QObject {
public:
    QLEPCustomSizeWindowController();
    ~QLEPCustomSizeWindowController() override;

    // x the width, y the height; before the window loads.
    void setupCurrentSize(QPointF size) { fCurSize = size; }
    // 1 after OK, 0 after Cancel; the window is closed afterwards.
    int startModal();
    void actionOK();
    void actionCancel();
    // The fields' values, each kept within 1 to 512.
    QPointF getNewSize() const;

    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);

    QWidget* window();
    QLineEdit* xSize() const { return m_xSize; }
    QLineEdit* ySize() const { return m_ySize; }
    QCheckBox* linkSizeCheckBox() const { return m_linkSizeCheckBox; }

    // The whole number a field's text starts with, as a text field reads it: 0 when none.
    static int intValue(const QString& text);

private:
    void windowDidLoad();
    void applyRule(QLineEdit* field, QLineEdit* other);

    QPointF fCurSize {8, 8};
    std::unique_ptr<QWidget> m_window;
    QPointer<QLineEdit> m_xSize;
    QPointer<QLineEdit> m_ySize;
    QPointer<QCheckBox> m_linkSizeCheckBox;
};
