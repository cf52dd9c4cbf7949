#pragma once

#include "platform/appkit/ViewController.h"
#include "ui/panels/QLPEditObjectNameUtils.h"
#include "ui/panels/QLPEditObjectSection.h"

class QLineEdit;

using QLPEditObjectNameSection = QLPEditObjectSection<ViewController, QLPEditObjectNameUtils>;

// The object name section: the name the selected shapes share; an edited name is set on them
// as one undo step.
class QLPEditObjectNameViewController : public QLPEditObjectNameSection,
                                        public QLPEditObjectNameUtilsDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("QLNamePanelSegueIdentifier");

    explicit QLPEditObjectNameViewController(QObject* parent = nullptr);
    ~QLPEditObjectNameViewController() override;

    QLineEdit* nameField() const { return m_nameField; }

    void updateName() override;
    void controlTextDidEndEditing(QLineEdit* field);

protected:
    void showInfo() override { updateName(); }
    void attachInfo(QLPEditObjectNameUtils& info) override { info.setNameDelegate(this); }

private:
    QLineEdit* m_nameField = nullptr;
};

// Registers the section under "QLNamePanelSegueIdentifier".
void RegisterEditObjectNamePanel();
