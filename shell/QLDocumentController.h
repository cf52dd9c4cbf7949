#pragma once

#include "platform/appkit/PlatformDocumentController.h"

#include <QMenu>
#include <QPointer>

class QMenu;

// The program's document controller: New by the preferences (a blank drawing through the
// New Document window, a plain blank drawing or the selected template), every opened file
// that is not a version-7 drawing detached into an untitled document that remembers its file,
// built-in templates kept out of the recent documents, and the degree angle-snap menu of the
// main menu.
class QLDocumentController : public PlatformDocumentController {
    Q_OBJECT

public:
    QLDocumentController();

    void newDocument() override;
    void openDocumentWithContentsOfURL(
        const QUrl& url, bool displayDocument, OpenCompletion completionHandler) override;
    void reopenDocumentForURL(const QUrl& url, const QUrl& withContentsOfURL, bool displayDocument,
        OpenCompletion completionHandler) override;
    void noteNewRecentDocument(PlatformDocument* document) override;
    bool respondsToAction(const QString& selector) const override;

    // Detaches a template, version-6 or foreign file from its file; a version-7 drawing stays.
    static void prepareOpenedDocument(PlatformDocument* document);
    // The same for a file of the given type identifier.
    static void prepareOpenedDocument(PlatformDocument* document, const QString& typeIdentifier);

    QMenu* degreeAngleSnapMenu() const { return m_degreeAngleSnapMenu; }
    void setDegreeAngleSnapMenu(QMenu* menu) { m_degreeAngleSnapMenu = menu; }

    // The alert of a selected template that cannot be found.
    static void presentMissingTemplate(const QString& name);

private:
    QPointer<QMenu> m_degreeAngleSnapMenu;
};
