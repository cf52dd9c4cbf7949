/*
 * Checks which shape types the scale and unit actions pass on to their editing hooks, and what the
 * actions return. The fixture installs hooks that record shape types in two global lists, and
 * restores the former hooks afterwards. One loop runs both actions over a table of types, and the
 * lists are compared at the end in call order.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/ChangeDimUnitsAction.h"
#include "engine/actions/ChangeScaleAction.h"

#include <memory>

using namespace edit_test;

namespace {

// Global because the hook lambdas capture nothing; the fixture empties both lists for each test.
std::vector<int32_t> gScaled;
std::vector<int32_t> gConverted;

class EditScaleAndUnits : public ::testing::Test {
protected:
    EditScaleAndUnits()
    {
        fSaved = GetEditingHooks();
        EditingHooks hooks = fSaved;
        hooks.fChangeScale = [](CQLShape* s, Layer*, double factor) {
            if (factor == 2)
                gScaled.push_back(s->fShapeType);
        };
        hooks.fChangeDimUnits = [](CQLShape* s, Layer*, uint16_t units) {
            // Recording on the expected value alone also proves that the units argument arrives
            // unchanged.
            if (units == 1027)
                gConverted.push_back(s->fShapeType);
            return s->fShapeType == 90 ? 1 : 0;
        };
        SetEditingHooks(hooks);
        gScaled.clear();
        gConverted.clear();
    }
    ~EditScaleAndUnits() override { SetEditingHooks(fSaved); }
    EditingHooks fSaved;
};

TEST_F(EditScaleAndUnits, TextsAndDimensionsReachTheirKindsHooks)
{
    struct Case {
        int32_t type;
        // Type 79 returns 1 without reaching the hook, while type 90 returns the hook's own 1.
        // Types 65 to 72 reach it and get 0.
        int unitsResult;
    } cases[] = {{1, 0}, {41, 0}, {65, 0}, {70, 0}, {71, 0}, {72, 0}, {79, 1}, {90, 1}};
    std::vector<std::unique_ptr<CQLShape>> shapes;
    for (const Case& c : cases) {
        shapes.emplace_back(NewLine(0, 0, 1, 1));
        shapes.back()->fShapeType = c.type;
        ChangeScaleAction scale(nullptr, 2);
        EXPECT_EQ(scale.ApplyToShape(shapes.back().get()), 1) << c.type;
        ChangeDimUnitsAction units(nullptr, 1027);
        EXPECT_EQ(units.ApplyToShape(shapes.back().get()), c.unitsResult) << c.type;
    }
    EXPECT_EQ(gScaled, (std::vector<int32_t> {41, 65, 70, 72}));
    EXPECT_EQ(gConverted, (std::vector<int32_t> {65, 70, 71, 72, 90}));
    EXPECT_EQ(ChangeDimUnitsAction(nullptr, 0).fCmd, 1020);
}

} // namespace
