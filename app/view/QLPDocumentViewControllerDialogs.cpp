/*
 * Runs the document window's dialogs and applies their answers to the document. Dialogs are made
 * by identifier from the shared registry, filled from the current document and, except for the
 * modal move dialog, shown as sheets through runSheet, which keeps them alive until their
 * completion has run. Completions that change the document or the engine view look them up again,
 * since either may have gone while the sheet was open. Importing an image uses the file chooser
 * instead, and addDialogCommands ties everything to action names.
 */
#include "app/view/ArrangeBridges.h"
#include "app/view/DocumentDialogs.h"
#include "app/view/DocumentFrame.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocument.h"
#include "app/view/QLImageImporter.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/ViewBridges.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/undo/EditDrawingSizeUndoInfo.h"
#include "platform/appkit/ActionSender.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/ModalRunner.h"

#include <QCoreApplication>
#include <QImageReader>

#include <memory>

namespace {

// The dialog of the identifier from the shared registry, or none.
template <typename T> std::shared_ptr<T> MakeDialog(const QString& identifier)
{
    // Ownership passes from the registry's result to a shared pointer, so the sheet's completion
    // can hold the dialog too. An unregistered dialog comes out as a pointer that tests false,
    // which callers check before use.
    return std::shared_ptr<T>(ControllerRegistry::shared().make<T>(identifier).release());
}

} // namespace

// Packs the settings under fixed names for changeToolWithParameters. The angle and both
// coordinates are stored as double.
QVariantMap MakeRotateToolParameters(const RotSettings& settings)
{
    return QVariantMap {{QStringLiteral("angle"), double(settings.angle)},
        {QStringLiteral("fabout"), settings.about},
        {QStringLiteral("pointV"), double(settings.pointV)},
        {QStringLiteral("pointH"), double(settings.pointH)}};
}

QWidget* QLPDocumentViewController::sheetWindow() const
{
    return view() ? view()->window() : nullptr;
}

void QLPDocumentViewController::runSheet(
    std::shared_ptr<QLDocumentDialog> dialog, std::function<void(int)> completion)
{
    QWidget* window = sheetWindow();
    QWidget* sheet = dialog ? dialog->window() : nullptr;
    // Without a window or a sheet, the completion never runs and the dialog goes away with its
    // last owner.
    if (!window || !sheet)
        return;
    // The guarded pointer turns null when the controller is destroyed. The completions below
    // capture a plain this and depend on the test in the lambda to keep them from running after
    // that.
    QPointer<QLPDocumentViewController> self(this);
    // The sheet holds the dialog until its completion has run.
    AppKitServices::modalRunner().beginSheet(
        sheet, window, [self, dialog, completion = std::move(completion)](int response) {
            if (self && completion)
                completion(response);
        });
}

void QLPDocumentViewController::runFrameSheet(const QString& identifier)
{
    std::shared_ptr<QLFrameDialog> dialog = MakeDialog<QLFrameDialog>(identifier);
    if (!dialog || !frame())
        return;
    // The frame is handed over before runSheet, which asks the dialog for its window. No
    // completion is passed, so the response is ignored here.
    dialog->createWindowControllerWith(frame());
    runSheet(dialog, nullptr);
}

void QLPDocumentViewController::doRotateOptions()
{
    std::shared_ptr<QLRotationDialog> dialog
        = MakeDialog<QLRotationDialog>(QLRotationDialog::kIdentifier);
    if (!dialog || !frame())
        return;
    dialog->createWindowControllerWith(frame());
    // A plain pointer is enough for the completion, because the lambda in runSheet still owns the
    // dialog while the completion runs.
    QLRotationDialog* rotation = dialog.get();
    runSheet(dialog, [this, rotation](int response) {
        if (response != ModalResponse::OK)
            return;
        const RotSettings settings = rotation->getRotSetting();
        // When a reference point is to be chosen, nothing is rotated yet: tool 5 takes over with
        // the settings. Otherwise the selection is rotated at once.
        if (rotation->choseReferencePoint()) {
            if (DocumentToolsController* tools = toolsController())
                tools->changeToolWithParameters(5, MakeRotateToolParameters(settings));
            return;
        }
        if (DocumentCommandEntries::shared().rotateSelection)
            DocumentCommandEntries::shared().rotateSelection(activeLayer(), settings);
    });
}

