/*
 * Registers the editing tools by calling their own registration functions, and looks up the
 * translated texts they show.
 */
#include "app/tools/editing/EditingTools.h"

#include "app/tools/editing/QLAlignmentTool.h"
#include "app/tools/editing/QLAttributesDropperTool.h"
#include "app/tools/editing/QLMeasureTool.h"
#include "app/tools/editing/QLPanTool.h"
#include "app/tools/editing/QLRotateTool.h"
#include "app/tools/editing/QLSelectPointTool.h"
#include "app/tools/editing/QLZoomTool.h"

#include <QCoreApplication>

void RegisterEditingTools()
{
    RegisterPanTool();
    RegisterZoomTool();
    RegisterPointPickingTools();
    RegisterRotateTool();
    RegisterAlignmentTools();
    RegisterAttributesDropperTool();
    RegisterMeasureTool();
}

QString EditingToolString(const char* text)
{
    // Translations must be filed under the context QLTools, or the English text comes back
    // unchanged.
    return QCoreApplication::translate("QLTools", text);
}
