#pragma once

#include "platform/appkit/FileChooser.h"

class QFileDialog;

// The panels as Qt file dialogs. Qt's own dialog is used (not the desktop's) when entries must
// be filtered or several folders chosen, which the desktop's cannot do.
class QtFileChooser final : public FileChooser {
public:
    QList<QUrl> runOpenPanel(const OpenPanelOptions& options) override;
    std::optional<QUrl> runSavePanel(const SavePanelOptions& options) override;
    void beginOpenSheet(
        const OpenPanelOptions& options, QWidget* window, OpenCompletion completion) override;
    void beginSaveSheet(
        const SavePanelOptions& options, QWidget* window, SaveCompletion completion) override;

    // The dialogs, set up from the options and not yet shown; the caller owns them.
    static QFileDialog* makeOpenDialog(const OpenPanelOptions& options, QWidget* parent);
    static QFileDialog* makeSaveDialog(const SavePanelOptions& options, QWidget* parent);

private:
    static QList<QUrl> chosenURLs(QFileDialog& dialog, const OpenPanelOptions& options);
};
