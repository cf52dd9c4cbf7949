#pragma once

#include "app/view/DocumentDialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

// The sheet that asks for a user template's name, warning before an existing template of that
// name is replaced. The document saves the template once the sheet ends with OK.
class QLSaveAsTemplateWindowController : public QLSaveAsTemplateDialog {
public:
    // The file name extension of templates.
    static inline const QString kTemplateExtension = QStringLiteral("qp70");

    QLSaveAsTemplateWindowController();
    explicit QLSaveAsTemplateWindowController(const QString& templateName);
    ~QLSaveAsTemplateWindowController() override;

    void initWith(const QString& templateName, const QString& templatesFolder) override;
    QString templateName() const override { return m_templateName; }
    QWidget* window() override;

    void controlTextDidChange();
    void save();
    void cancel();
    void openTemplatesFolder();
    // Whether the templates folder holds an entry of the name's file name.
    bool templateExists(const QString& name) const;

    QLineEdit* templateNameTextField() const { return m_nameField; }
    QPushButton* saveButton() const { return m_save; }

private:
    void endWith(int response, const QString& name);

    QString m_templateName;
    QString m_folder;
    std::unique_ptr<QWidget> m_window;
    QPointer<QLineEdit> m_nameField;
    QPointer<QPushButton> m_save;
};

void RegisterSaveAsTemplateDialog();
