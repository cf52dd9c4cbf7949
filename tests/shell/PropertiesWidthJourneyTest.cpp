// The Properties panel keeps to its column while a person types into its fields: no sideways
// scrolling, nothing cut, no section squashed.

#include "tests/shell/JourneySupport.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace shell_test;

namespace {

class PropertiesWidthJourneyTest : public WindowJourneyTest { };

// A rectangle, then a line, selected; each position and size field clicked, typed into and
// left with Tab. After each the panel's content is as wide as its column and unscrolled, and
// every list and field shown has the height it needs: the End Marks lists show for the line.
TEST_F(PropertiesWidthJourneyTest, ThePanelFitsItsColumnAfterTypingInEachField)
{
    auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
    ASSERT_NE(rightPanel, nullptr);
    auto* scroll = rightPanel->findChild<QScrollArea*>(QStringLiteral("propertiesPanel"));
    ASSERT_NE(scroll, nullptr);
    QWidget* content = scroll->widget();
    ASSERT_NE(content, nullptr);
    auto* endMark = content->findChild<QComboBox*>(QStringLiteral("endMarkStartPopUp"));
    ASSERT_NE(endMark, nullptr);

    const auto fits = [&](const QString& when) {
        SCOPED_TRACE(when.toStdString());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
        EXPECT_LE(content->width(), scroll->viewport()->width());
        EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
        EXPECT_LE(scroll->geometry().right(), rightPanel->rect().right());
        for (QWidget* control : content->findChildren<QWidget*>()) {
            // The text fields inside spin boxes and editable lists are theirs to size.
            if (!control->isVisible()
                || !(qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control))
                || qobject_cast<QAbstractSpinBox*>(control->parentWidget())
                || qobject_cast<QComboBox*>(control->parentWidget()))
                continue;
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << control->objectName().toStdString() << " in "
                << control->parentWidget()->objectName().toStdString();
        }
    };
    const auto typeIntoEachField = [&](const char* shape) {
        fits(QStringLiteral("%1 selected").arg(QLatin1String(shape)));
        for (const char* name :
            {"xPositionField", "yPositionField", "parametersField1", "parametersField2"}) {
            auto* field = content->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            if (!field->isVisible() || !field->isEnabled())
                continue;
            Play({[field] { QTest::mouseClick(field, Qt::LeftButton); },
                Key(field, Qt::Key_A, Qt::ControlModifier),
                [field] { QTest::keyClicks(field, QStringLiteral("12")); },
                Key(field, Qt::Key_Tab)});
            fits(QStringLiteral("%1, after %2").arg(QLatin1String(shape), QLatin1String(name)));
        }
    };

    Play(DrawRectangle(fView, QPoint(100, 100), QPoint(220, 180)));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    typeIntoEachField("rectangle");

    fView->setFocus();
    std::vector<Step> line {Letter(fView, 'l')};
    Append(line, Drag(fView, QPoint(120, 260), QPoint(260, 300)));
    Play(std::move(line));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    EXPECT_TRUE(endMark->isVisible());
    typeIntoEachField("line");
}

} // namespace
