#pragma once

#include "app/view/QLTool.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class CQLShape;
class Layer;
#include "app/view/QLDocumentScreenView.h"

// What the tools controller tells the document view controller.
class QLToolsControllerDelegate {
public:
    virtual ~QLToolsControllerDelegate();
    virtual void toolDidChangeMouseLPoint(QPointF point) = 0;
};

// The ordered tool ids of each tool type, as the tools palette lists them.
class QLToolsDataSource {
public:
    static constexpr int64_t NotFound = std::numeric_limits<int64_t>::max();
    virtual ~QLToolsDataSource();
    // The resource dictionaries of a type (each with "toolID"); empty when it has none.
    virtual QVariantList resourcesForToolType(int16_t type) = 0;
    // The id after the given one in the type's list (the first after the last, and after an
    // id the list lacks); NotFound when the type has no list.
    virtual int64_t nextToolIDForToolType(int16_t type, int64_t toolId) = 0;
};

// Chooses the current tool of one document window: turns tool ids into tool objects in the
// window's drawing view, remembers the previous tool and the last tool of each type, maps
// typed letters to tools, answers the tools' delegate calls and announces each change with
// "DocumentToolDidChange" on the default platform notification centre.
class QLToolsController : public QLToolDelegate {
public:
    static constexpr int64_t NotFound = QLToolsDataSource::NotFound;
    static constexpr int64_t kDefaultToolId = 30;
    static constexpr int64_t kSpecialSelectionToolId = 8;

    using ToolFactory = std::function<std::shared_ptr<QLTool>(QLDocumentScreenView*, StdFrame*)>;

    explicit QLToolsController(QLToolsDataSource* dataSource = nullptr);
    ~QLToolsController() override;
    QLToolsController(const QLToolsController&) = delete;
    QLToolsController& operator=(const QLToolsController&) = delete;

    // The class that serves a tool id, or an empty name for an id that names no tool.
    static QString toolClassNameForId(int64_t id);
    // Makes the tools of a class; the tool Parts register theirs. None unregisters.
    static void registerToolClass(const QString& className, ToolFactory factory);
    static bool isToolClassRegistered(const QString& className);

    QLDocumentScreenView* toolsView() const { return m_toolsView.data(); }
    // A different view gets the default tool.
    void setToolsView(QLDocumentScreenView* view);
    QLToolsControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLToolsControllerDelegate* delegate) { m_delegate = delegate; }
    QLToolsDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(QLToolsDataSource* dataSource) { m_dataSource = dataSource; }

    void setupDefaultTool() { changeTool(kDefaultToolId); }
    void changeTool(int64_t id) { changeTool(id, nullptr, false); }
    void changeTool(int64_t id, const QVariantMap* parameters) { changeTool(id, parameters, false); }
    void changeTool(int64_t id, const QVariantMap* parameters, bool force);
    void recreateCurrentTool();
    void recreatePreviousTool();
    void finishCurrentTool();
    // A new ruler-origin dragging tool for the tools view, not installed.
    std::shared_ptr<QLTool> newOriginDraggingTool();
    void changeToolForKeyCode(QChar character);
    int64_t toolTypeForKeyCode(QChar character) const;
    // The letter that selects a tool type; null when none does.
    static QChar keyForToolType(int64_t type);
    static bool isSpecialSelectionTool(int64_t id) { return id == kSpecialSelectionToolId; }

    // QLToolDelegate
    void toolDidFinish(QLTool* tool) override;
    void toolDidChangeMouseLPoint(QLTool* tool, QPointF point) override;

    // The pan and zoom tools' hand-over on Option or Control.
    void panToolFlagsChanged(QLTool* tool, const ToolEvent& event);
    bool zoomToolCanHandleFlagsChangeWithEvent(QLTool* tool, const ToolEvent& event);
    bool zoomToolCanDoItsStuffWithEvent(QLTool* tool, const ToolEvent& event);
    // The arrow tool's hand-over to the text tool.
    bool arrowToolDidHitPreviouslySelectedShape(QLTool* tool, CQLShape* shape, const ToolEvent& event);
    bool arrowToolDidHitAuxiliaryHandle(
        QLTool* tool, int16_t handle, CQLShape* shape, Layer* layer, const ToolEvent& event);

    // What the text tool provides: whether a shape is a text shape and whether it has a next
    // linked text, and its auxiliary-handle action. Without them no shape counts as text.
    using TextShapeQuery = std::function<bool(CQLShape* shape, bool* hasNextLinkedText)>;
    static void setTextShapeQuery(TextShapeQuery query);
    using AuxiliaryHandleAction = std::function<void(const QVariantMap& parameters)>;
    static void setTextToolAuxiliaryHandleAction(AuxiliaryHandleAction action);

    const QHash<int64_t, int64_t>& lastUsedToolIDCache() const { return m_lastUsed; }
    int64_t previousToolID() const { return m_previousToolID; }
    void setPreviousToolID(int64_t id) { m_previousToolID = id; }
    int64_t currentToolID() const { return m_currentToolID; }
    void setCurrentToolID(int64_t id) { m_currentToolID = id; }
    bool panToolDelegateZooming() const { return m_panToolDelegateZooming; }
    void setPanToolDelegateZooming(bool zooming) { m_panToolDelegateZooming = zooming; }

    static inline const QString kToolDidChange = QStringLiteral("DocumentToolDidChange");

private:
    std::shared_ptr<QLTool> makeTool(int64_t id) const;

    bool m_panToolDelegateZooming = false;
    QPointer<QLDocumentScreenView> m_toolsView;
    QLToolsControllerDelegate* m_delegate = nullptr;
    QHash<int64_t, int64_t> m_lastUsed;
    int64_t m_previousToolID = 0;
    int64_t m_currentToolID = 0;
    QLToolsDataSource* m_dataSource;
};
