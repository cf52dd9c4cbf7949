/*
 * Asks for a template name and ends its sheet with OK once the name is acceptable, leaving the
 * writing of the template to others. initWith supplies the starting name and the folder, window()
 * builds the sheet on first use, and each edit updates the stored name and the Save button. save()
 * checks the name against the document's file name rule, then against the folder's contents, and
 * asks before accepting a name already taken. The accepted paths meet in endWith.
 */
#include "ui/dialogs/QLSaveAsTemplateWindowController.h"

#include "app/view/QLDocument.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/controls/UrlOpener.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLSaveAsTemplateWindowController", text);
}

} // namespace

QLSaveAsTemplateWindowController::QLSaveAsTemplateWindowController() = default;

QLSaveAsTemplateWindowController::QLSaveAsTemplateWindowController(const QString& templateName)
    : m_templateName(templateName)
{
}

QLSaveAsTemplateWindowController::~QLSaveAsTemplateWindowController() = default;

void QLSaveAsTemplateWindowController::initWith(
    const QString& templateName, const QString& templatesFolder)
{
    m_templateName = templateName;
    m_folder = templatesFolder;
    // The folder and any missing parents are created now; an empty path means no folder, which
    // also turns off the name and duplicate checks in save().
    if (!m_folder.isEmpty())
        QDir().mkpath(m_folder);
    if (m_window) {
        m_nameField->setText(m_templateName);
        // Set directly because setText emits no textChanged when the text is the same, so the
        // handler cannot be relied on to update the button. window() does this for the same reason
        // when the starting name is empty.
        m_save->setEnabled(!m_templateName.isEmpty());
    }
}

QWidget* QLSaveAsTemplateWindowController::window()
{
    if (m_window)
        return m_window.get();
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("QLSaveAsTemplateWindowController"));
    dialog->setWindowTitle(Tr("Save as Template"));
    m_window.reset(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(Tr("Template name:"), dialog));
    m_nameField = new QLineEdit(dialog);
    m_nameField->setObjectName(QStringLiteral("templateNameTextField"));
    layout->addWidget(m_nameField);
    auto* buttons = new QHBoxLayout;
    auto* folder = new QPushButton(Tr("Open Templates Folder"), dialog);
    folder->setObjectName(QStringLiteral("openTemplatesFolderButton"));
    folder->setAutoDefault(false);
    auto* cancelButton = new QPushButton(Tr("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // take Return. Turning that off here and on the folder button keeps Return on Save.
    cancelButton->setAutoDefault(false);
    m_save = new QPushButton(Tr("Save"), dialog);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    buttons->addWidget(folder);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    // Connected after m_save exists, because filling in the name below can run the handler, which
    // uses that button.
    QObject::connect(
        m_nameField, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    QObject::connect(folder, &QPushButton::clicked, this, [this] { openTemplatesFolder(); });
    QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    QObject::connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    m_nameField->setText(m_templateName);
    m_save->setEnabled(!m_templateName.isEmpty());
    return dialog;
}

void QLSaveAsTemplateWindowController::controlTextDidChange()
{
    if (!m_nameField)
        return;
    // The stored name follows each keystroke, before Save is pressed. Only an empty name disables
    // Save; the other rules wait for save().
    m_templateName = m_nameField->text();
    m_save->setEnabled(!m_templateName.isEmpty());
}

bool QLSaveAsTemplateWindowController::templateExists(const QString& name) const
{
    if (m_folder.isEmpty())
        return false;
    const QString path = QLDocument::templatePathForName(m_folder, name);
    // The file name comes from the same rule that gives a template its path, so both agree on the
    // spelling. The plain name with the extension stands in when that rule gives no path.
    const QString fileName
        = path.isEmpty() ? name + u'.' + kTemplateExtension : QFileInfo(path).fileName();
    const QDir folder(m_folder);
    if (!folder.exists())
        return false;
    // Looks for the name in the full listing, hidden and system entries and subfolders included.
    // The comparison is case-sensitive, so "Letter" does not match an existing "letter".
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .contains(fileName);
}

// Stores the name before the sheet ends, so that it is in place for whoever handles the response.
void QLSaveAsTemplateWindowController::endWith(int response, const QString& name)
{
    if (response == ModalResponse::OK)
        m_templateName = name;
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), response);
}

void QLSaveAsTemplateWindowController::save()
{
    if (!m_window || !m_nameField)
        return;
    const QString name = m_nameField->text();
    if (name.isEmpty())
        return;
    // The document's own rule for a template's file name; a name that breaks it stays here.
    if (!m_folder.isEmpty() && QLDocument::templatePathForName(m_folder, name).isEmpty()) {
        // The alert sits on top of the sheet and its answer is ignored; the sheet stays open so
        // the user can correct the name.
        Alert alert;
        alert.messageText = Tr("The template name is not valid.");
        alert.informativeText = Tr("Use a name without \"/\" that does not begin with a dot.");
        AppKitServices::alerts().beginSheet(alert, m_window.get(), [](AlertResult) {});
        return;
    }
    if (!templateExists(name)) {
        endWith(ModalResponse::OK, name);
        return;
    }
    Alert alert;
    alert.style = AlertStyle::Critical;
    alert.messageText = Tr("\"%1\" already exists. Do you want to replace it?").arg(name);
    alert.informativeText = Tr("A template with the same name already exists. Replacing it "
                               "will overwrite its current contents.");
    // The order matters: Replace is the first button, which is the answer the handler below tests
    // for.
    alert.buttons = QStringList {Tr("Replace"), Tr("Cancel")};
    // The answer may come after this function has returned, so the guarded pointer covers a
    // controller deleted in the meantime. The name is captured by value, so the one confirmed is
    // the one stored. With any answer but Replace the sheet stays open.
    QPointer<QLSaveAsTemplateWindowController> self(this);
    AppKitServices::alerts().beginSheet(alert, m_window.get(), [self, name](AlertResult result) {
        if (self && result.response == AlertResponse::FirstButton)
            self->endWith(ModalResponse::OK, name);
    });
}

void QLSaveAsTemplateWindowController::cancel()
{
    if (m_window)
        AppKitServices::modalRunner().endSheet(m_window.get(), ModalResponse::Cancel);
}

void QLSaveAsTemplateWindowController::openTemplatesFolder()
{
    if (m_folder.isEmpty())
        return;
    // The folder may have been removed since initWith, so it is created again before being opened;
    // an existing one is left as it is.
    QDir().mkpath(m_folder);
    UrlOpener::open(QUrl::fromLocalFile(m_folder));
}

void RegisterSaveAsTemplateDialog()
{
    ControllerRegistry::shared().registerFactory(QLSaveAsTemplateDialog::kIdentifier,
        [] { return static_cast<QLDocumentDialog*>(new QLSaveAsTemplateWindowController()); });
}
