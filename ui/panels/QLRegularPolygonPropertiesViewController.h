#pragma once

#include "app/view/QLModelNotificationsObservingViewController.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

// The regular polygon tool's options: its number of sides (3 to 64), each accepted change
// one undoable step of the active drawing.
class QLRegularPolygonPropertiesViewController : public QLModelNotificationsObservingViewController {
    Q_OBJECT

public:
    static constexpr int kMinimumSides = 3;
    static constexpr int kMaximumSides = 64;
    static inline const QString kIdentifier = QStringLiteral("regularPolygon");

    explicit QLRegularPolygonPropertiesViewController(QObject* parent = nullptr);

    QLabel* rangeLabel() const { return m_rangeLabel; }
    QLineEdit* numberOfSidesTextField() const { return m_numberOfSidesTextField; }

    virtual int numberOfSides() const;
    // Accepts 3 to 64 (the whole value, not its low bits); anything else is ignored.
    void setNumberOfSides(qint64 number);

    // The number field's edit ended: an empty or too small number shows the current one again.
    virtual void controlTextDidEndEditing(QLineEdit* field);

    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // The whole value of a field's text; none when it is not a number.
    static std::optional<qint64> wholeValue(const QString& text);
    // "RegPolyRange" filled with 3 and 64.
    static QString rangeText();

protected:
    // The panel's undo record for an accepted number.
    virtual void registerNumberOfSides(int16_t number);
    virtual const char* notificationName() const;
    virtual void refreshFields();
    void registerUndoInfo(class BaseUndoInfo* record);
    QLineEdit* addField(const QString& outlet, const QString& label);

private:
    QLabel* m_rangeLabel = nullptr;
    QLineEdit* m_numberOfSidesTextField = nullptr;
};

// Registers the regular polygon and star options under "regularPolygon" and "starTool".
void RegisterToolOptionPanels();
