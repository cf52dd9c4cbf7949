#pragma once

#include "platform/appkit/ViewController.h"
#include "ui/panels/attributes/QLPGradient.h"
#include "ui/panels/attributes/QLPPixelPattern.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <optional>

#include "ui/controls/QLPSegmentedView.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>

class QGridLayout;

// Which list the fill chooser shows.
enum class FillOption { kColors = 0, kPatterns = 1, kGradients = 2, kNone = 3 };
std::optional<FillOption> FillOptionFromRaw(int raw);

class QLPFillOptionsViewController;

class QLPFillOptionsViewControllerDataSource {
public:
    virtual int numberOfColors() = 0;
    virtual QColor colorAtIndex(int index) = 0;
    virtual int numberOfPatterns() = 0;
    virtual QLPPixelPattern patternAtIndex(int index) = 0;
    virtual int numberOfGradients() = 0;
    virtual QLPGradient gradientAtIndex(int index) = 0;

protected:
    ~QLPFillOptionsViewControllerDataSource() = default;
};

class QLPFillOptionsViewControllerDelegate {
public:
    // index: 0 no fill, i the i-th entry of the option's list from 1.
    virtual void fillOptionsControllerDidChooseItem(
        QLPFillOptionsViewController* controller, int index, FillOption option)
        = 0;
    virtual void fillOptionsControllerEditAction(QLPFillOptionsViewController*) { }

protected:
    ~QLPFillOptionsViewControllerDelegate() = default;
};

// The fill chooser: a segmented control over the document's colours, patterns and gradients,
// a grid of square swatches led by no fill, the swatches-per-row pop-up and an edit button.
class QLPFillOptionsViewController : public ViewController, public QLPSwatchesItemDelegate {
    Q_OBJECT

public:
    static inline const QString kGridWideItemsKey
        = QStringLiteral("AttributesInspectorGridWideItems");
    static constexpr int kDefaultGridWideItems = 8;
    static constexpr int kMaxGridWideItems = 64;
    static constexpr int specialElementsCount = 1;

    explicit QLPFillOptionsViewController(QObject* parent = nullptr);

    QLPSegmentedView* segmentedControl() const { return m_segmented; }
    QScrollArea* scrollView() const { return m_scroll; }
    QWidget* collectionView() const { return m_grid; }
    QPushButton* editButton() const { return m_edit; }
    QComboBox* gridPopUpButton() const { return m_gridPopUp; }

    QLPFillOptionsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPFillOptionsViewControllerDelegate* d) { m_delegate = d; }
    QLPFillOptionsViewControllerDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(QLPFillOptionsViewControllerDataSource* d) { m_dataSource = d; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    FillOption activeSegment() const { return m_activeSegment; }
    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    std::optional<FillOption> selectedOption() const { return m_selectedOption; }
    void setSelectedIndex(int index, FillOption option);

    // The stored swatches per row; absent, not a number, below 1 or absurd: 8.
    static int gridWideItems();
    // The side of a swatch for a grid of that width.
    static double swatchSide(double width, double scrollerWidth, double spacing, int perRow);

    int numberOfItems() const;
    // The grid's items, in order.
    const QList<QPointer<QLPSwatchesItem>>& items() const { return m_items; }
    // How many items the last reloads rebuilt, for tests.
    int reloadedItemCount() const { return m_reloaded; }

    void viewWillAppear() override;
    void segmentAction();
    void gridAction();
    void editAction();
    void reloadData();

    void clickWithAnItem(QLPSwatchesItem* item) override;
    void doubleClickWithAnItem(QLPSwatchesItem* item) override { clickWithAnItem(item); }

private:
    QLPSwatchesItem* makeItem(int n);
    void reloadItem(int n);
    void updateEditTitle();
    void layoutSwatches();

    QPointer<QLPSegmentedView> m_segmented;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_grid;
    QGridLayout* m_gridLayout = nullptr;
    QPointer<QPushButton> m_edit;
    QPointer<QComboBox> m_gridPopUp;
    QLPFillOptionsViewControllerDelegate* m_delegate = nullptr; // not owned
    QLPFillOptionsViewControllerDataSource* m_dataSource = nullptr; // not owned
    QString m_title;
    FillOption m_activeSegment = FillOption::kNone;
    std::optional<int> m_selectedIndex;
    std::optional<FillOption> m_selectedOption;
    QList<QPointer<QLPSwatchesItem>> m_items;
    int m_reloaded = 0;
};
