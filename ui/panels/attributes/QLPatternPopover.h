#pragma once

#include "platform/appkit/ViewController.h"
#include "ui/panels/attributes/QLPPixelPattern.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include <QList>
#include <QPointer>

#include <limits>
#include <vector>

class QGridLayout;
class QLPatternPopover;

class QLPatternPopoverDelegate {
public:
    virtual void closePop(QLPatternPopover* popover) = 0;

protected:
    ~QLPatternPopoverDelegate() = default;
};

// A grid of pixel patterns to pick from: a click selects, a double click closes the popover
// through the delegate, which reads getSelectedItem().
class QLPatternPopover : public ViewController, public QLPSwatchesItemDelegate {
    Q_OBJECT

public:
    static constexpr int64_t kNoSelection = std::numeric_limits<int64_t>::max();

    explicit QLPatternPopover(QObject* parent = nullptr);

    QWidget* collectionView() const { return m_grid; }
    void setPatsArray(const std::vector<QLPPixelPattern>& patterns) { m_pats = patterns; }
    const std::vector<QLPPixelPattern>& fPats() const { return m_pats; }
    int64_t selectedItemIndex() const { return m_selected; }
    void setSelectedItemIndex(int64_t index) { m_selected = index; }
    int64_t getSelectedItem() const { return m_selected; }
    QLPatternPopoverDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPatternPopoverDelegate* d) { m_delegate = d; }
    const QList<QPointer<QLPSwatchesItem>>& items() const { return m_items; }

    // Reloads the grid and selects the first item, or none.
    void viewWillAppear() override;

    void clickWithAnItem(QLPSwatchesItem* item) override;
    void doubleClickWithAnItem(QLPSwatchesItem* item) override;

private:
    QPointer<QWidget> m_grid;
    QGridLayout* m_layout = nullptr;
    std::vector<QLPPixelPattern> m_pats;
    QList<QPointer<QLPSwatchesItem>> m_items;
    int64_t m_selected = kNoSelection;
    QLPatternPopoverDelegate* m_delegate = nullptr; // not owned
};
