// The tool buttons of the assembled program show their pictures, not their titles, and a
// drop-down button takes the picture of the variant picked from its list.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLTool.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPDropDownContainerView.h"
#include "ui/controls/QLPDropDownItemView.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPPalettesManager.h"

#include <QAbstractButton>

using namespace shell_test;

namespace {

QImage Normalised(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Normalised(const QPixmap& pixmap)
{
    return Normalised(pixmap.toImage());
}

class ToolImagesJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }

    template <typename T> T* Button(const char* name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
};

// The left panel's rectangle and measure buttons show their drawn images with their titles as
// tooltips; holding the line button opens its list with a picture on every row, and releasing
// over "Line 45°" picks that tool and puts its picture on the button.
TEST_F(ToolImagesJourneyTest, ButtonsShowPicturesAndADropDownTakesThePickedOne)
{
    for (const auto& [outlet, image, title] : {std::tuple {"rect", "rectangle", "Rectangle (u)"},
             std::tuple {"measureButton", "measure", "Measure"}}) {
        auto* button = Button<QLPToggleButton>(outlet);
        ASSERT_NE(button, nullptr) << outlet;
        EXPECT_TRUE(button->isVisible()) << outlet;
        EXPECT_EQ(Normalised(button->image()),
            Normalised(QLPLayerButton::imageNamed(QString::fromLatin1(image))))
            << outlet;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(title));
    }

    auto* line = Button<QLPDropDownButton>("line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(
        Normalised(line->image()), Normalised(QLPLayerButton::imageNamed(QStringLiteral("line"))));
    const QPoint centre = line->rect().center();
    Play({Move(line, centre), Press(line, centre)});
    fCalls.advance(0.5);
    ASSERT_TRUE(line->isDropDownVisible());
    QLPDropDownItemView* angled = nullptr;
    for (QLPDropDownItemView* row : line->dropDownContainerView()->items()) {
        EXPECT_FALSE(row->image().isNull());
        if (row->tag() == -333)
            angled = row;
    }
    ASSERT_NE(angled, nullptr);
    const QPoint over = line->mapFromGlobal(angled->mapToGlobal(angled->rect().center()));
    Play({Move(line, over), Release(line, over)});
    EXPECT_FALSE(line->isDropDownVisible());
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), -333);
    EXPECT_EQ(Normalised(line->image()),
        Normalised(QLPLayerButton::imageNamed(QStringLiteral("line-45"))));
}

} // namespace
