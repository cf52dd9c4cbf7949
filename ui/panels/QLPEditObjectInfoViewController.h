#pragma once

#include "app/view/QLExpandableViewController.h"
#include "ui/panels/QLPEditObjectInfoUtils.h"
#include "ui/panels/QLPEditObjectSection.h"

#include <array>

class QLabel;
class QLineEdit;

using QLPEditObjectInfoSection
    = QLPEditObjectSection<QLExpandableViewController, QLPEditObjectInfoUtils>;

// The object info section: the document's four field titles and the values the selected
// shapes share; an edited value is set on them as one undo step.
class QLPEditObjectInfoViewController : public QLPEditObjectInfoSection,
                                        public QLPEditObjectInfoDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("QLObjectInfoPanelSegueIdentifier");

    explicit QLPEditObjectInfoViewController(QObject* parent = nullptr);
    ~QLPEditObjectInfoViewController() override;

    static constexpr double kExpandedHeight = 270;
    double expandedValue() const override { return kExpandedHeight; }

    // Index 0 to 3: fields 2 to 5.
    QLabel* fieldLabel(int index) const { return m_labels.at(size_t(index)); }
    QLineEdit* fieldEdit(int index) const { return m_fields.at(size_t(index)); }

    void updateAll() override;
    void updateFieldNameAtIndex(int index) override;
    void updateFieldValueAtIndex(int index) override;
    // A value field ended editing.
    void controlTextDidEndEditing(QLineEdit* field);

protected:
    void showInfo() override { updateAll(); }
    void attachInfo(QLPEditObjectInfoUtils& info) override { info.setDelegate(this); }

private:
    std::array<QLabel*, 4> m_labels {};
    std::array<QLineEdit*, 4> m_fields {};
};

// Registers the section under "QLObjectInfoPanelSegueIdentifier".
void RegisterEditObjectInfoPanel();
