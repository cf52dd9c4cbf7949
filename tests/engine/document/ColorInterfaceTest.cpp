/*
 * Checks which of three sources supplies each of the four interface colours: the document, the
 * preferences or the built-in defaults. A set bit in the document's flags selects its own colour;
 * otherwise the preferences' custom colour applies if custom colours are on, and the default if
 * not. The last test covers the document's QColor setters and getters, which keep three RGB
 * components and no alpha.
 */
#include "engine/document/CDocument.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/InterfaceColors.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

// Red is 0.1 * (which + 1), so a result shows which index was asked for: 0.3 can only be index 2,
// the guides.
class CustomColors : public DocumentPreferences {
public:
    bool GetUseCustomColors() override { return use; }
    InterfaceColor GetCustomColor(int which) override
    {
        return InterfaceColor {0.1f * float(which + 1), 0.5f, 0.25f};
    }
    bool use = true;
};

// The preferences are installed through a global pointer to a member of the fixture, so TearDown
// must clear it before the member is destroyed.
class ColorInterface : public ::testing::Test {
protected:
    void SetUp() override { SetDocumentPreferences(&preferences); }
    void TearDown() override { SetDocumentPreferences(nullptr); }
    CustomColors preferences;
};

TEST_F(ColorInterface, TheDocumentsFlagsPickItsOwnColours)
{
    CDocument document;
    for (int i = 0; i < 4; ++i)
        document.fInterfaceColors[i] = InterfaceColor {0.9f, 0.9f, 0.9f};

    document.SetInterfaceColorFlags(0);
    EXPECT_EQ(ChooseInterfaceColor(&document, kGuidesInterfaceColor),
        (InterfaceColor {0.3f, 0.5f, 0.25f}));
    preferences.use = false;
    EXPECT_EQ(
        ChooseInterfaceColor(&document, kBackgroundInterfaceColor), (InterfaceColor {1, 1, 1}));
    EXPECT_EQ(ChooseInterfaceColor(&document, kGridInterfaceColor), (InterfaceColor {0, 0, 0}));
    EXPECT_EQ(ChooseInterfaceColor(&document, kGuidesInterfaceColor), (InterfaceColor {1, 0, 0}));
    EXPECT_EQ(
        ChooseInterfaceColor(&document, kSmartSnapInterfaceColor), (InterfaceColor {0, 1, 0}));

    preferences.use = true;
    // 5 is binary 0101: bits 0 and 2 take background and guides from the document, while grid and
    // smart snap still come from the preferences.
    document.SetInterfaceColorFlags(5);
    EXPECT_EQ(document.GetInterfaceColorFlags(), 5);
    EXPECT_EQ(ChooseInterfaceColor(&document, kBackgroundInterfaceColor),
        (InterfaceColor {0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(
        ChooseInterfaceColor(&document, kGridInterfaceColor), (InterfaceColor {0.2f, 0.5f, 0.25f}));
    EXPECT_EQ(ChooseInterfaceColor(&document, kGuidesInterfaceColor),
        (InterfaceColor {0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(ChooseInterfaceColor(&document, kSmartSnapInterfaceColor),
        (InterfaceColor {0.4f, 0.5f, 0.25f}));
}

TEST_F(ColorInterface, ApplicationColoursIgnoreTheDocument)
{
    QColor guides = GetInterfaceGuidesColor();
    EXPECT_NEAR(guides.redF(), 0.3, 1e-4); // a platform colour keeps 16 bits a component
    EXPECT_EQ(guides.alphaF(), 1);
    preferences.use = false;
    EXPECT_EQ(GetInterfaceBackgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(GetInterfaceGridColor(), QColor(0, 0, 0));
    EXPECT_EQ(GetInterfaceGuidesColor(), QColor(255, 0, 0));
    EXPECT_EQ(GetInterfaceSmartSnapColor(), QColor(0, 255, 0));
}

TEST_F(ColorInterface, SettersStoreSRGBComponentsWithoutAlpha)
{
    CDocument document;
    // The setter has to convert to RGB before it takes components; hue 0.5 at full saturation and
    // value is red 0, green 1, blue 1.
    document.SetGuidesColor(QColor::fromHsvF(0.5f, 1.0f, 1.0f, 0.25f)); // cyan, in another spec
    const InterfaceColor stored = document.fInterfaceColors[kGuidesInterfaceColor];
    EXPECT_FLOAT_EQ(stored.fRed, 0);
    EXPECT_FLOAT_EQ(stored.fGreen, 1);
    EXPECT_FLOAT_EQ(stored.fBlue, 1);
    const QColor back = document.GetGuidesColor();
    EXPECT_EQ(back.spec(), QColor::Rgb);
    EXPECT_EQ(back.alphaF(), 1);
    // QColor equality also compares spec and alpha, so this fails if the HSV form or the alpha of
    // 0.25 comes back.
    EXPECT_EQ(back, QColor(0, 255, 255));

    document.SetBackgroundColor(QColor::fromRgbF(0.5f, 0.25f, 0.75f, 0.1f));
    // Full black ink with no other ink converts to RGB 0, 0, 0.
    document.SetGridColor(QColor::fromCmykF(0, 0, 0, 1));
    document.SetSmartSnapColor(QColor(Qt::blue));
    EXPECT_NEAR(document.GetBackgroundColor().greenF(), 0.25, 1e-4);
    EXPECT_EQ(document.GetGridColor(), QColor(0, 0, 0));
    EXPECT_EQ(document.GetSmartSnapColor(), QColor(0, 0, 255));
}

} // namespace
