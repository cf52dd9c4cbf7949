/*
 * Drives the colours and lines panel as a user would, by typing, clicking and moving a slider,
 * then checks both the engine document and the text shown afterwards. The panel tests need a
 * window, whose data source links the panel to the document. The chooser's grid setting, the
 * opacity ruler and the painted opacity controls are tested alone. The border position and pen
 * style helpers run on a bare document with a layer of selected shapes, some locked, and the
 * border position section runs with no document behind it.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLFillShape.h"
#include "platform/appkit/Beeper.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/panels/attributes/QLPBorderPositionAttributeUtils.h"
#include "ui/panels/attributes/QLPBorderPositionViewController.h"
#include "ui/panels/attributes/QLPFillOptionsViewController.h"
#include "ui/panels/attributes/QLPOpacityViewController.h"
#include "ui/panels/attributes/QLPPropertiesColorsLinesController.h"

#include <QTest>

using namespace view_test;

namespace {

class ColorsLinesPanel : public WindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture must be ready before a window is opened. The panel then gets that
        // window's data source, and fDoc is the engine document behind the same source, so
        // whatever the panel writes can be read back through fDoc.
        WindowFixture::SetUp();
        fWindow = OpenWindow();
        fPanel.setGlobalContextDataSource(fWindow->globalContextDataSource());
        fDoc = EngineDocumentOf(fWindow->globalContextDataSource());
        ASSERT_NE(fDoc, nullptr);
    }
    void TearDown() override
    {
        // The panel is a member and outlives TearDown, so it has to let go of the window's data
        // source before the base class takes the window down.
        fPanel.setGlobalContextDataSource(nullptr);
        WindowFixture::TearDown();
    }
    // Setting a line edit's text from code does not emit editingFinished, so the signal is sent by
    // hand, as Enter or a loss of focus would send it.
    void Commit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        emit field->editingFinished();
    }

    RecordingBeeper fBeeper;
    // Declared after fBeeper and therefore destroyed before it, so the guard never outlives the
    // beeper it points to.
    ScopedService<Beeper> fBeeperGuard {&AppKitServices::setBeeper, &fBeeper};
    QLPDocumentViewController* fWindow = nullptr;
    CDocument* fDoc = nullptr;
    QLPPropertiesColorsLinesController fPanel;
};

TEST_F(ColorsLinesPanel, TypedLineWeights)
{
    // The rows depend on their order. The last three are refused with one beep and must leave the
    // 1.5 set by the fourth row, both in the pen model and in the field. "0.333" is accepted but
    // cut to two decimals, and "2H" keeps its own spelling while setting 0.48.
    struct Case {
        const char* text;
        float weight;
        int beeps;
        const char* shown;
    } cases[] = {
        {"2H", 0.48f, 0, "2H"},
        {"2", 2.0f, 0, "2"},
        {"0.333", 0.33f, 0, "0.33"},
        {"1.5", 1.5f, 0, "1.5"},
        {"14", 1.5f, 1, "1.5"},
        {"0", 1.5f, 1, "1.5"},
        {"junk", 1.5f, 1, "1.5"},
    };
    QLineEdit* edit = fPanel.lineWidthComboBox()->lineEdit();
    for (const Case& c : cases) {
        // Cleared for each row, so the expected number counts the beeps of that row alone.
        fBeeper.reset();
        Commit(edit, QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(fDoc->GetPenModel()->GetWidth(), c.weight) << c.text;
        EXPECT_EQ(fBeeper.count(), c.beeps) << c.text;
        EXPECT_EQ(fPanel.lineWidthComboBox()->currentText().toStdString(), c.shown) << c.text;
    }
}

TEST_F(ColorsLinesPanel, TypedOpacitiesAreClampedAndEndWithPercent)
{
    QLineEdit* field = fPanel.fillOpacityTextField();
    // While typing, the text is reduced to a whole number from 0 to 100 with no percent sign:
    // "050" becomes 50, "40%" becomes 40, and text without digits becomes 0.
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"150", "100"}, {"-4", "0"}, {"abc", "0"}, {"050", "50"}, {"40%", "40"}};
    for (const Case& c : cases) {
        field->setText(QString::fromLatin1(c.typed));
        fPanel.controlTextDidChange(field);
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
    }
    field->setText(QStringLiteral("150"));
    fPanel.controlTextDidChange(field);
    // Only the end of editing adds the percent sign and writes the document, where 100 percent is
    // stored as 1.0.
    emit field->editingFinished();
    EXPECT_EQ(field->text(), QStringLiteral("100%"));
    EXPECT_FLOAT_EQ(fDoc->GetFillOpacity(), 1.0f);
    // An empty field counts as 0 percent and does not keep the old opacity.
    Commit(field, QString());
    EXPECT_FLOAT_EQ(fDoc->GetFillOpacity(), 0.0f);

    QLineEdit* ratio = fPanel.endMarkStartRatioTextField();
    // Unlike the opacities, this ratio has a lower limit of 1: the typed 0.5 becomes 1 and is
    // stored as 0.01.
    ratio->setText(QStringLiteral("0.5"));
    fPanel.controlTextDidChange(ratio);
    EXPECT_EQ(ratio->text(), QStringLiteral("1"));
    emit ratio->editingFinished();
    EXPECT_FLOAT_EQ(fDoc->GetPenEndCap1Ratio(), 0.01f);
    EXPECT_EQ(ratio->text(), QStringLiteral("1%"));
}

TEST_F(ColorsLinesPanel, OpacityPopoverSetsThePercentOfItsRow)
{
    fPanel.performSegue(QStringLiteral("Pen"), fPanel.penOpacityButton());
    QLPOpacityViewController* opacity = fPanel.activeOpacityController();
    ASSERT_NE(opacity, nullptr);
    EXPECT_EQ(opacity->title(), QStringLiteral("Pen"));
    EXPECT_DOUBLE_EQ(opacity->opacity(), 100);
    // The slider works in percent: 37 is stored as 0.37, and the row's text field follows to
    // "37%".
    opacity->slider()->setValue(37);
    EXPECT_FLOAT_EQ(fDoc->GetPenOpacity(), 0.37f);
    EXPECT_EQ(fPanel.penOpacityTextField()->text(), QStringLiteral("37%"));
}

TEST_F(ColorsLinesPanel, ChoosingFromTheFillChooserAndEditing)
{
    fPanel.performSegue(QStringLiteral("FillColor"), fPanel.fillView());
    QLPFillOptionsViewController* options = fPanel.activeFillOptionsController();
    ASSERT_NE(options, nullptr);
    const int colours = int(fDoc->GetColors().size());
    // With at least three colours there are four or more items, so items()[2] exists below.
    ASSERT_GE(colours, 3);
    EXPECT_EQ(options->numberOfItems(), colours + 1);
    QTest::mouseClick(options->items()[2], Qt::LeftButton);
    EXPECT_EQ(fDoc->GetFillModel()->fFillType, 1);
    EXPECT_EQ(fDoc->GetFillModel()->fFillIndex, 2);
    // Lets pending events run before the chooser is opened a second time. The earlier options
    // pointer is not used again; the controller is fetched anew.
    QCoreApplication::processEvents();
    fPanel.performSegue(QStringLiteral("FillColor"), fPanel.fillView());
    options = fPanel.activeFillOptionsController();
    ASSERT_NE(options, nullptr);

    // The highlight follows the well; the same pair again rebuilds nothing, a pair of
    // another segment only the previous item.
    const int before = options->reloadedItemCount();
    options->setSelectedIndex(2, FillOption::kColors);
    EXPECT_EQ(options->reloadedItemCount(), before);
    EXPECT_TRUE(options->items()[2]->isSelected());
    options->setSelectedIndex(1, FillOption::kGradients);
    EXPECT_EQ(options->reloadedItemCount(), before + 1);
    EXPECT_FALSE(options->items()[2]->isSelected());

    bool posted = false;
    AppKitServices::notificationCenter().addObserver(this,
        QLPPropertiesColorsLinesController::kEditColorNotification, Document(),
        [&](const PlatformNotification&) { posted = true; });
    fPanel.fillOptionsControllerEditAction(nullptr);
    // The lambda holds a reference to the local flag, so the observer has to be removed before the
    // test returns.
    AppKitServices::notificationCenter().removeObserver(this);
    EXPECT_TRUE(posted);
}

TEST(FillOptions, SwatchesPerRowAndSize)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QLPFillOptionsViewController::kGridWideItemsKey;
    // These defaults are shared by the whole process. The key is cleared first so that the default
    // of 8 shows, and again at the end so that no other test sees the 5.
    defaults.removeObjectForKey(key);
    EXPECT_EQ(QLPFillOptionsViewController::gridWideItems(), 8);
    EXPECT_DOUBLE_EQ(QLPFillOptionsViewController::swatchSide(300, 0, 0, 8), 37.5);
    // Nothing at or below zero divides the width.
    for (const QVariant& bad : {QVariant(0), QVariant(-3), QVariant(QStringLiteral("x")),
             QVariant(100000)}) {
        // Zero, a negative number, text that is no number and a far too large number each fall
        // back to 8, while the 5 set later is accepted.
        defaults.setObject(bad, key);
        EXPECT_EQ(QLPFillOptionsViewController::gridWideItems(), 8) << bad.toString().toStdString();
    }
    defaults.setInteger(5, key);
    EXPECT_EQ(QLPFillOptionsViewController::gridWideItems(), 5);
    defaults.removeObjectForKey(key);
}

TEST(OpacityRuler, ElevenTicksFromEdgeToEdge)
{
    const QList<QRectF> ticks = QLPOpacityRulerView::tickRects(122, 6);
    // Eleven ticks leave ten gaps of 12, so the last one starts at 120. Its right edge at 122
    // makes it 2 wide and puts it flush with the ruler's end.
    ASSERT_EQ(ticks.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_DOUBLE_EQ(ticks[i].x(), 12.0 * i);
    EXPECT_DOUBLE_EQ(ticks.back().right(), 122);
}

// The opacity button and the field holder are corner layers rounded at all four corners:
// the corners stay clear, the middle takes the fill.
TEST(OpacityControls, AreRoundedCornerLayers)
{
    QLPOpacityButton button;
    button.resize(18, 18);
    QLPOpacityTextFieldHodler holder;
    holder.resize(60, 22);
    for (QWidget* w : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&holder)}) {
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency means that the alpha values read below come from the
        // control's own painting.
        image.fill(Qt::transparent);
        // Without the window background: only what the control paints.
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The limit is half coverage, not zero, so a smoothed edge pixel in the corner still
        // passes.
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 128);
        EXPECT_LT(image.pixelColor(w->width() - 1, w->height() - 1).alpha(), 128);
        EXPECT_EQ(image.pixelColor(w->width() / 2, w->height() / 2).alpha(), 255);
    }
    EXPECT_EQ(button.cornerLayer().path().boundingRect(), QRectF(0, 0, 18, 18));
    // rgb() leaves out the alpha, so only the colour is compared here; the holder below is
    // compared with its alpha.
    EXPECT_EQ(button.cornerLayer().fillColor().rgb(), button.palette().color(QPalette::Highlight).rgb());
    EXPECT_EQ(holder.cornerLayer().fillColor(), holder.fillColor());
}

// The fixture is its own delegate and collects each reported position in fReceived, so a test can
// check both the last value and how many arrived.
class BorderPosition : public ::testing::Test, public QLPBorderPositionAttributeUtilsDelegete {
protected:
    BorderPosition()
    {
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
    }
    ~BorderPosition() override
    {
        // Observation ends while the document and its shapes still exist. This also runs after
        // tests that never started observing.
        fUtils.endObserving();
        fDoc.Close();
    }
    // Adds a shape to the layer and to the current selection, so repeated calls build up a
    // multiple selection.
    CQLShape* Add(int alignment, bool locked)
    {
        auto* shape = new CQLFillShape;
        shape->fShapeType = 20;
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        // This is a copy of the pen model; the alignment takes effect only once the copy is set
        // back, and the other pen values stay as they were.
        PenModel pen = shape->GetPenModel();
        pen.fAlignment = alignment;
        shape->SetPenModel(pen);
        fLayer->SelectShape(shape, false);
        shape->SetLocked(locked);
        return shape;
    }
    void updateBorderPosition(int position) override { fReceived.push_back(position); }

    CDocument fDoc;
    Layer* fLayer = nullptr;
    // Takes the address of fDoc, so it must be declared after it; it is then also destroyed first.
    QLPBorderPositionAttributeUtils fUtils {&fDoc};
    std::vector<int> fReceived;
};

TEST_F(BorderPosition, UnlockedShapesDecideAndLockChangesAreFollowed)
{
    Add(1, false);
    Add(1, false);
    CQLShape* locked = Add(3, true);
    // Both unlocked shapes have 1, so the locked shape's 3 does not count. Once that shape is
    // unlocked the values are 1, 1 and 3, and the mixed result is reported as -1.
    EXPECT_EQ(fUtils.borderPosition(), 1);
    bool enabled = true, shown = true;
    fUtils.isEnabled(&enabled, &shown);
    EXPECT_TRUE(enabled && shown);
    fUtils.setDelegate(this);
    fUtils.startObserving();
    locked->SetLocked(false);
    ASSERT_FALSE(fReceived.empty());
    EXPECT_EQ(fReceived.back(), -1);
}

// Any selected shape's changes are heard, however many are selected; a shape outside the
// selection is not.
TEST_F(BorderPosition, FollowsEverySelectedShapeAndNoOther)
{
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 500; ++i)
        shapes.push_back(Add(1, true));
    CQLShape* outside = Add(1, false);
    fLayer->DeselectShape(outside, false);
    fUtils.setDelegate(this);
    fUtils.startObserving();
    // Drops whatever starting to observe may have reported, so that the next checks see only the
    // lock changes.
    fReceived.clear();
    outside->SetLocked(true);
    EXPECT_TRUE(fReceived.empty());
    shapes.back()->SetLocked(false);
    // Exactly one report for one change, although 500 shapes are selected. The unlocked shape is
    // now the only one that counts, hence its position, 1.
    ASSERT_EQ(fReceived.size(), 1u);
    EXPECT_EQ(fReceived.back(), 1);
    bool enabled = false, shown = false;
    fUtils.isEnabled(&enabled, &shown);
    EXPECT_TRUE(enabled && shown);
    // A shape that leaves the selection is no longer heard.
    fLayer->DeselectShape(shapes.front(), false);
    fReceived.clear();
    shapes.front()->SetLocked(false);
    EXPECT_TRUE(fReceived.empty());
}

TEST_F(BorderPosition, OnlyALockedShapeShowsButDoesNotEnable)
{
    Add(2, true);
    Add(2, true);
    bool enabled = true, shown = true;
    fUtils.isEnabled(&enabled, &shown);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(enabled);
    QLPPenStyleAttributeUtils style(&fDoc);
    const int before = fLayer->GetSelection()[0]->GetPenStyle();
    // One more than the present style is sure to differ from it, so an unchanged value proves that
    // the locked shape was left alone.
    style.setPenStyle(before + 1);
    EXPECT_EQ(fLayer->GetSelection()[0]->GetPenStyle(), before);
}

// A shape with a pen style but no border position.
class NoBorderShape : public CQLFillShape {
public:
    // Refuses the border position alone and leaves every other attribute to the base class, so the
    // shape still has a pen style.
    bool SupportsAttribute(int kind) override
    {
        return kind != CQLShape::kBorderPositionAttribute && CQLFillShape::SupportsAttribute(kind);
    }
};

// The pen style of a selection is read from the shapes that have a border position (no mixed
// value here); whether it shows is told by the shapes that have a pen style.
TEST_F(BorderPosition, PenStyleIsReadFromTheShapesWithABorderPosition)
{
    CQLShape* bordered = Add(2, false);
    bordered->SetPenStyle(1);
    auto* other = new NoBorderShape;
    other->fShapeType = 20;
    fLayer->AddShape(other, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    other->SetPenStyle(2);
    fLayer->SelectShape(other, false);
    ASSERT_EQ(fLayer->GetSelectionCount(), 2u);
    // If both styles were equal, the next check could not tell which shape the value came from.
    ASSERT_NE(other->GetPenStyle(), bordered->GetPenStyle());

    QLPPenStyleAttributeUtils style(&fDoc);
    EXPECT_EQ(style.penStyle(), bordered->GetPenStyle());
    bool enabled = false, shown = false;
    style.isEnabled(&enabled, &shown);
    EXPECT_TRUE(shown && enabled);
}

class RecordingProperties : public QLPPropertiesDataSource {
public:
    void controllerHasActiveOptionsWithController(ViewController*, bool value) override
    {
        shown = value;
    }
    // Empty until the section reports, so "never told" differs from "told to hide"; the comparison
    // with true fails for both.
    std::optional<bool> shown;
};

TEST(BorderPositionSection, ChosenPositionCannotBeToggledOff)
{
    RecordingProperties properties;
    QLPBorderPositionViewController section;
    section.setPropertiesDataSource(&properties);
    section.updateBorderPosition(2);
    QToolButton* centre = section.centerBorderPosButton();
    EXPECT_TRUE(centre->isChecked());
    EXPECT_FALSE(section.insideBorderPosButton()->isChecked());
    EXPECT_EQ(properties.shown, true);
    // A click on a checked, checkable button would normally uncheck it; the section has to keep
    // the chosen position on.
    QTest::mouseClick(centre, Qt::LeftButton);
    EXPECT_TRUE(centre->isChecked());
    // No context: a click on another only turns it on.
    QTest::mouseClick(section.outsideBorderPosButton(), Qt::LeftButton);
    EXPECT_TRUE(section.outsideBorderPosButton()->isChecked());
    // The mixed value clears all three buttons, including the outside one that was turned on by a
    // click and not by an update.
    section.updateBorderPosition(-1);
    for (QToolButton* b : {section.insideBorderPosButton(), centre, section.outsideBorderPosButton()})
        EXPECT_FALSE(b->isChecked());
}

} // namespace
