/*
 * Checks how ruler units choose their step, write their labels and hold subunits. Step and label
 * tests build units directly through a small helper, while the feet and inches tests register them
 * by name through the ruler view and look them up in the registry. That registry is shared by the
 * whole process, so the fixture resets it after each test.
 */
#include "app/view/QLRulerUnit.h"
#include "app/view/QLRulerView.h"

#include <gtest/gtest.h>

namespace {

// Fixes the name and the step-down cycle, so that a test states only the values that affect its
// result.
std::shared_ptr<QLRulerUnit> Unit(
    double factor, QList<double> cycle, bool fractional = false, QString abbreviation = {})
{
    return std::make_shared<QLRulerUnit>(
        QStringLiteral("U"), abbreviation, factor, fractional, cycle, QList<double> {0.5});
}

class RulerUnitTest : public ::testing::Test {
protected:
    void TearDown() override { RulerUnitRegistry::reset(); }
};

TEST_F(RulerUnitTest, StepUpPointsWalksTheCycleThenDoubles)
{
    // In each row the points are the units times the factor, as in 5 x 7.2 = 36. With the single
    // entry {2}, one doubling gives 4 units and 28.8 points. The order is 0 for steps of whole
    // units and 1 for the steps of 0.1 and 0.25.
    struct Case {
        double factor;
        QList<double> cycle;
        bool fractional;
        double points;
        double units;
        int order;
    } cases[] = {
        {7.2, {1, 2, 5}, false, 36, 5, 0},
        {7.2, {2}, false, 28.8, 4, 0},
        {72, {0.125}, true, 72, 1, 0},
        {72, {1, 2}, false, 72, 1, 0},
        {720, {0.1}, false, 72, 0.1, 1},
        {288, {0.25}, true, 72, 0.25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " fractional " << c.fractional);
        auto u = Unit(c.factor, c.cycle, c.fractional);
        EXPECT_DOUBLE_EQ(u->stepUpPoints(), c.points);
        EXPECT_DOUBLE_EQ(u->stepUpUnits(), c.units);
        EXPECT_EQ(u->decimalRoundOrder(), c.order);
    }
}

TEST_F(RulerUnitTest, UnitsWithoutSizeOrCycleHaveNoStep)
{
    EXPECT_EQ(QLRulerUnit::placeholder()->stepUpPoints(), 0);
    // A non-positive size would double for ever.
    EXPECT_EQ(Unit(0, {0.1})->stepUpPoints(), 0);
    EXPECT_EQ(Unit(-3, {0.1})->stepUpPoints(), 0);
    EXPECT_EQ(Unit(-3, {0.1})->decimalRoundOrder(), 0);
}

TEST_F(RulerUnitTest, LabelsOfDecimalAndFractionalUnits)
{
    EXPECT_EQ(Unit(72, {1, 2}, false, QStringLiteral("mm"))->labelText(3), "3mm");
    EXPECT_EQ(Unit(720, {0.1})->labelText(0.3), "0.3");
    // Decimal labels ignore the locale's decimal separator.
    EXPECT_EQ(Unit(720, {0.1})->labelText(-1.5), "-1.5");
    auto f = Unit(288, {0.25}, true);
    // Values go to the nearest quarter and fractions are reduced: 0.3 is 1.2 quarters, so 1/4, and
    // 0.5 is 2/4, so 1/2. A zero whole part is left out unless the value is zero, and the sign is
    // written once, in front.
    const std::pair<double, const char*> cases[]
        = {{2.75, "2-3/4"}, {0.3, "1/4"}, {-0.5, "-1/2"}, {0, "0"}, {-2, "-2"}, {-1.5, "-1-1/2"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(f->labelText(value), text) << value;
}

TEST_F(RulerUnitTest, FeetWithAnInchSubunit)
{
    QLRulerView::registerUnitWithName(
        QStringLiteral("Feet"), QStringLiteral("ft"), 864, true, {1}, {0.5});
    QLRulerView::registerSubunitOf(QStringLiteral("Feet"), QStringLiteral("Inches"),
        QStringLiteral("in"), 1.0 / 12, {1, 2}, {0.5});
    auto feet = RulerUnitRegistry::unitNamed(QStringLiteral("Feet"));
    ASSERT_TRUE(feet && feet->subunit());
    // The factor is given relative to the parent, so 864 / 12 = 72 points per inch. No fractional
    // flag is passed for the subunit, yet it is fractional like its parent.
    EXPECT_DOUBLE_EQ(feet->subunit()->conversionFactor(), 72);
    EXPECT_TRUE(feet->subunit()->isFractional());
    // The half foot left after the whole part is 0.5 x 12 = 6 inches. A part that is zero is
    // dropped, as the next two labels show.
    EXPECT_EQ(feet->labelText(1.5), "1ft6in");
    EXPECT_EQ(feet->labelText(0.25), "3in");
    EXPECT_EQ(feet->labelText(2), "2ft");
    // Twelve inches at the inch's precision are the next foot.
    EXPECT_EQ(feet->labelText(1.9999), "2ft");
    // A subunit is reached through its parent and has no registry entry of its own name.
    EXPECT_FALSE(RulerUnitRegistry::unitNamed(QStringLiteral("Inches")));

    // Registering the same name again replaces the unit, so the subunit attached to the old one is
    // gone.
    QLRulerView::registerUnitWithName(
        QStringLiteral("Feet"), QStringLiteral("ft"), 864, true, {1}, {0.5});
    EXPECT_FALSE(RulerUnitRegistry::unitNamed(QStringLiteral("Feet"))->subunit());
}

TEST_F(RulerUnitTest, SubunitBeforeItsParentIsIgnored)
{
    // With no parent to attach to, the call has no effect, and it is not remembered for when the
    // parent arrives.
    QLRulerView::registerSubunitOf(QStringLiteral("Feet"), QStringLiteral("Inches"),
        QStringLiteral("in"), 1.0 / 12, {1}, {0.5});
    QLRulerView::registerUnitWithName(QStringLiteral("Feet"), {}, 864, true, {1}, {0.5});
    EXPECT_FALSE(RulerUnitRegistry::unitNamed(QStringLiteral("Feet"))->subunit());
}

TEST_F(RulerUnitTest, LongSubunitChainsAreReleasedWithoutRecursion)
{
    auto root = Unit(1, {1});
    // Only a moving pointer to the last unit; each unit owns the next one, and root owns the whole
    // chain.
    QLRulerUnit* tail = root.get();
    for (int i = 0; i < 200000; ++i) {
        tail->setSubunit(std::make_unique<QLRulerUnit>(
            QString(), QString(), 1.0, false, QList<double>(), QList<double>()));
        tail = tail->subunit();
    }
    // The last owner lets go here, so the chain is destroyed now. Destructors nested 200000 deep
    // would exhaust the stack, so getting past this line is the actual check.
    root.reset();
    SUCCEED();
}

} // namespace
