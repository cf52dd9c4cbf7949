#pragma once

#include "app/view/DocumentDialogs.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Layer;
class QLabel;
class QLineEdit;
class QPushButton;

// How the sheet reads and changes the object info of a layer's selection (text 0 the name,
// 1 to 4 fields 2 to 5); the panels install theirs.
struct ObjectInfoSelectionAccess {
    std::function<std::optional<std::string>(Layer*, int text)> sharedText;
    // Answers whether a change was registered.
    std::function<bool(Layer*, int text, const std::string&)> setText;
};

// The Edit Object Info sheet: the name and fields 2 to 5 of the selected shapes, each at most
// 30 characters. It opens with the values the unlocked selection shares and, on OK, sets each
// changed text on that selection as one undo step.
class QLEditObjectInfoWindowController : public QLFrameDialog {
public:
    static constexpr int kLimit = 30;

    QLEditObjectInfoWindowController();
    ~QLEditObjectInfoWindowController() override;

    static void setSelectionAccess(ObjectInfoSelectionAccess access);

    void createWindowControllerWith(StdFrame* frame) override;
    QWidget* window() override;

    // Outlets: the title labels of fields 2 to 5 and the five text fields (name first).
    QLabel* fEditField(int field) const { return m_titles.at(size_t(field - 2)); }
    QLineEdit* fObjectInfo(int number) const { return m_fields.at(size_t(number - 1)); }
    QPushButton* okButton() const { return m_ok; }

    // Start values of the five fields.
    const std::array<QString, 5>& startValues() const { return m_start; }
    // The five texts confirmed with OK; none before.
    const std::optional<QStringList>& aro() const { return m_result; }
    // The code the sheet ended with, -1 while open.
    int returnCode() const { return m_returnCode; }

    void okAction();
    void cancelAction();
    // Cuts a text longer than the limit at a character boundary, with a beep.
    void controlTextDidChange(QLineEdit* field);

    // The first `limit` UTF-16 units of text, one less when the cut would split a pair.
    static QString CutToLimit(const QString& text, int limit = kLimit);

private:
    void initializeContent();
    void applyChanges();
    void endSheet(int code);
    Layer* activeLayer() const;

    StdFrame* m_frame = nullptr; // not owned
    std::unique_ptr<QWidget> m_window;
    std::array<QLabel*, 4> m_titles {};
    std::array<QLineEdit*, 5> m_fields {};
    QPushButton* m_ok = nullptr;
    std::array<QString, 5> m_start;
    std::optional<QStringList> m_result;
    int m_returnCode = -1;
};

// Registers the sheet under "QLEditObjectInfoWindowController".
void RegisterEditObjectInfoWindow();
