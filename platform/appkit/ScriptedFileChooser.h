#pragma once

#include "platform/appkit/FileChooser.h"

#include <deque>
#include <vector>

// Answers the panels from queued answers (an empty answer is a cancel; no answer queued is a
// cancel too) and records the options of every request. An open answer keeps only the URLs
// the options allow, as the panel would have let the user choose; a save answer gets the
// allowed extension.
class ScriptedFileChooser final : public FileChooser {
public:
    void answerOpen(QList<QUrl> urls) { m_openAnswers.push_back(std::move(urls)); }
    void answerSave(std::optional<QUrl> url) { m_saveAnswers.push_back(std::move(url)); }

    QList<QUrl> runOpenPanel(const OpenPanelOptions& options) override;
    std::optional<QUrl> runSavePanel(const SavePanelOptions& options) override;

    const std::vector<OpenPanelOptions>& openRequests() const { return m_openRequests; }
    const std::vector<SavePanelOptions>& saveRequests() const { return m_saveRequests; }

private:
    std::deque<QList<QUrl>> m_openAnswers;
    std::deque<std::optional<QUrl>> m_saveAnswers;
    std::vector<OpenPanelOptions> m_openRequests;
    std::vector<SavePanelOptions> m_saveRequests;
};
