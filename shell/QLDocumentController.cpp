/*
 * Chooses what New does from a stored preference, and turns opened files into untitled documents
 * unless their type word is ql70. Opening and reopening both wrap the caller's completion, which
 * runs first, while the document still has its file URL; prepareOpenedDocument() detaches it
 * afterwards. Detaching moves the file URL into the viewed URL, and noteNewRecentDocument() falls
 * back to that one, so a detached file can still be listed.
 */
#include "shell/QLDocumentController.h"

#include "shell/TemplateCatalogue.h"
#include "app/view/QLDocument.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/foundation/Bundle.h"
#include "ui/dialogs/QLTemplateChooserWindowController.h"

#include <QDir>
#include <QFileInfo>

QLDocumentController::QLDocumentController() = default;

void QLDocumentController::presentMissingTemplate(const QString& name)
{
    const Bundle& bundle = Bundle::mainBundle();
    Alert alert;
    alert.messageText = bundle.localizedString(QStringLiteral("Cannot open template"))
        + QStringLiteral(" \"%1\".").arg(name);
    alert.informativeText = bundle.localizedString(
        QStringLiteral("The template you are trying to open may have been moved or deleted. "
                       "Please choose another template"));
    AppKitServices::alerts().runModal(alert);
}

void QLDocumentController::newDocument()
{
    switch (GetNewDocumentTypePreference()) {
    case 0:
        // The template chooser, whose blank entry makes an untitled drawing.
        QLTemplateChooserWindowController().runModal();
        break;
    case 1:
        PlatformDocumentController::newDocument();
        break;
    case 2: {
        const QString name = CopySelectedTemplateNamePreference();
        const QUrl url = GetTemplateURL(name);
        // isFile() is false for a folder as well as for a missing path, so both end in the alert,
        // as does an empty URL.
        if (url.isEmpty() || !QFileInfo(url.toLocalFile()).isFile()) {
            presentMissingTemplate(name);
            break;
        }
        // This is the override below, so the template is also detached once this completion has
        // run.
        openDocumentWithContentsOfURL(url, true,
            [this](std::shared_ptr<PlatformDocument>, bool, const PlatformDocumentError& error) {
                // A template that is there but does not read says why.
                if (!error.isNull())
                    presentError(error);
            });
        break;
    }
    default:
        break;
    }
}

void QLDocumentController::openDocumentWithContentsOfURL(
    const QUrl& url, bool displayDocument, OpenCompletion completionHandler)
{
    PlatformDocumentController::openDocumentWithContentsOfURL(url, displayDocument,
        [completionHandler](std::shared_ptr<PlatformDocument> document, bool wasOpen,
            const PlatformDocumentError& error) {
            if (completionHandler)
                completionHandler(document, wasOpen, error);
            // Comes after the completion on purpose: swapped, the caller would be handed a
            // document whose fileURL() is already empty. A null document falls through the casts.
            prepareOpenedDocument(document.get());
            if (auto* ql = dynamic_cast<QLDocument*>(document.get()); ql && !wasOpen)
                ql->tellUnreadParts();
        });
}

void QLDocumentController::reopenDocumentForURL(const QUrl& url, const QUrl& withContentsOfURL,
    bool displayDocument, OpenCompletion completionHandler)
{
    PlatformDocumentController::reopenDocumentForURL(url, withContentsOfURL, displayDocument,
        [completionHandler](std::shared_ptr<PlatformDocument> document, bool wasOpen,
            const PlatformDocumentError& error) {
            // Set before the completion runs, so the caller already sees a reopened document.
            if (auto* ql = dynamic_cast<QLDocument*>(document.get()))
                ql->setReopened(true);
            if (completionHandler)
                completionHandler(document, wasOpen, error);
            prepareOpenedDocument(document.get());
        });
}

void QLDocumentController::prepareOpenedDocument(PlatformDocument* document)
{
    auto* ql = dynamic_cast<QLDocument*>(document);
    // A document detached earlier has an empty file URL and stops here, so a second pass does not
    // overwrite its viewed URL.
    if (!ql || ql->fileURL().isEmpty())
        return;
    // The kind the file was read as names its prefix; the extension tells it otherwise.
    QString identifier;
    if (const DocumentType* type = DocumentTypes::typeNamed(ql->fileType()))
        identifier = type->identifier;
    else if (QFileInfo::exists(ql->fileURL().toLocalFile()))
        identifier = DocumentTypes::typeIdentifierForURL(ql->fileURL());
    else
        return;
    prepareOpenedDocument(ql, identifier);
}

void QLDocumentController::prepareOpenedDocument(
    PlatformDocument* document, const QString& typeIdentifier)
{
    auto* ql = dynamic_cast<QLDocument*>(document);
    if (!ql || ql->fileURL().isEmpty())
        return;
    const QString word = DocumentTypes::typeWord(typeIdentifier);
    if (word == QLatin1String("ql70"))
        return;
    // The viewed URL has to be taken first, because the next line empties fileURL().
    ql->setViewedFileURL(ql->fileURL());
    ql->setFileURL(QUrl());
    // A qp70 file also takes the document type that goes with its prefix; with neither prefix its
    // type stays as read.
    if (word == QLatin1String("qp70")) {
        if (DocumentTypes::hasMakerPrefix(typeIdentifier))
            ql->setFileType(QString(DocumentTypes::quillonDocument));
        else if (DocumentTypes::hasDistributorPrefix(typeIdentifier))
            ql->setFileType(QString(DocumentTypes::lintelDocument));
    }
}

void QLDocumentController::noteNewRecentDocument(PlatformDocument* document)
{
    auto* ql = dynamic_cast<QLDocument*>(document);
    if (!ql)
        return;
    const bool attached = !ql->fileURL().isEmpty();
    const QUrl url = attached ? ql->fileURL() : ql->viewedFileURL();
    if (url.isEmpty())
        return;
    const QString resources = QDir::cleanPath(Bundle::mainBundle().resourcePath());
    // The empty test matters: each string contains the empty string, so without it an empty
    // resource path would keep all files out of the list.
    if (!resources.isEmpty() && QDir::cleanPath(url.toLocalFile()).contains(resources))
        return;
    noteNewRecentDocumentURL(url);
}

bool QLDocumentController::respondsToAction(const QString& selector) const
{
    // Refused here whatever the base class would answer.
    if (selector == QLatin1String("newWindowForTab:"))
        return false;
    return PlatformDocumentController::respondsToAction(selector);
}
