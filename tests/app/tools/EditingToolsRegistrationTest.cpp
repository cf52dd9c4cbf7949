/*
 * Registers the editing tools and checks that the listed ids, and one class known only by name,
 * lead to registered classes.
 */
#include "app/tools/editing/EditingTools.h"
#include "app/tools/framework/QLToolsController.h"

#include <gtest/gtest.h>

namespace {

TEST(EditingToolsRegistration, EveryEditingToolIdGetsItsClass)
{
    RegisterEditingTools();
    const int64_t ids[] = {2, 5, 6, 7, 8, 42, 47, 50, 52, 53, 1000, 1005};
    QStringList names;
    for (int64_t id : ids) {
        const QString name = QLToolsController::toolClassNameForId(id);
        EXPECT_TRUE(QLToolsController::isToolClassRegistered(name)) << id;
        names << name;
    }
    names << QStringLiteral("QLRulerOriginDraggingTool");
    EXPECT_TRUE(QLToolsController::isToolClassRegistered(names.back()));
    // Registrations are static and would outlast this test, so the checked names are cleared for
    // later ones.
    for (const QString& name : names)
        QLToolsController::registerToolClass(name, nullptr);
}

} // namespace
