/*
 * Switches the tool of a drawing view, by id, by typed letter or on request of the running tool.
 * The routes meet in changeTool(), which finishes the old tool, reuses it or builds another
 * through the factory registered for its class name, activates it and then posts the change.
 * Factories and the text tool's hooks are shared by all controllers, while the previous id,
 * current id and last id per type belong to one controller. A factory has to be registered before
 * its ids are asked for, or the view ends up with no tool.
 */
#include "app/tools/framework/QLToolsController.h"

#include "app/view/QLDocumentScreenView.h"
#include "engine/shapes/CQLShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/PlatformNotificationCenter.h"

namespace {

// The static is built on first use, so a factory can be registered even during the static
// initialisation of another source file.
QHash<QString, QLToolsController::ToolFactory>& Factories()
{
    static QHash<QString, QLToolsController::ToolFactory> factories;
    return factories;
}

QLToolsController::TextShapeQuery& TextQuery()
{
    static QLToolsController::TextShapeQuery query;
    return query;
}

QLToolsController::AuxiliaryHandleAction& TextAuxiliaryAction()
{
    static QLToolsController::AuxiliaryHandleAction action;
    return action;
}

// Both ends are inclusive, so a single id is written with from equal to to.
struct IdRange {
    int64_t from;
    int64_t to;
    const char* className;
};

// Ids and the class of each; an id in none of the ranges names no tool.
constexpr IdRange kToolClasses[] = {
    {2, 2, "QLLayerBySelectionTool"},
    {5, 5, "QLRotationRefTool"},
    {6, 6, "QLDistributeOnLineTool"},
    {7, 7, "QLSelectResizePtTool"},
    {8, 8, "QLSelectPointTool"},
    {30, 30, "QLArrowTool"},
    {51, 51, "QLArrowTool"},
    {-512, -511, "QLArrowTool"},
    {31, 31, "QLTextTool"},
    {32, 32, "QLSpecialLinesTool"},
    {-327, -321, "QLSpecialLinesTool"},
    {33, 33, "QLLineTool"},
    {-336, -331, "QLLineTool"},
    {34, 34, "QLRectTool"},
    {35, 35, "QLRoundRectTool"},
    {-353, -351, "QLRoundRectTool"},
    {36, 36, "QLCircleTool"},
    {-366, -366, "QLCircleTool"},
    {-363, -361, "QLCircleTool"},
    {-365, -365, "QLPEllipseTool"},
    {37, 37, "QLArcTool"},
    {-374, -371, "QLArcTool"},
    {39, 39, "QLPolylineTool"},
    {-392, -391, "QLPolylineTool"},
    {40, 40, "QLOpenFreeHandCurveTool"},
    {-405, -405, "QLOpenFreeHandCurveTool"},
    {-403, -403, "QLOpenFreeHandCurveTool"},
    {-404, -404, "QLCurveTool"},
    {-402, -401, "QLCurveTool"},
    {42, 42, "QLZoomTool"},
    {43, 43, "QLParallelLineTool"},
    {-435, -431, "QLParallelLineTool"},
    {44, 44, "QLRegularPolygonTool"},
    {-443, -443, "QLRegularPolygonTool"},
    {-441, -441, "QLRegularPolygonTool"},
    {46, 46, "QLAdvancedShapesTool"},
    {47, 47, "QLAttributesDropperTool"},
    {50, 50, "QLRotateTool"},
    {52, 52, "QLPanTool"},
    {53, 53, "QLMeasureTool"},
    {540, 543, "QLLineDimensionTool"},
    {544, 545, "QLRadiusDimensionTool"},
    {546, 546, "QLCircleMarkDimensionTool"},
    {547, 547, "QLAngularDimensionTool"},
    {1000, 1005, "QLAlignmentTool"},
    {-453, -451, "QLMarkersTool"},
};

// hasNext is left untouched when the shape is null or locked or no query is set, so a caller that
// reads it must initialise it.
bool IsUnlockedTextShape(CQLShape* shape, bool* hasNext)
{
    if (!shape || shape->IsLocked() || !TextQuery())
        return false;
    return TextQuery()(shape, hasNext);
}

} // namespace

