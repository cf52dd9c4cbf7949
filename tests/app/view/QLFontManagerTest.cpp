/*
 * Checks that the font manager caps sizes only while a limit is set, and that plain conversions
 * pass through a delegate only as long as that object exists.
 */
#include "app/view/QLFontManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Changes only the family, so a converted font shows at once whether the delegate was asked.
class FixedFamily : public FontConversionDelegate {
public:
    Font convertFontForSharedFontManager(const Font& font) override
    {
        return font.WithFamily(QStringLiteral("DejaVu Serif"));
    }
};

TEST(QLFontManager, SizesAreCappedOnlyWhileALimitIsSet)
{
    QLFontManager manager;
    const Font font(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(manager.fontSizeLimit(), 0);
    EXPECT_EQ(manager.ConvertToSize(font, 30000).PointSize(), 30000);
    // The default limit cuts 30000 to 20000 and leaves 18 alone; a limit of 0 means no cap.
    manager.setFontSizeLimit(QLFontManager::defaultFontSizeLimit());
    EXPECT_EQ(manager.ConvertToSize(font, 30000).PointSize(), 20000);
    EXPECT_EQ(manager.ConvertToSize(font, 18).PointSize(), 18);
    manager.setFontSizeLimit(0);
    EXPECT_EQ(manager.ConvertToSize(font, 30000).PointSize(), 30000);
}

TEST(QLFontManager, PlainConversionsGoToTheDelegateWhileItLives)
{
    QLFontManager manager;
    const Font font(QStringLiteral("DejaVu Sans"), 12);
    {
        // The manager gets a raw pointer, and the block destroys the delegate without
        // unregistering it. The manager must notice this itself, or the later conversion would use
        // a dead object.
        auto delegate = std::make_unique<FixedFamily>();
        manager.setConnversionDelegate(delegate.get());
        EXPECT_EQ(manager.ConvertFont(font).Family(), QStringLiteral("DejaVu Serif"));
    }
    EXPECT_EQ(manager.connversionDelegate(), nullptr);
    EXPECT_EQ(manager.ConvertFont(font), font);
}

} // namespace
