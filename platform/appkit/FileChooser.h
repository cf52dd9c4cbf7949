#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

// What an open panel offers.
struct OpenPanelOptions {
    QString title;
    QString message;
    QString prompt;
    // File extensions without the dot; empty allows every file.
    QStringList allowedFileTypes;
    // What the filter calls those files; "Documents" when empty.
    QString fileTypesName;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    QUrl directoryURL;
    // Whether an entry may be chosen; none allows all.
    std::function<bool(const QUrl&)> shouldEnableURL;
};

// What a save panel offers.
struct SavePanelOptions {
    QString title;
    QString message;
    QString prompt;
    // Extensions without the dot; a chosen name without one of them gets the first.
    QStringList allowedFileTypes;
    // What the filter calls those files; "Documents" when empty.
    QString fileTypesName;
    QString nameFieldStringValue;
    QUrl directoryURL;
    bool extensionHidden = false;
    bool canCreateDirectories = true;
};

// The open and save panels as choosers: they answer the chosen URLs, or nothing when the user
// cancelled. QtFileChooser shows file dialogs; ScriptedFileChooser answers from a script and
// records what it was asked.
class FileChooser {
public:
    using OpenCompletion = std::function<void(const QList<QUrl>& urls)>;
    using SaveCompletion = std::function<void(const std::optional<QUrl>& url)>;

    virtual ~FileChooser() = default;

    virtual QList<QUrl> runOpenPanel(const OpenPanelOptions& options) = 0;
    virtual std::optional<QUrl> runSavePanel(const SavePanelOptions& options) = 0;
    // As sheets on a window; the completion runs once. The base runs the panel modally.
    virtual void beginOpenSheet(
        const OpenPanelOptions& options, QWidget* window, OpenCompletion completion);
    virtual void beginSaveSheet(
        const SavePanelOptions& options, QWidget* window, SaveCompletion completion);

    // The URL with the first allowed extension added when it has none of them.
    static QUrl withAllowedExtension(const QUrl& url, const QStringList& allowedFileTypes);
    // Whether a URL may be chosen under the options (types, files or folders, the filter).
    static bool isChoosable(const QUrl& url, const OpenPanelOptions& options);
};
