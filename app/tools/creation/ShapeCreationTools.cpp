/*
 * Gathers the registration of the creation tools into one call; a new tool needs its header
 * included and its function called here.
 */
#include "app/tools/creation/ShapeCreationTools.h"

#include "app/tools/creation/QLAngularDimensionTool.h"
#include "app/tools/creation/QLArcTool.h"
#include "app/tools/creation/QLCircleMarkDimensionTool.h"
#include "app/tools/creation/QLCircleTool.h"
#include "app/tools/creation/QLCurveTool.h"
#include "app/tools/creation/QLLineDimensionTool.h"
#include "app/tools/creation/QLMarkersTool.h"
#include "app/tools/creation/QLParallelLineTool.h"
#include "app/tools/creation/QLPolylineTool.h"
#include "app/tools/creation/QLRadiusDimensionTool.h"
#include "app/tools/creation/QLRectTool.h"
#include "app/tools/creation/QLRegularPolygonTool.h"
#include "app/tools/creation/QLRoundRectTool.h"
#include "app/tools/creation/QLSpecialLinesTool.h"
#include "app/tools/creation/QLTextTool.h"

void RegisterShapeCreationTools()
{
    RegisterRectTool();
    RegisterRoundRectTool();
    RegisterCircleTools();
    RegisterArcTool();
    RegisterSpecialLinesTool();
    RegisterMarkersTool();
    RegisterPolylineTool();
    RegisterRegularPolygonTools();
    RegisterCurveTools();
    RegisterParallelLineTool();
    // Besides the factory for the text tool, this installs the text shape query and the action of
    // the link handles, so the tools controller depends on it even while no text tool is running.
    RegisterTextTool();
    RegisterLineDimensionTool();
    RegisterRadiusDimensionTool();
    RegisterCircleMarkDimensionTool();
    RegisterAngularDimensionTool();
}
