/*
 * Declares the controller for a panel of swatches kept in three lists, one for each section,
 * together with a single optional selection. Commands such as removeAction() and applyToFill()
 * take no path, so what they act on has to come from state the controller holds. Changes to the
 * colour, gradient and pattern lists come back through indexed callbacks from the colour manager.
 * The two managers are owned here, while the context is a bare pointer whose lifetime lies with
 * its owner.
 */
#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/ViewController.h"
#include "ui/panels/attributes/QLColorAttributeUtils.h"
#include "ui/panels/attributes/QLPColorManager.h"
#include "ui/panels/attributes/QLPGradientWindowController.h"
#include "ui/panels/attributes/QLPSwatchesItem.h"
#include "ui/panels/patterns/QLPatternEditor.h"

#include <QList>
#include <QPointer>
#include <QToolButton>

#include <memory>
#include <optional>

class QColorDialog;
class QGridLayout;
class QLPObjCNotificationObserver;

// The document's colours, gradients and pixel patterns as three sections of swatches: add,
// duplicate, remove, edit, and apply the selected one to the fill, parallel fill or stroke.
class QLPPanelSwatchesViewController : public ViewController,
                                       public QLPGlobalContextDataSourceHolder,
                                       public QLPColorManagerDelegate,
                                       public QLPSwatchesItemDelegate,
                                       public QLPatternEditorDelegate,
                                       public QLPGradientWindowControllerDelegate,
                                       public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    // The values run from 0 without gaps and match the length 3 of m_grids and m_items, so a
    // further section needs both arrays enlarged too.
    enum Section { kColors = 0, kGradients = 1, kPatterns = 2 };
    // A default path is {0, 0}, which is a real position, the first colour; having no swatch
    // selected therefore needs an empty optional. Equality compares both numbers, so {0, 2} and
    // {1, 2} differ.
    struct IndexPath {
        int section = 0;
        int item = 0;
        bool operator==(const IndexPath&) const = default;
    };
    static constexpr int kHeaderHeight = 30;
    static constexpr int kFixedSwatches = 2;

    explicit QLPPanelSwatchesViewController(QObject* parent = nullptr);
    // The body has to stand where QLPObjCNotificationObserver is a complete type, since m_observer
    // is a unique_ptr to a class that is merely declared here.
    ~QLPPanelSwatchesViewController() override;

    QWidget* collectionView() const { return m_collection; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }
    QToolButton* editButton() const { return m_edit; }
    // Ownership stays with the controller, so callers must not delete the pointer or hold it
    // longer than the controller lives.
    QLPColorManager* colorManager() const { return m_colorManager.get(); }
    QLColorAttributeUtils* attrManager() const { return m_attrManager.get(); }
    bool colorEditingActive() const { return m_colorEditingActive; }

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    // The context is stored as a plain pointer that does not clear itself, so it has to be
    // replaced here before it is destroyed.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* context) override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    int numberOfItemsInSection(int section) const;
    QLPSwatchesItem* itemAt(const IndexPath& path) const;
    std::optional<IndexPath> selectedSwatch() const { return m_selected; }
    void selectItem(const std::optional<IndexPath>& path);
    void reloadData();

    // Commands.
    void newColorAction();
    void newGradientAction();
    void newPatternAction();
    void removeAction();
    void duplicateAction();
    void editAction();
    void applyToFill();
    void applyToParallelFill();
    void applyToStroke();
    void changeColor(const QColor& colour);
    // The apply items, as availability shows and enables them.
    QList<QAction*> applyItems(QObject* parent);
    void optionsMenuWillPopUp();

    void clickWithAnItem(QLPSwatchesItem* item) override;
    void doubleClickWithAnItem(QLPSwatchesItem* item) override;
    QMenu* contextMenuWithAnItem(QLPSwatchesItem* item) override;

    // Three events for three kinds make nine callbacks. The private added(), removed() and
    // changed() take the section as a parameter, so one body can serve three kinds. The index
    // arrives as int64_t, while paths here use int.
    void colorManagerDidAddColorAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidRemoveColorAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidChangeColorAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidAddGradientAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidRemoveGradientAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidChangeGradientAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidAddPatternAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidRemovePatternAtIndex(QLPColorManager*, int64_t index) override;
    void colorManagerDidChangePatternAtIndex(QLPColorManager*, int64_t index) override;

    void patternViewControllerApplyToSelected(QLPatternEditor* editor) override;
    void gradientWindowControllerPreview(QLPGradientWindowController* c, bool edited) override;
    void gradientWindowControllerApplyToSelected(QLPGradientWindowController* c) override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // The colour panel swatch editing shares with text editing.
    static QColorDialog& sharedColorPanel();

private:
    void updateButtons();
    void reloadSection(int section);
    void added(int section, int index);
    void removed(int section, int index);
    void changed(int section, int index);
    void beginColorEditing(const std::optional<QColor>& colour);
    void editGradient(int index);
    void editPattern(int index, const QLPPixelPattern& pattern);
    void restoreFocus();
    bool inPalette() const;
    // Listens to the shared colour panel exactly while editing.
    void setColorEditingActive(bool active);
    void focusChanged(QWidget* old, QWidget* now);

    QPointer<QWidget> m_collection;
    // These are plain pointers and, unlike the QPointers around them, do not turn null when a
    // layout is destroyed.
    QGridLayout* m_grids[3] = {nullptr, nullptr, nullptr};
    // An entry turns null by itself once its widget is destroyed, but it keeps its place in the
    // list.
    QList<QPointer<QLPSwatchesItem>> m_items[3];
    QPointer<QToolButton> m_add, m_remove, m_edit;
    QList<QAction*> m_fixedEditItems;
    // Members are destroyed in reverse order of declaration, so m_observer goes before both
    // managers.
    std::unique_ptr<QLPColorManager> m_colorManager;
    std::unique_ptr<QLColorAttributeUtils> m_attrManager;
    QLPDocumentGlobalContextDataSource* m_context = nullptr; // weak
    // A path is a position and not an identity: with {0, 3} selected, removing colour 1 moves the
    // same swatch to {0, 2}.
    std::optional<IndexPath> m_selected;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
    // The window can be deleted on its own; the QPointer then reads null.
    QPointer<QLPGradientWindowController> m_gradientEditor;
    bool m_newlyCreated = false;
    bool m_colorEditingActive = false;
    // The handle is kept because cutting this one link to the shared panel later needs it.
    QMetaObject::Connection m_colorPanelLink;
};

void RegisterSwatchesPanel();
