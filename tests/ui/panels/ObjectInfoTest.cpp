/*
 * Edits the object info texts of selected shapes through the info panel, the name field and the
 * modal sheet, then checks the shapes, the widgets and the undo stack. AddRect puts shapes into
 * the active layer and selects them, and the controllers follow that selection through the
 * window's global context data source or the selection access functions. Three numberings meet
 * here: the engine counts fields from 0, with the name at 0; the panel's edit i shows engine field
 * i + 1; the sheet's tag n stands for engine field n - 1.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/foundation/UndoManager.h"
#include "ui/dialogs/QLEditObjectInfoWindowController.h"
#include "ui/panels/QLPEditObjectInfoViewController.h"
#include "ui/panels/QLPEditObjectNameViewController.h"

#include <QLabel>
#include <QLineEdit>

using namespace view_test;

namespace {

class ObjectInfoTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fController = OpenWindow();
        fLayer = fController->engineDocument()->GetActiveLayer();
        // The sheet reads and writes the selection through these two functions, which are set for
        // the class as a whole, so TearDown has to clear them for later tests.
        QLEditObjectInfoWindowController::setSelectionAccess(
            {&SharedObjectInfoText, &SetObjectInfoTextOfSelection});
    }
    void TearDown() override
    {
        // The panels go first, while the window and the data source they were attached to still
        // exist.
        fInfo.reset();
        fName.reset();
        QLEditObjectInfoWindowController::setSelectionAccess({});
        DiscardTidyUpTasks();
        WindowFixture::TearDown();
    }
    void ShowInfoPanel()
    {
        fInfo = std::make_unique<QLPEditObjectInfoViewController>();
        fInfo->view()->show();
        // Attached after the view is shown; a shape selected later must reach the panel through
        // this source.
        fInfo->setGlobalContextDataSource(fController->globalContextDataSource());
    }
    // The text goes to engine field 1, which is the panel's edit 0 and the sheet's tag 2. A null
    // pointer leaves the shape without any object info, which differs from passing an empty text.
    CQLRectangle* AddRect(const char* field2, bool locked = false)
    {
        auto* rect = new CQLRectangle(10);
        rect->SetShapePoint(0, CoordPoint(10, 10));
        rect->SetShapePoint(1, CoordPoint(10, 50));
        rect->SetShapePoint(2, CoordPoint(40, 50));
        rect->SetShapePoint(3, CoordPoint(40, 10));
        rect->SetSurfaceManager(fLayer);
        // The extents are derived from the four points, so they are recalculated once all of them
        // are set.
        rect->RecalcExtents();
        if (field2)
            rect->SetObjectInfoField(field2, 1);
        // The flag and the false given to SelectShape keep earlier shapes selected, so calling
        // AddRect twice yields a selection of two.
        fLayer->AddShape(rect, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        fLayer->SelectShape(rect, false);
        rect->SetLocked(locked);
        return rect;
    }
    void Edit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // setText alone does not emit editingFinished, so the signal that ends an edit is raised
        // by hand. Events are then processed before a test looks at the undo count.
        Q_EMIT field->editingFinished();
        QCoreApplication::processEvents();
    }
    UndoManager& Undo() { return *Document()->undoManager(); }

    QLPDocumentViewController* fController = nullptr;
    Layer* fLayer = nullptr;
    std::unique_ptr<QLPEditObjectInfoViewController> fInfo;
    std::unique_ptr<QLPEditObjectNameViewController> fName;
};

} // namespace

TEST_F(ObjectInfoTest, DifferentValuesShowEmptyAndATypedValueSetsBothInOneStep)
{
    CQLRectangle* a = AddRect("north");
    CQLRectangle* b = AddRect("south");
    ShowInfoPanel();
    // Label 1 belongs to engine field 2, which is the third when counted from 1.
    EXPECT_EQ(fInfo->fieldLabel(1)->text(), QStringLiteral("Name For Field 3:"));
    QLineEdit* field = fInfo->fieldEdit(0);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->isEnabled());

    Edit(field, QStringLiteral("east"));
    EXPECT_EQ(a->GetObjectInfoField(1), "east");
    EXPECT_EQ(b->GetObjectInfoField(1), "east");
    // Two shapes changed, yet a single undo takes both back.
    EXPECT_EQ(Undo().undoCount(), 1);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Edit Object Info"));
    EXPECT_EQ(field->text(), QStringLiteral("east"));

    // The text shown again registers nothing.
    Edit(field, QStringLiteral("east"));
    EXPECT_EQ(Undo().undoCount(), 1);
    // Each shape gets its own former text back, so the values differ again and the field turns
    // empty.
    Undo().undo();
    EXPECT_EQ(a->GetObjectInfoField(1), "north");
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(ObjectInfoTest, AShapeWithoutObjectInfoLeavesEveryFieldEmpty)
{
    AddRect("north");
    AddRect(nullptr);
    ShowInfoPanel();
    // The four edits cover engine fields 1 to 4; the name at 0 is not among them.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(fInfo->fieldEdit(i)->text().isEmpty()) << i;
}

TEST_F(ObjectInfoTest, LockedShapesShowTheirValuesButOnlyUnlockedOnesChange)
{
    CQLRectangle* locked = AddRect("kept", true);
    ShowInfoPanel();
    // With nothing but locked shapes selected the value is shown, but cannot be edited.
    EXPECT_EQ(fInfo->fieldEdit(0)->text(), QStringLiteral("kept"));
    EXPECT_FALSE(fInfo->fieldEdit(0)->isEnabled());

    CQLRectangle* open = AddRect("open");
    // The text is not empty although the selection holds both kept and open: once an unlocked
    // shape is present, locked ones no longer count in the comparison.
    EXPECT_EQ(fInfo->fieldEdit(0)->text(), QStringLiteral("open"));
    EXPECT_TRUE(fInfo->fieldEdit(0)->isEnabled());
    Edit(fInfo->fieldEdit(0), QStringLiteral("new"));
    EXPECT_EQ(open->GetObjectInfoField(1), "new");
    EXPECT_EQ(locked->GetObjectInfoField(1), "kept");
}

TEST_F(ObjectInfoTest, TheNameFieldFollowsAndSetsTheSharedName)
{
    CQLRectangle* a = AddRect(nullptr);
    a->SetObjectInfoField("Door", 0);
    fName = std::make_unique<QLPEditObjectNameViewController>();
    fName->view()->show();
    fName->setGlobalContextDataSource(fController->globalContextDataSource());
    EXPECT_EQ(fName->nameField()->text(), QStringLiteral("Door"));
    // Changing the shape directly refreshes the field with no further call from the test.
    a->SetObjectInfoField("Gate", 0);
    EXPECT_EQ(fName->nameField()->text(), QStringLiteral("Gate"));

    fName->nameField()->setText(QStringLiteral("Wall"));
    fName->controlTextDidEndEditing(fName->nameField());
    EXPECT_EQ(a->GetObjectInfoField(0), "Wall");
    fLayer->DeselectAll();
    EXPECT_TRUE(fName->nameField()->text().isEmpty());
    EXPECT_FALSE(fName->nameField()->isEnabled());
}

TEST_F(ObjectInfoTest, CutsKeepSurrogatePairsWhole)
{
    // This character lies outside the basic plane and takes two UTF-16 units. After 28 letters it
    // ends exactly at 30 and stays; after 29 it would reach 31, so the cut falls back to 29 rather
    // than leave half a pair.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const struct {
        QString text;
        QString cut;
    } cases[] = {
        {QString(40, u'x'), QString(30, u'x')},
        {QString(30, u'y'), QString(30, u'y')},
        // The 30th unit begins a pair: the pair goes.
        {QString(29, u'z') + face + QStringLiteral("tail"), QString(29, u'z')},
        {QString(28, u'z') + face + QStringLiteral("tail"), QString(28, u'z') + face},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLEditObjectInfoWindowController::CutToLimit(c.text), c.cut) << c.text.size();
}

TEST_F(ObjectInfoTest, TheSheetOpensWithTheSharedTextsAndOKAppliesTheChangedOnesAsOneStep)
{
    CQLRectangle* a = AddRect("north");
    CQLRectangle* b = AddRect("north");
    // Only b holds this text, so the sheet's tag 3 opens empty and must not overwrite it on OK.
    b->SetObjectInfoField("only b", 2);
    QLEditObjectInfoWindowController sheet;
    sheet.createWindowControllerWith(fController->frame());
    // Called for its effect, before any of the sheet's fields are read.
    sheet.window();
    EXPECT_EQ(sheet.fEditField(2)->text(), QStringLiteral("Name For Field 2:"));
    EXPECT_EQ(sheet.fEditField(5)->text(), QStringLiteral("Name For Field 5:"));
    EXPECT_EQ(sheet.fObjectInfo(2)->text(), QStringLiteral("north"));
    EXPECT_TRUE(sheet.fObjectInfo(3)->text().isEmpty());

    // Pasting 40 characters keeps 30 and beeps.
    fBeeper.reset();
    sheet.fObjectInfo(1)->setText(QString(40, u'n'));
    EXPECT_EQ(sheet.fObjectInfo(1)->text(), QString(30, u'n'));
    // Putting the shortened text back does not beep a second time.
    EXPECT_EQ(fBeeper.count(), 1);

    sheet.fObjectInfo(4)->setText(QStringLiteral("both"));
    sheet.okAction();
    EXPECT_EQ(sheet.returnCode(), 1);
    ASSERT_TRUE(sheet.aro().has_value());
    // One entry for each of the engine fields 0 to 4, including those left untouched.
    EXPECT_EQ(sheet.aro()->size(), 5);
    EXPECT_EQ(a->GetObjectInfoField(0), std::string(30, 'n'));
    EXPECT_EQ(a->GetObjectInfoField(3), "both");
    EXPECT_EQ(b->GetObjectInfoField(3), "both");
    // Untouched fields keep what each shape held.
    EXPECT_EQ(a->GetObjectInfoField(2), "");
    EXPECT_EQ(b->GetObjectInfoField(2), "only b");
    QCoreApplication::processEvents();
    // Two fields on two shapes were applied, still as one step.
    EXPECT_EQ(Undo().undoCount(), 1);
    Undo().undo();
    EXPECT_EQ(a->GetObjectInfoField(0), "");
    EXPECT_EQ(b->GetObjectInfoField(3), "");
}

TEST_F(ObjectInfoTest, CancelYieldsNoTextsAndChangesNothing)
{
    CQLRectangle* a = AddRect("north");
    QLEditObjectInfoWindowController sheet;
    sheet.createWindowControllerWith(fController->frame());
    sheet.window();
    sheet.fObjectInfo(2)->setText(QStringLiteral("south"));
    sheet.cancelAction();
    EXPECT_EQ(sheet.returnCode(), 0);
    // An empty optional tells a cancelled sheet from one confirmed with empty texts.
    EXPECT_FALSE(sheet.aro().has_value());
    EXPECT_EQ(a->GetObjectInfoField(1), "north");
    EXPECT_EQ(Undo().undoCount(), 0);
}
