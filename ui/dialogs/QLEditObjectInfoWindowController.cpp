/*
 * Edits the name and four further info texts of the selected shapes. Opening the sheet loads the
 * texts the selection shares and remembers them as start values; OK compares the fields with these
 * and writes only the differences. Reading and writing go through a pair of installed functions
 * that all sheets share, so these must be installed before a sheet can show or change anything.
 * Both ways of ending store a return code before the window closes.
 */
#include "ui/dialogs/QLEditObjectInfoWindowController.h"

#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/StdFrame.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A static inside the function is created on first use, so the access can be installed at any
// point of start-up. Until then both functions are empty, and callers test them before calling.
ObjectInfoSelectionAccess& Access()
{
    static ObjectInfoSelectionAccess access;
    return access;
}

QString Localized(const char* key)
{
    return Bundle::mainBundle().localizedString(QString::fromUtf8(key));
}

} // namespace

QLEditObjectInfoWindowController::QLEditObjectInfoWindowController() = default;
QLEditObjectInfoWindowController::~QLEditObjectInfoWindowController() = default;

void QLEditObjectInfoWindowController::setSelectionAccess(ObjectInfoSelectionAccess access)
{
    Access() = std::move(access);
}

// A window that already exists is loaded again for the new frame, which also replaces the start
// values.
void QLEditObjectInfoWindowController::createWindowControllerWith(StdFrame* frame)
{
    m_frame = frame;
    if (m_window)
        initializeContent();
}

// Looked up on each call instead of being kept; null when frame, document or active layer is
// absent.
Layer* QLEditObjectInfoWindowController::activeLayer() const
{
    CDocument* doc = m_frame ? m_frame->GetDocument() : nullptr;
    return doc ? doc->GetActiveLayer() : nullptr;
}

QWidget* QLEditObjectInfoWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLEditObjectInfoWindowController"));
    dialog->setWindowTitle(Localized("Edit Object Info"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        auto* field = new QLineEdit(dialog);
        field->setObjectName(QStringLiteral("fObjectInfo%1").arg(i + 1));
        m_fields[size_t(i)] = field;
        // textChanged also reports setText, so pasted, typed and loaded texts all pass the length
        // check.
        QObject::connect(
            field, &QLineEdit::textChanged, dialog, [this, field] { controlTextDidChange(field); });
        QLabel* label = nullptr;
        if (i == 0) {
            label = new QLabel(Localized("Name:"), dialog);
        } else {
            label = new QLabel(dialog);
            label->setObjectName(QStringLiteral("fEditField%1").arg(i + 1));
            // The name has a fixed title, so slot 0 belongs to the second field: i = 1 fills slot
            // 0 and i = 4 fills slot 3. The texts come from initializeContent.
            m_titles[size_t(i - 1)] = label;
        }
        form->addRow(label, field);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(dialog);
    m_ok = buttons->addButton(Localized("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(Localized("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    QObject::connect(m_ok, &QPushButton::clicked, dialog, [this] { okAction(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [this] { cancelAction(); });
    // Escape or closing the dialog rejects it without the Cancel button. The test leaves a sheet
    // alone that already has its return code.
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] {
        if (m_returnCode < 0)
            cancelAction();
    });
    initializeContent();
    return dialog;
}

void QLEditObjectInfoWindowController::initializeContent()
{
    CDocument* doc = m_frame ? m_frame->GetDocument() : nullptr;
    if (CDocObjectInfo* titles = doc ? doc->GetObjectInfo() : nullptr) {
        // The pattern is localized as a whole, so a translation can place or change the colon
        // around the field's name.
        for (int i = 0; i < 4; ++i)
            m_titles[size_t(i)]->setText(Localized("%@:").replace(
                QStringLiteral("%@"), QString::fromStdString(titles->GetFieldName(i))));
    }
    // The values the selection shares, so that OK changes only what the user changed.
    Layer* layer = activeLayer();
    for (int i = 0; i < 5; ++i) {
        std::optional<std::string> shared;
        if (layer && Access().sharedText)
            shared = Access().sharedText(layer, i);
        // Cut before it is stored. Otherwise the field would shorten a long text, and OK would
        // take the difference from the start value for a change by the user. A text that is not
        // shared starts empty.
        m_start[size_t(i)] = CutToLimit(QString::fromStdString(shared.value_or(std::string())));
        m_fields[size_t(i)]->setText(m_start[size_t(i)]);
    }
}

QString QLEditObjectInfoWindowController::CutToLimit(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype cut = limit;
    // With limit 30, a pair at indexes 29 and 30 would be split, so 29 units are kept. Index cut
    // exists because the text is longer than the limit here.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut);
}

void QLEditObjectInfoWindowController::controlTextDidChange(QLineEdit* field)
{
    if (!field || field->text().size() <= kLimit)
        return;
    // This raises textChanged again, but the cut text is within the limit, so the nested call
    // returns at once and there is one beep.
    field->setText(CutToLimit(field->text()));
    AppKitServices::beeper().beep();
}

void QLEditObjectInfoWindowController::okAction()
{
    QStringList texts;
    for (QLineEdit* field : m_fields)
        texts << field->text();
    // Must be set before applyChanges, which reads the texts from here.
    m_result = texts;
    applyChanges();
    endSheet(1);
}

void QLEditObjectInfoWindowController::applyChanges()
{
    Layer* layer = activeLayer();
    if (!layer || !Access().setText || !m_result)
        return;
    CDocument* doc = m_frame->GetDocument();
    UndoManager* undo = nullptr;
    if (CUndoManager* bridge = DocumentUndoManager(doc))
        undo = bridge->GetUndoManager();
    // All changed texts as one step.
    const bool own = undo && undo->groupingLevel() == 0;
    // Inside a group that is already open the changes simply join it; only a group begun here is
    // ended here. Without an undo manager the texts are set ungrouped.
    if (own)
        undo->beginUndoGrouping();
    for (int i = 0; i < 5; ++i) {
        const QString& text = m_result->at(i);
        // An untouched field is skipped. When shapes differ the field starts empty, and leaving it
        // so keeps each shape's own text.
        if (text != m_start[size_t(i)])
            Access().setText(layer, i, text.toStdString());
    }
    if (own)
        undo->endUndoGrouping();
}

void QLEditObjectInfoWindowController::cancelAction()
{
    endSheet(0);
}

void QLEditObjectInfoWindowController::endSheet(int code)
{
    // Stored before the window ends, so that the rejected handler sees a finished sheet and does
    // not cancel it again.
    m_returnCode = code;
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), code);
}

void RegisterEditObjectInfoWindow()
{
    ControllerRegistry::shared().registerFactory(QLFrameDialog::kEditObjectInfoIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLEditObjectInfoWindowController()); });
}