void QLPDocumentViewController::onDrawingSize()
{
    QLDocument* doc = document();
    QLCDocument* cDocument = doc ? doc->cDocument() : nullptr;
    if (!cDocument || !cDocument->document())
        return;
    std::shared_ptr<QLDrawingSizeDialog> dialog
        = MakeDialog<QLDrawingSizeDialog>(QLDrawingSizeDialog::kIdentifier);
    if (!dialog)
        return;
    const QSizeF pages = cDocument->viewPages();
    dialog->initWith(
        int(pages.width()), int(pages.height()), cDocument->printSettings(), doc->printInfo());
    QLDrawingSizeDialog* sizeDialog = dialog.get();
    runSheet(dialog, [this, sizeDialog](int response) {
        // These names hide the outer ones on purpose of lifetime: the document is fetched afresh
        // when the sheet ends, not kept from when it opened.
        QLDocument* doc = document();
        QLCDocument* cDocument = doc ? doc->cDocument() : nullptr;
        if (response != ModalResponse::OK || !cDocument || !cDocument->document())
            return;
        // Applied before the comparison below, so changed print information is kept even when the
        // page layout is the same.
        if (std::optional<DocumentPrintInfo> info = sizeDialog->printInfo())
            doc->setPrintInfo(*info);
        // A missing page count is taken as 1.
        const int16_t across = int16_t(sizeDialog->pageWidth().value_or(1));
        const int16_t down = int16_t(sizeDialog->pageHeight().value_or(1));
        const QSizeF current = cDocument->viewPages();
        const QLPrintSettings now = cDocument->printSettings();
        const QLPrintSettings asked = sizeDialog->printSettings();
        // Both sides are cut to 16 bits before they are compared. If the drawing is 2 by 3 pages
        // and 2 by 3 is asked for with the same three print settings, the call ends here and
        // SetDrawingSizeWithUndo is not reached.
        if (across == int16_t(current.width()) && down == int16_t(current.height())
            && asked.horisontalOrder == now.horisontalOrder
            && asked.printRegistrationMarks == now.printRegistrationMarks
            && asked.lastPageFirst == now.lastPageFirst)
            return;
        SetDrawingSizeWithUndo(cDocument->document(), across, down, asked.lastPageFirst,
            asked.horisontalOrder, asked.printRegistrationMarks);
    });
}

void QLPDocumentViewController::interfaceColors()
{
    CDocument* doc = engineDocument();
    if (!doc)
        return;
    std::shared_ptr<QLInterfaceColorsDialog> dialog
        = MakeDialog<QLInterfaceColorsDialog>(QLInterfaceColorsDialog::kIdentifier);
    if (!dialog)
        return;
    dialog->initWith(
        InterfaceColorsAnswer {doc->GetInterfaceColorFlags(), doc->GetBackgroundColor(),
            doc->GetGridColor(), doc->GetGuidesColor(), doc->GetSmartSnapColor()});
    QLInterfaceColorsDialog* colors = dialog.get();
    runSheet(dialog, [this, colors](int response) {
        CDocument* doc = engineDocument();
        if (response != ModalResponse::OK || !doc)
            return;
        const InterfaceColorsAnswer answer = colors->answer();
        // All five values are written back, including those the user left alone. The redraw and
        // the rebuilt guides follow, so that both pick up the new colours.
        doc->SetInterfaceColorFlags(answer.colorUsageMask);
        doc->SetBackgroundColor(answer.backgroundColor);
        doc->SetGridColor(answer.gridPageBreaksColor);
        doc->SetGuidesColor(answer.guidesColor);
        doc->SetSmartSnapColor(answer.smartSnapColor);
        if (m_documentView)
            m_documentView->SetNeedsDisplay();
        rebuildGuides();
    });
}

void QLPDocumentViewController::expandContract()
{
    std::shared_ptr<QLExpandContractDialog> dialog
        = MakeDialog<QLExpandContractDialog>(QLExpandContractDialog::kIdentifier);
    CDocument* doc = engineDocument();
    if (!dialog || !doc)
        return;
    // The size of the union of the selected shapes' computed extents.
    const QSizeF size = GetSelectionExtentSize(frame());
    // CoordPoint takes the vertical value first, so a selection 30 wide and 20 high is passed as
    // (20, 30).
    dialog->initWith(CoordPoint(float(size.height()), float(size.width())), doc->GetDimUnitDS(),
        activeLayer());
    if (QWidget* w = dialog->window())
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The response is not used; the dialog was given the active layer, and any change to it has to
    // come from the dialog itself.
    runSheet(dialog, nullptr);
}

