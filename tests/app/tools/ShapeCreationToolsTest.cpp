/*
 * Registers the shape creation tools and checks that the class name looked up for each listed tool
 * id is a registered one.
 */
#include "app/tools/creation/ShapeCreationTools.h"
#include "app/tools/framework/QLToolsController.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapeCreationTools, EveryIdOfTheNewToolsFindsARegisteredClass)
{
    RegisterShapeCreationTools();
    const int64_t ids[] = {31, 34, -353, -351, -366, -363, -361, -365, -374, -371, -327, -321, -453,
        -451, 540, 543, 544, 545, 546, 547};
    for (int64_t id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(
            QLToolsController::isToolClassRegistered(QLToolsController::toolClassNameForId(id)));
    }
    // The registry is static and outlives the test, so the class names and the two text hooks are
    // set to null here.
    for (const char* name :
        {"QLRectTool", "QLRoundRectTool", "QLCircleTool", "QLPEllipseTool", "QLArcTool",
            "QLSpecialLinesTool", "QLMarkersTool", "QLTextTool", "QLLineDimensionTool",
            "QLRadiusDimensionTool", "QLCircleMarkDimensionTool", "QLAngularDimensionTool"})
        QLToolsController::registerToolClass(QString::fromLatin1(name), nullptr);
    QLToolsController::setTextShapeQuery(nullptr);
    QLToolsController::setTextToolAuxiliaryHandleAction(nullptr);
}

} // namespace