QLToolsControllerDelegate::~QLToolsControllerDelegate() = default;
QLToolsDataSource::~QLToolsDataSource() = default;

QLToolsController::QLToolsController(QLToolsDataSource* dataSource)
    : m_dataSource(dataSource)
{
}

QLToolsController::~QLToolsController()
{
    // Others may hold the tool by shared pointer beyond this controller's life, so its link back
    // is cut, unless it already reports to another delegate.
    if (QLDocumentScreenView* view = m_toolsView.data())
        if (QLTool* tool = view->currentTool(); tool && tool->delegate() == this)
            tool->setDelegate(nullptr);
}

QString QLToolsController::toolClassNameForId(int64_t id)
{
    // The first matching range wins: -333 falls in -336 to -331 and gives QLLineTool, while 38
    // falls in none.
    for (const IdRange& range : kToolClasses)
        if (id >= range.from && id <= range.to)
            return QString::fromLatin1(range.className);
    return {};
}

void QLToolsController::registerToolClass(const QString& className, ToolFactory factory)
{
    if (factory)
        Factories().insert(className, std::move(factory));
    else
        Factories().remove(className);
}

bool QLToolsController::isToolClassRegistered(const QString& className)
{
    return Factories().contains(className);
}

void QLToolsController::setTextShapeQuery(TextShapeQuery query)
{
    TextQuery() = std::move(query);
}

void QLToolsController::setTextToolAuxiliaryHandleAction(AuxiliaryHandleAction action)
{
    TextAuxiliaryAction() = std::move(action);
}

void QLToolsController::setToolsView(QLDocumentScreenView* view)
{
    if (view == m_toolsView.data())
        return;
    m_toolsView = view;
    if (view)
        setupDefaultTool();
}

// The tool comes back without id or delegate; changeTool() sets both. The factory must cope with a
// null view and frame when no tools view is set.
std::shared_ptr<QLTool> QLToolsController::makeTool(int64_t id) const
{
    QLDocumentScreenView* view = m_toolsView.data();
    const auto found = Factories().constFind(toolClassNameForId(id));
    if (found == Factories().constEnd() || !*found)
        return nullptr;
    return (*found)(view, view ? view->frameContext() : nullptr);
}

void QLToolsController::changeTool(int64_t id, const QVariantMap* parameters, bool force)
{
    QLDocumentScreenView* view = m_toolsView.data();
    if (!view)
        return;
    // The current tool may be the one whose method called us: it stays alive until we return.
    QLTool* current = view->currentTool();
    // The lock gives null for a tool that no shared pointer owns; such a tool is not reused below.
    const std::shared_ptr<QLTool> keep = current ? current->weak_from_this().lock() : nullptr;
    if (!force && current && current->toolId() == id)
        return;
    std::shared_ptr<QLTool> tool;
    if (current) {
        // The old tool finishes while it is still the view's current tool and before its successor
        // is made.
        current->finish();
        // The special selection tool is not remembered, so recreatePreviousTool() goes back to the
        // tool used before it.
        if (!isSpecialSelectionTool(current->toolId()))
            m_previousToolID = current->toolId();
        // One object can serve several ids of its class; it then keeps its delegate and its place
        // in the view, and just the id changes. A forced change skips this to get a fresh object.
        if (!force && current->supportsToolId(id) && keep) {
            tool = keep;
            tool->setToolId(id);
        }
    }
    if (!tool) {
        tool = makeTool(id);
        if (tool) {
            tool->setToolId(id);
            tool->setDelegate(this);
        }
        // A null tool is installed as well, so an id without a factory clears the view's tool yet
        // still becomes the current id below.
        view->setCurrentTool(tool);
    }
    if (tool) {
        // Parameters go in before activate(), so that activation can already use them. Other tools
        // ignore them.
        if (parameters)
            if (auto* parametrized = dynamic_cast<QLParametrizedTool*>(tool.get()))
                parametrized->setParameters(*parameters);
        tool->activate();
    }
    // Any completed change ends a zoom borrowed from the pan tool, so panToolFlagsChanged() has to
    // set the flag after its call.
    m_panToolDelegateZooming = false;
    m_currentToolID = id;
    // Remembers the variant per type, for changeToolForKeyCode() to return to. Without a tool
    // object the id stands as its own type.
    m_lastUsed.insert(tool ? tool->toolType() : id, id);
    // Posted last, so observers read the new ids and the new tool.
    AppKitServices::notificationCenter().post(kToolDidChange, this);
}

