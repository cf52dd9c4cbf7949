// The content-only picture of a drawing holds every shape's text: a dimension's value above
// everything else is not cut at the picture's edge.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/panels/QLPPalettesManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QUrl>

using namespace shell_test;

namespace {

class ContentExportJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }
    QAbstractButton* Button(const char* name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }
};

// A rectangle with a horizontal dimension above it, exported as a PNG image: the value's text,
// the top-most thing drawn, lies wholly inside the picture with the margin above it.
TEST_F(ContentExportJourneyTest, TheExportedPictureHoldsTheDimensionsText)
{
    CDocument::SetDimensionUnits(fDocument->cDocument()->document(), kUnitMillimetres, 2, false);
    Play(DrawRectangle(fView, QPoint(120, 160), QPoint(260, 240)));
    QAbstractButton* horizontal = Button("dimensionHorizontalButton");
    ASSERT_NE(horizontal, nullptr);
    const QPoint centre = horizontal->rect().center();
    std::vector<Step> steps {
        Move(horizontal, centre), Press(horizontal, centre), Release(horizontal, centre)};
    for (const QPoint at : {QPoint(120, 160), QPoint(260, 160), QPoint(190, 120)}) {
        steps.push_back(Move(fView, at));
        steps.push_back(Press(fView, at));
        steps.push_back(Release(fView, at));
    }
    Play(std::move(steps));
    CQLLineDim* dimension = nullptr;
    for (CQLShape* s : TopLevelShapes())
        if (auto* d = dynamic_cast<CQLLineDim*>(s))
            dimension = d;
    ASSERT_NE(dimension, nullptr);
    ASSERT_FALSE(dimension->GetDimText().empty());

    fModal.setHandler([](QWidget* window, ScriptedModalRunner& runner) {
        if (window->objectName() != QLatin1String("QLImageExportOptions")) {
            runner.stopModal(ModalResponse::OK);
            return;
        }
        auto* format = window->findChild<QComboBox*>(QStringLiteral("formatPopUp"));
        auto* save = window->findChild<QPushButton*>(QStringLiteral("saveButton"));
        ASSERT_TRUE(format && save);
        format->setCurrentIndex(format->findData(QByteArrayLiteral("png")));
        QTest::mouseClick(save, Qt::LeftButton);
    });
    const QString png = Temp(QStringLiteral("content.png"));
    fFiles.answerSave(QUrl::fromLocalFile(png));
    QAction* exportImage = MenuAction(fWindow, QStringLiteral("onExportImage:"));
    ASSERT_NE(exportImage, nullptr);
    Play({[exportImage] { exportImage->trigger(); }, [] {}, [] {}});

    const QImage written(png);
    ASSERT_FALSE(written.isNull());
    // The first row from the top with ink: the text's top, below a blank margin.
    int firstInk = -1;
    for (int y = 0; y < written.height() && firstInk < 0; ++y)
        for (int x = 0; x < written.width(); ++x)
            if (qGray(written.pixel(x, y)) < 128) {
                firstInk = y;
                break;
            }
    ASSERT_GE(firstInk, 0);
    EXPECT_GE(firstInk, 3);
}

} // namespace
