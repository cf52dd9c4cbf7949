/*
 * Plays back queued answers in place of real panels, oldest first, one answer per request. A
 * request is recorded before its answer is looked up, so even one that ends as a cancel is
 * counted.
 */
#include "platform/appkit/ScriptedFileChooser.h"

QList<QUrl> ScriptedFileChooser::runOpenPanel(const OpenPanelOptions& options)
{
    m_openRequests.push_back(options);
    if (m_openAnswers.empty())
        return {};
    QList<QUrl> answer = std::move(m_openAnswers.front());
    m_openAnswers.pop_front();
    QList<QUrl> chosen;
    for (const QUrl& url : answer)
        if (isChoosable(url, options))
            chosen.append(url);
    // Filtering comes first, so the one URL kept is the first choosable one.
    if (!options.allowsMultipleSelection && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    return chosen;
}

std::optional<QUrl> ScriptedFileChooser::runSavePanel(const SavePanelOptions& options)
{
    m_saveRequests.push_back(options);
    if (m_saveAnswers.empty())
        return std::nullopt;
    std::optional<QUrl> answer = std::move(m_saveAnswers.front());
    m_saveAnswers.pop_front();
    if (answer)
        return withAllowedExtension(*answer, options.allowedFileTypes);
    return std::nullopt;
}