// An id of 0 means that none has been chosen yet. The force flag is needed because the same id
// would otherwise return early.
void QLToolsController::recreateCurrentTool()
{
    if (m_currentToolID != 0)
        changeTool(m_currentToolID, nullptr, true);
}

// The tool being left normally becomes the previous one, so repeated calls alternate: with 30
// current and 33 previous, the call leaves 33 current and 30 previous.
void QLToolsController::recreatePreviousTool()
{
    if (m_previousToolID != 0)
        changeTool(m_previousToolID, nullptr, true);
}

void QLToolsController::finishCurrentTool()
{
    QLDocumentScreenView* view = m_toolsView.data();
    if (!view)
        return;
    QLTool* current = view->currentTool();
    const std::shared_ptr<QLTool> keep = current ? current->weak_from_this().lock() : nullptr;
    if (current)
        current->finish();
    // m_currentToolID is kept and nothing is posted, so recreateCurrentTool() can bring the same
    // tool back.
    view->setCurrentTool(nullptr);
}

std::shared_ptr<QLTool> QLToolsController::newOriginDraggingTool()
{
    // Looked up by class name because no id in the table leads to this class.
    const auto found = Factories().constFind(QStringLiteral("QLRulerOriginDraggingTool"));
    if (found == Factories().constEnd() || !*found)
        return nullptr;
    QLDocumentScreenView* view = m_toolsView.data();
    return (*found)(view, view ? view->frameContext() : nullptr);
}

namespace {

// The letter of each tool type; the space bar is handled on its own.
struct ToolLetter {
    char letter;
    int64_t type;
};

// Letters and types each occur once, so the lookup gives one answer in both directions. Capitals
// match nothing.
constexpr ToolLetter kToolLetters[] = {{'a', 37}, {'b', -401}, {'c', 36}, {'d', 47},
    {'e', -365}, {'f', 40}, {'g', -404}, {'h', 52}, {'i', -391}, {'j', -402}, {'k', 46},
    {'l', 33}, {'m', 51}, {'n', -453}, {'o', 35}, {'p', 44}, {'q', -452}, {'r', 50}, {'s', 32},
    {'t', 31}, {'u', 34}, {'v', 30}, {'w', 43}, {'x', -451}, {'y', -392}, {'z', 42}};

} // namespace

int64_t QLToolsController::toolTypeForKeyCode(QChar c) const
{
    if (c == QLatin1Char(' ')) {
        QLDocumentScreenView* view = m_toolsView.data();
        QLTool* tool = view ? view->currentTool() : nullptr;
        // The space bar leads to 52 solely from tool 30; with another tool it selects nothing.
        return tool && tool->toolId() == 30 ? 52 : NotFound;
    }
    for (const ToolLetter& entry : kToolLetters)
        if (c.unicode() == char16_t(entry.letter))
            return entry.type;
    return NotFound;
}

QChar QLToolsController::keyForToolType(int64_t type)
{
    for (const ToolLetter& entry : kToolLetters)
        if (entry.type == type)
            return QLatin1Char(entry.letter);
    return {};
}

