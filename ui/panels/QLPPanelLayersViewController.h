#pragma once

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/Responder.h"
#include "ui/controls/QLTemplateImageButton.h"
#include "ui/panels/QLPLayerActivateRowView.h"
#include "ui/panels/QLPLayerCountRowView.h"
#include "ui/panels/QLPLayerNameRowView.h"
#include "ui/panels/QLPLayerScaleRowView.h"
#include "ui/panels/QLPLayerVisibilityRowView.h"
#include "ui/panels/QLPPanelLayersTableView.h"

#include <QByteArray>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class BaseUndoInfo;
class CDocument;
class Layer;
class QMimeData;

// The layers of the drawing, one table row per layer in the order of the document's layer list:
// whether it is the active layer, its visibility, its name, its drawing scale and its number of
// objects. Every change but a visibility change goes through an undo record; the panel follows
// the document's and the layers' notifications, so changes made elsewhere show at once.
class QLPPanelLayersViewController : public QLModelNotificationsObservingViewController,
                                     public Responder,
                                     public QLPLayerActivateRowViewDelegate,
                                     public QLPLayerVisibilityRowViewDelegate,
                                     public QLPLayerNameRowViewDelegate,
                                     public QLPLayerScaleRowViewDelegate,
                                     public QLPPanelLayersTableDragDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("Layers");
    static constexpr qint64 kNotFound = -1;
    enum Column { kActivateColumn = 0, kVisibilityColumn, kNameColumn, kScaleColumn, kCountColumn };
    static constexpr int kColumnCount = 5;
    static QString columnIdentifier(int column);
    // The private type of a dragged row: a drop is taken only from the table it came from.
    static inline const QString kDragType
        = QStringLiteral("application/x-quillon-layers-panel-row");
    // The visibility change codes.
    enum : int { kShowCode = 0, kGrayCode = 1, kHideCode = 2 };

    explicit QLPPanelLayersViewController(QObject* parent = nullptr);
    ~QLPPanelLayersViewController() override;

    // The cell view of a column identifier, with owner as its delegate; none for another one.
    static QWidget* makeViewWithIdentifier(const QString& identifier, QObject* owner);

    QLPPanelLayersTableView* tableView() const { return m_tableView.data(); }
    QLPBorderedButton* addButton() const { return m_addButton.data(); }
    QLPBorderedButton* removeButton() const { return m_removeButton.data(); }
    // The panel's menu of the seven commands (the table's contextual menu).
    QMenu* layersMenu() const { return m_layersMenu.data(); }
    // Titles of the built-in scales of the English and the metric list, in the lists' order;
    // an empty title stands for the metric list's placeholder entry.
    const QStringList& scaleEnglishPopupMenu() const { return m_scaleEnglishPopupMenu; }
    const QStringList& scaleMetricsPopupMenu() const { return m_scaleMetricsPopupMenu; }
    CDocument* cDocument() const { return document(); }
    // The per-panel token that a dragged row carries.
    QByteArray dragToken() const { return m_dragToken; }

    // In a floating palette, the palette's frame key: the table's column layout is kept under it.
    QString tableAutosaveName() const { return m_tableAutosaveName; }
    static QString columnsKey(const QString& autosaveName);

    qint64 activeLayerIndex() const { return m_activeLayerIndex; }
    void setActiveLayerIndex(qint64 row);

    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    void viewWillAppear() override;
    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void subscribeToLayerNotifications(Layer* layer);
    void unsubscribeFromLayerNotifications(Layer* layer);
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // Table data source.
    int numberOfRowsInTableView() const;
    QWidget* viewForTableColumn(int column, int row);
    void tableViewSelectionDidChange();
    QList<int> selectedRows() const;

    // Row dragging.
    QMimeData* mimeDataForRows(const QList<int>& rows) override;
    bool validateDrop(const QMimeData* data, const QObject* source) override;
    bool acceptDrop(const QMimeData* data, const QObject* source, int row) override;
    // The source row a drag's data names: -1 unless it is this panel's, a plain row number
    // and a row of the table.
    int sourceRowOfDrag(const QMimeData* data) const;
    void moveRowFromIndex(qint64 source, qint64 destination);

    // Actions.
    void addLayer();
    void removeLayer();
    void renameLayer();
    void mergeLayers();
    void showLayer();
    void grayLayer();
    void hideLayer();
    void changeFlag(int code, const QList<int>& rows);
    void changeFlagForSingleLayer(int code, qint64 row);

    // Cell-view delegates.
    void rowDidChangeActivateState(QLPLayerActivateRowView* view) override;
    void rowDidChangeVisibilityState(QLPLayerVisibilityRowView* view) override;
    void rowDidEndEditingName(QLPLayerNameRowView* view) override;
    void rowDidChangeScale(QLPLayerScaleRowView* view) override;

    // Refreshing.
    void updatePalette();
    void updateViewAtRow(qint64 row, int column);
    void updateActivateView(QLPLayerActivateRowView* view, qint64 row);
    void updateVisibilityView(QLPLayerVisibilityRowView* view, qint64 row);
    void updateLayerNameView(QLPLayerNameRowView* view, qint64 row);
    void updateLayerScaleView(QLPLayerScaleRowView* view, qint64 row);
    void updateLayerCountView(QLPLayerCountRowView* view, qint64 row);
    void updateSelection();
    void updateDocumentUI();

    // Validation.
    std::optional<bool> validateUserInterfaceItem(UserInterfaceItem& item) override;
    bool isAddAvailable() const;
    void validateAddButton();
    void validateRemoveButton();

    // Lookups.
    qint64 indexOfLayer(const Layer* layer) const;
    qint64 indexOfRemovedLayer(const Layer* layer) const;
    static Layer* layerAtIndex(qint64 index, const CDocument* document);
    Layer* currentDocumentLayerAtIndex(qint64 index) const;
    int64_t currentDocumentObjectCountForLayer(const Layer* layer) const;
    bool canRenameLayer(const Layer* layer, const QString& name) const;

    // Alerts.
    void presentAlertWithMessage(const QString& message);
    int presentConfirmationAlertWithMessage(
        const QString& message, const QString& informativeText, const QStringList& buttonTitles);

private:
    void buildView();
    void buildMenu();
    void makeRowViews(int row);
    void showLayersMenu(const QPoint& position);
    void scheduleCountRefresh(Layer* layer);
    void saveColumnLayout();
    void perform(BaseUndoInfo* record);
    QWidget* cellView(qint64 row, int column) const;
    QList<QLPLayerVisibilityRowView::VisibilityState> selectedVisibilityStates(
        bool* activeSelected) const;

    QPointer<QLPPanelLayersTableView> m_tableView;
    QPointer<QLPBorderedButton> m_addButton;
    QPointer<QLPBorderedButton> m_removeButton;
    QPointer<QMenu> m_layersMenu;
    QStringList m_scaleEnglishPopupMenu;
    QStringList m_scaleMetricsPopupMenu;
    QByteArray m_dragToken;
    QString m_tableAutosaveName;
    qint64 m_activeLayerIndex = kNotFound;
};

// Makes the layers panel under its identifier.
void RegisterLayersPanel();