void QLPDocumentViewController::moveSelection()
{
    std::shared_ptr<QLMoveDialog> dialog = MakeDialog<QLMoveDialog>(QLMoveDialog::kIdentifier);
    CDocument* doc = engineDocument();
    StdFrame* f = frame();
    if (!dialog || !doc || !f)
        return;
    // The window moves the selection's reference datum, so it starts from the datum's position.
    const QPointF datum = GetSelectionDatumPosition(f);
    // The vertical coordinate comes first here too, so y is passed before x.
    dialog->initWith(
        CoordPoint(float(datum.y()), float(datum.x())), doc->GetDimUnitDS(), activeLayer());
    // This dialog runs modally rather than as a sheet, so the local shared pointer is what keeps
    // it alive during the call.
    if (QWidget* w = dialog->window())
        AppKitServices::modalRunner().runModal(w);
}

void QLPDocumentViewController::setCustomAngleSnap()
{
    QLCDocumentScreenView* engine = engineView();
    CDocument* doc = engineDocument();
    std::shared_ptr<QLCustomAngleSnapDialog> dialog
        = MakeDialog<QLCustomAngleSnapDialog>(QLCustomAngleSnapDialog::kIdentifier);
    if (!dialog || !engine || !doc)
        return;
    dialog->initWith(int16_t(engine->angleSnap()), int16_t(doc->GetAngleUnits()),
        int16_t(doc->GetAnglePlaces()));
    QLCustomAngleSnapDialog* snap = dialog.get();
    runSheet(dialog, [this, snap](int response) {
        QLCDocumentScreenView* engine = engineView();
        if (response != ModalResponse::OK || !engine)
            return;
        // An answer without a value leaves the current snap angle as it is.
        if (std::optional<int16_t> value = snap->angleSnap())
            engine->setAngleSnap(*value);
    });
}

void QLPDocumentViewController::onImportImage()
{
    QWidget* window = sheetWindow();
    if (!window)
        return;
    OpenPanelOptions options;
    options.title = QCoreApplication::translate("QLPDocumentViewController", "Import Image");
    options.prompt = QCoreApplication::translate("QLPDocumentViewController", "Import");
    options.fileTypesName = QCoreApplication::translate("QLPDocumentViewController", "Images");
    options.allowsMultipleSelection = false;
    options.canChooseDirectories = false;
    options.canChooseFiles = true;
    // The filter lists the formats that Qt can read in this installation, so it varies with the
    // image plug-ins present.
    for (const QByteArray& type : QImageReader::supportedImageFormats())
        options.allowedFileTypes << QString::fromLatin1(type);
    // The chooser may answer after the controller has been destroyed, so the callback tests this
    // guarded pointer before using it.
    QPointer<QLPDocumentViewController> self(this);
    AppKitServices::fileChooser().beginOpenSheet(options, window, [self](const QList<QUrl>& urls) {
        // An empty list means that no file was chosen. Multiple selection is off, so the first
        // entry is the only one needed.
        if (!self || urls.isEmpty())
            return;
        if (CDocument* doc = self->engineDocument())
            QLImageImporter::importImageFrom(urls.first(), doc);
    });
}

// Several of these names also appear in validateMenuItem or validateToolbarItem, for example move:
// and expandContract:. Renaming one here without the other would leave its item enabled by
// default.
void QLPDocumentViewController::addDialogCommands()
{
    const auto add = [this](const char* selector, ActionHandler handler) {
        addAction(QString::fromLatin1(selector), std::move(handler));
    };
    add("onDocConfig:",
        [this](const ActionSender&) { runFrameSheet(QLFrameDialog::kDocConfigIdentifier); });
    add("onEditObjectInfo:",
        [this](const ActionSender&) { runFrameSheet(QLFrameDialog::kEditObjectInfoIdentifier); });
    add("doRotateOptions:", [this](const ActionSender&) { doRotateOptions(); });
    add("onDrawingSize:", [this](const ActionSender&) { onDrawingSize(); });
    add("interfaceColors:", [this](const ActionSender&) { interfaceColors(); });
    add("expandContract:", [this](const ActionSender&) { expandContract(); });
    add("move:", [this](const ActionSender&) { moveSelection(); });
    add("setCustomAngleSnap:", [this](const ActionSender&) { setCustomAngleSnap(); });
    add("onImportImage:", [this](const ActionSender&) { onImportImage(); });
}