void QLToolsController::changeToolForKeyCode(QChar character)
{
    const int64_t type = toolTypeForKeyCode(character);
    if (type == NotFound)
        return;
    QLDocumentScreenView* view = m_toolsView.data();
    QLTool* current = view ? view->currentTool() : nullptr;
    // A tool that is taking key input keeps the letter for itself.
    if (current && current->isKeyEventProcessingActive())
        return;
    int64_t id = type;
    if (current && current->toolType() == type) {
        const auto cached = m_lastUsed.constFind(type);
        if (cached == m_lastUsed.constEnd())
            return;
        // Pressing the letter of the current type steps to the next variant after the last used
        // one. NotFound, or no data source, falls back to the type's own number.
        const int64_t next
            = m_dataSource ? m_dataSource->nextToolIDForToolType(int16_t(type), *cached) : NotFound;
        id = next == NotFound ? type : next;
    } else if (const auto cached = m_lastUsed.constFind(type); cached != m_lastUsed.constEnd()) {
        // Coming from another type restores the last variant: if the cache holds -333 under 33,
        // the letter l selects -333.
        id = *cached;
    } else if (m_dataSource) {
        // A type not used before starts with the first entry of its palette list, or with the type
        // itself when that entry has no toolID.
        const QVariantList list = m_dataSource->resourcesForToolType(int16_t(type));
        if (!list.isEmpty())
            id = list.first().toMap().value(QStringLiteral("toolID"), qlonglong(type)).toLongLong();
    }
    changeTool(id);
}

void QLToolsController::toolDidFinish(QLTool*)
{
    // Nothing happens when the default tool itself reports its end, since changeTool() returns
    // early for the id already in use.
    changeTool(kDefaultToolId);
}

void QLToolsController::toolDidChangeMouseLPoint(QLTool*, QPointF point)
{
    if (m_delegate)
        m_delegate->toolDidChangeMouseLPoint(point);
}

void QLToolsController::panToolFlagsChanged(QLTool*, const ToolEvent& event)
{
    if (event.modifierFlags() & (ModifierFlag::Control | ModifierFlag::Option)) {
        changeTool(42);
        m_panToolDelegateZooming = true;
    }
}

bool QLToolsController::zoomToolCanHandleFlagsChangeWithEvent(QLTool*, const ToolEvent& event)
{
    // Hands back to the pan tool once both keys are up, but not when the user picked the zoom tool
    // directly. False tells the caller that the change was dealt with here.
    if (m_panToolDelegateZooming
        && !(event.modifierFlags() & (ModifierFlag::Control | ModifierFlag::Option))) {
        changeTool(52);
        // Cleared here too, because changeTool() leaves the flag alone when it returns early.
        m_panToolDelegateZooming = false;
        return false;
    }
    return true;
}

bool QLToolsController::zoomToolCanDoItsStuffWithEvent(QLTool*, const ToolEvent&)
{
    return m_panToolDelegateZooming;
}

bool QLToolsController::arrowToolDidHitPreviouslySelectedShape(
    QLTool*, CQLShape* shape, const ToolEvent& event)
{
    if (!IsUnlockedTextShape(shape, nullptr))
        return false;
    changeTool(31);
    QLDocumentScreenView* view = m_toolsView.data();
    QLTool* current = view ? view->currentTool() : nullptr;
    const std::shared_ptr<QLTool> keep = current ? current->weak_from_this().lock() : nullptr;
    // The click that caused the switch is passed on, so the new tool acts on it without a second
    // click. keep holds that tool alive if it replaces itself during the call.
    return current ? current->doItsStuff(event) : false;
}

bool QLToolsController::arrowToolDidHitAuxiliaryHandle(
    QLTool*, int16_t handle, CQLShape* shape, Layer* layer, const ToolEvent&)
{
    bool hasNext = false;
    if ((handle != 20 && handle != 21) || !IsUnlockedTextShape(shape, &hasNext))
        return false;
    // The pointer travels as a plain number and carries no ownership, so the shape must outlive
    // its use by the receiver.
    const QVariant shapeValue = QVariant::fromValue(reinterpret_cast<quintptr>(shape));
    // Handle 21 on a text with no next link starts the text tool with that shape. Handle 20, or 21
    // with a link, goes to the registered action.
    if (handle == 21 && !hasNext) {
        const QVariantMap parameters {
            {QStringLiteral("shape"), shapeValue}, {QStringLiteral("handleType"), 21}};
        changeTool(31, &parameters);
    } else if (TextAuxiliaryAction()) {
        TextAuxiliaryAction()(QVariantMap {{QStringLiteral("shape"), shapeValue},
            {QStringLiteral("handleType"), int(handle)},
            {QStringLiteral("layer"), QVariant::fromValue(reinterpret_cast<quintptr>(layer))}});
    }
    // The hit counts as handled even when no action is registered.
    return true;
}
