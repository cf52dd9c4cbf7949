/*
 * Drives the text panel through its controls and checks what reaches the document. The panel has
 * three sources: the document's default text parameters when nothing is selected, the selected
 * text shapes, or the text being edited in place. Tests fill a control, call the panel's handler
 * directly, then look at font runs, default parameters, undo steps and the controls themselves.
 * Changes made behind the panel's back, straight in a text's storage or in the parameters, are
 * followed by an explicit updateUIForControls call.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "app/view/QLTextEditorFactory.h"
#include "engine/actions/TextEditMode.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/text/CQLParagraphInterface.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "engine/undo/TextUndoSupport.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/FontAliases.h"
#include "platform/text/TextStorage.h"
#include "ui/panels/QLTextPanelViewController.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStandardItemModel>

using namespace view_test;

namespace {

// Keeps the latest answer the panel gave on whether it has active options. The optional is empty
// until the first report, so a report that never came is distinct from false.
class Reports : public QLPPropertiesDataSource {
public:
    void controllerHasActiveOptionsWithController(ViewController*, bool value) override
    {
        last = value;
    }
    std::optional<bool> last;
};

class TextPanelTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fController = OpenWindow();
        fDoc = fController->engineDocument();
        fLayer = fDoc->GetActiveLayer();
        fPanel = std::make_unique<QLTextPanelViewController>();
        // The recorder is in place before the panel gets its context, so reports made from that
        // moment on are caught.
        fPanel->setPropertiesDataSource(&fReports);
        fPanel->setGlobalContextDataSource(fController->globalContextDataSource());
        fPanel->view()->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel goes first, while the window and document it is wired to still exist.
        // Left-over tidy-up tasks are then dropped before the base class takes the rest down.
        fPanel.reset();
        DiscardTidyUpTasks();
        WindowFixture::TearDown();
    }
    // With select set, the text joins the current selection instead of replacing it, so two calls
    // leave two texts selected. The tests use this to build mixed selections.
    CQLText* AddText(const QString& family, double size, bool select = true)
    {
        TextParams params;
        params.fFontName = family.toStdString();
        params.fSize = float(size);
        auto* text = new CQLText(CoordRect(0, 0, 20, 100), params, 0);
        text->SetSurfaceManager(fLayer);
        TextStorage* storage = text->GetChainTextStorage();
        storage->SetAttributedString(AttributedString(QStringLiteral("Text")));
        // The font is applied after the string is replaced, because the new string is built from
        // plain text, and the range has to cover its length.
        storage->SetFont(TextRange {0, storage->Length()}, Font(family, size));
        fLayer->AddShape(text, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        if (select)
            fLayer->SelectShape(text, true);
        return text;
    }
    CQLRectangle* AddRect()
    {
        // The corners are given in order around the shape, with neighbours differing in one
        // coordinate: sides of 40 and 30.
        auto* rect = new CQLRectangle(10);
        rect->SetShapePoint(0, CoordPoint(10, 10));
        rect->SetShapePoint(1, CoordPoint(10, 50));
        rect->SetShapePoint(2, CoordPoint(40, 50));
        rect->SetShapePoint(3, CoordPoint(40, 10));
        rect->SetSurfaceManager(fLayer);
        // The points were set one by one, so the extents are worked out before the layer takes the
        // shape.
        rect->RecalcExtents();
        fLayer->AddShape(rect, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        fLayer->SelectShape(rect, true);
        return rect;
    }
    // Looks the family up by its stored name, not the displayed text; the result is -1 when the
    // list lacks it.
    int FamilyRow(const QString& family) const
    {
        return fPanel->fontFamiliesSelector()->findData(family, Qt::UserRole);
    }
    // The family must be in the list: row -1 would give a null item. An invalid QVariant means the
    // item carries no check state at all, which differs from Qt::Unchecked.
    QVariant FamilyState(const QString& family) const
    {
        auto* model = qobject_cast<QStandardItemModel*>(fPanel->fontFamiliesSelector()->model());
        return model->item(FamilyRow(family))->data(Qt::CheckStateRole);
    }
    // Two installed families, for mixed selections.
    QStringList TwoFamilies() const
    {
        QStringList installed;
        for (const QString& f : FontAliases::AvailableFamilies()) {
            if (!FontAliases::IsAliased(f))
                installed << f;
        }
        // mid returns a shorter list when fewer than two are found, so a caller that uses at(1)
        // depends on the system having both.
        return installed.mid(0, 2);
    }
    UndoManager& Undo() { return *Document()->undoManager(); }

    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    // The panel holds a plain pointer to this, so it is declared before fPanel and destroyed after
    // it.
    Reports fReports;
    std::unique_ptr<QLTextPanelViewController> fPanel;
};

} // namespace

// With no selection the controls read and write the document's default parameters. Changing the
// family there adds no undo step.
TEST_F(TextPanelTest, NothingSelectedShowsAndChangesTheDefaultText)
{
    TextParams* params = fDoc->GetDefaultTextParams();
    // The default name is aliased on this system: shown, not rewritten, and nothing edited.
    EXPECT_EQ(params->fFontName, "Lucida Grande");
    EXPECT_FALSE(Document()->isDocumentEdited());
    EXPECT_EQ(fReports.last, true);
    EXPECT_EQ(fPanel->fontFamiliesSelector()->currentData(Qt::UserRole).toString(),
        QStringLiteral("Lucida Grande"));
    EXPECT_EQ(fPanel->fontSizeField()->text(), QString::number(double(params->fSize)));
    EXPECT_EQ(fPanel->selectedHorizontalAlignment(), int(params->fHorizontalAlignment));
    EXPECT_EQ(fPanel->selectedLineSpacing(), -3);

    // Present in the layer but not selected: its family must survive the change made to the
    // default.
    CQLText* text = AddText(TwoFamilies().at(0), 12, false);
    const QString target = TwoFamilies().at(1);
    fPanel->fontFamiliesSelector()->setCurrentIndex(FamilyRow(target));
    fPanel->fontFamilyChanged();
    EXPECT_EQ(QString::fromStdString(params->fFontName), target);
    EXPECT_EQ(FontInterfaceOf(text)->GetFontRuns(nullptr).front().fFontName,
        TwoFamilies().at(0).toStdString());
    EXPECT_EQ(Undo().undoCount(), 0);

    // A size typed in default mode goes to the default as well.
    fPanel->fontSizeField()->setText(QStringLiteral("30"));
    fPanel->fontSizeChanged(fPanel->fontSizeField());
    EXPECT_EQ(params->fSize, 30.f);
    EXPECT_EQ(fPanel->fontSizeStepper()->value(), 30.0);
}

// Unlike the aliased default name, which is left as written, a name that resolves to no font is
// overwritten during the update with one that does and that the family list contains.
TEST_F(TextPanelTest, ADefaultNameThatResolvesToNothingIsReplacedOnce)
{
    TextParams* params = fDoc->GetDefaultTextParams();
    params->SetFontName("No Such Family At All");
    fPanel->updateUIForControls(QLTextPanelViewController::kAllFlags);
    Font resolved;
    EXPECT_TRUE(Font::FromName(QString::fromStdString(params->fFontName), 12, resolved));
    EXPECT_GE(fPanel->fontFamiliesSelector()->currentIndex(), 0);
}

// A rectangle alone makes the panel report no active options. The text then joins the rectangle in
// the selection, and one text among other shapes is enough to turn the report back to true.
TEST_F(TextPanelTest, ShapesWithoutTextHideTheSectionAndShowTheDefault)
{
    AddRect();
    EXPECT_EQ(fReports.last, false);
    EXPECT_EQ(fPanel->fontFamiliesSelector()->currentData(Qt::UserRole).toString(),
        QStringLiteral("Lucida Grande"));
    AddText(TwoFamilies().at(0), 12);
    EXPECT_EQ(fReports.last, true);
}

TEST_F(TextPanelTest, TwoFamiliesAreBothMarkedMixedUntilOneIsSelectedAlone)
{
    const QStringList families = TwoFamilies();
    ASSERT_EQ(families.size(), 2);
    CQLText* first = AddText(families.at(0), 12);
    AddText(families.at(1), 12);
    // Two families leave no single current entry, hence -1. Both are marked partially checked, and
    // the face list is empty because faces belong to one family.
    EXPECT_EQ(fPanel->fontFamiliesSelector()->currentIndex(), -1);
    EXPECT_EQ(FamilyState(families.at(0)).toInt(), int(Qt::PartiallyChecked));
    EXPECT_EQ(FamilyState(families.at(1)).toInt(), int(Qt::PartiallyChecked));
    EXPECT_EQ(fPanel->fontFamilyFacesSelector()->count(), 0);

    // Narrowing the selection to one text must also remove the earlier marks, not just set the
    // current row.
    fLayer->DeselectAll();
    fLayer->SelectShape(first, false);
    EXPECT_EQ(fPanel->fontFamiliesSelector()->currentIndex(), FamilyRow(families.at(0)));
    EXPECT_FALSE(FamilyState(families.at(0)).isValid());
    EXPECT_FALSE(FamilyState(families.at(1)).isValid());
    EXPECT_GT(fPanel->fontFamilyFacesSelector()->count(), 0);
    EXPECT_EQ(
        fPanel->fontFamilyFacesSelector()->currentData(Qt::UserRole).toString(), families.at(0));
}

TEST_F(TextPanelTest, MixedSizesShowAnEmptyFieldAndATypedSizeIsOneUntitledStep)
{
    const QString family = TwoFamilies().at(0);
    CQLText* a = AddText(family, 12);
    CQLText* b = AddText(family, 14);
    EXPECT_TRUE(fPanel->fontSizeField()->text().isEmpty());
    // The field goes blank for 12 and 14, but the stepper still holds a number, here 12.
    EXPECT_EQ(fPanel->fontSizeStepper()->value(), 12.0);

    fPanel->fontSizeField()->setText(QStringLiteral("18"));
    fPanel->fontSizeChanged(fPanel->fontSizeField());
    QCoreApplication::processEvents();
    EXPECT_EQ(FontInterfaceOf(a)->GetFontSizes(), std::vector<float> {18});
    EXPECT_EQ(FontInterfaceOf(b)->GetFontSizes(), std::vector<float> {18});
    // Both texts change within one undo step. The count also shows that adding the shapes recorded
    // none.
    EXPECT_EQ(Undo().undoCount(), 1);
    EXPECT_TRUE(Undo().undoActionName().isEmpty());
    EXPECT_EQ(fPanel->fontSizeField()->text(), QStringLiteral("18"));

    // Text that is no number comes back as the last good size, with nothing applied.
    fPanel->fontSizeField()->setText(QStringLiteral("big"));
    fPanel->fontSizeChanged(fPanel->fontSizeField());
    QCoreApplication::processEvents();
    EXPECT_EQ(Undo().undoCount(), 1);
    EXPECT_EQ(fPanel->fontSizeField()->text(), QStringLiteral("18"));
}

// A selection of locked texts is not the same as no selection: the typed size must not fall
// through to the default parameters, and no undo step appears.
TEST_F(TextPanelTest, LockedTextsAloneChangeNeitherThemNorTheDefault)
{
    CQLText* text = AddText(TwoFamilies().at(0), 12);
    text->SetLocked(true);
    const float before = fDoc->GetDefaultTextParams()->fSize;
    fPanel->fontSizeField()->setText(QStringLiteral("40"));
    fPanel->fontSizeChanged(fPanel->fontSizeField());
    EXPECT_EQ(FontInterfaceOf(text)->GetFontSizes(), std::vector<float> {12});
    EXPECT_EQ(fDoc->GetDefaultTextParams()->fSize, before);
    EXPECT_EQ(Undo().undoCount(), 0);
}

TEST_F(TextPanelTest, ParagraphCodesSelectByTagAndDifferencesSelectNothing)
{
    CQLText* a = AddText(TwoFamilies().at(0), 12);
    auto* pa
        = static_cast<CQLParagraphInterface*>(a->QueryInterface(CQLText::kParagraphInterfaceKind));
    // Spacing "other": a multiple that no code names.
    TextStorage* storage = a->GetChainTextStorage();
    storage->EditAttributes(TextRange {0, storage->Length()}, [](TextAttributes& attributes) {
        ParagraphStyle style = attributes.EffectiveParagraphStyle();
        style.lineHeightMultiple = 1.2;
        attributes.paragraphStyle = style;
    });
    ASSERT_EQ(pa->GetLineSpacing(), 127);
    // -1 is a real alignment value, so "no common value" has to be std::nullopt and cannot be
    // expressed as -1.
    pa->SetHorizontalAlignment(-1);
    fPanel->updateUIForControls(QLTextPanelViewController::kAllFlags);
    EXPECT_EQ(fPanel->selectedLineSpacing(), 127);
    EXPECT_EQ(fPanel->selectedHorizontalAlignment(), -1);

    // The second text keeps its own line spacing while the first has the 1.2 multiple, so spacing
    // differs as well as alignment, and neither control selects anything.
    CQLText* b = AddText(TwoFamilies().at(0), 12);
    auto* pb
        = static_cast<CQLParagraphInterface*>(b->QueryInterface(CQLText::kParagraphInterfaceKind));
    pb->SetHorizontalAlignment(1);
    fPanel->updateUIForControls(QLTextPanelViewController::kAllFlags);
    EXPECT_EQ(fPanel->selectedHorizontalAlignment(), std::nullopt);
    EXPECT_EQ(fPanel->selectedLineSpacing(), std::nullopt);
}

TEST_F(TextPanelTest, EditingModeReadsAndChangesTheEditedTextAndLeavingItRefreshes)
{
    // The font manager and the editor factory are installed globally for this test, so both are
    // taken out again at its end.
    FontManager::SetShared(std::make_unique<QLFontManager>());
    QLTextEditorFactory::install();
    const QString family = TwoFamilies().at(0);
    CQLText* text = AddText(family, 12);
    TextStorage* storage = text->GetChainTextStorage();
    storage->EditAttributes(TextRange {0, storage->Length()}, [](TextAttributes& attributes) {
        ParagraphStyle style = attributes.EffectiveParagraphStyle();
        style.lineHeightMultiple = 1.2;
        attributes.paragraphStyle = style;
    });
    fPanel->updateUIForControls(QLTextPanelViewController::kAllFlags);
    EXPECT_EQ(fPanel->selectedLineSpacing(), 127);

    // The edit starts with the whole text selected, so the size typed below applies from the first
    // character on.
    const TextRange all {0, storage->Length()};
    EnterTextEditMode(text, fController->documentView(), true, nullptr, &all);
    ASSERT_NE(fPanel->editingView(), nullptr);
    // "Other" spacing selects no item while editing.
    EXPECT_EQ(fPanel->selectedLineSpacing(), std::nullopt);
    EXPECT_EQ(fPanel->fontSizeField()->text(), QStringLiteral("12"));

    fPanel->fontSizeField()->setText(QStringLiteral("20"));
    fPanel->fontSizeChanged(fPanel->fontSizeField());
    EXPECT_EQ(storage->Attributed().AttributesAt(0).EffectiveFont().PointSize(), 20);
    // No conversion delegate may remain on the shared font manager once the size change is done.
    // The reference cast throws if another manager type is installed.
    EXPECT_EQ(dynamic_cast<QLFontManager&>(FontManager::Shared()).connversionDelegate(), nullptr);

    // No explicit update follows: leaving edit mode must itself bring the panel back to the
    // selected shape, showing code 127 again and the size of 20 set while editing.
    ExitTextEditMode(text);
    EXPECT_EQ(fPanel->editingView(), nullptr);
    EXPECT_EQ(fPanel->selectedLineSpacing(), 127);
    EXPECT_EQ(fPanel->fontSizeField()->text(), QStringLiteral("20"));
    // Objects waiting on deleteLater are destroyed now, while the editor factory and font manager
    // are still installed; removing those first would leave the objects to be destroyed without
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetTextEditorFactory(nullptr);
    FontManager::SetShared(nullptr);
}
