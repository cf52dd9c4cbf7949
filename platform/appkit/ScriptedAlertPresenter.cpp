/*
 * Hands out queued answers in the order they were added and logs the alerts they went to. The
 * answer is taken when the alert starts, so a held sheet's result is settled before its completion
 * runs. Held sheets name their record by index, which stays good when the vector grows.
 */
#include "platform/appkit/ScriptedAlertPresenter.h"

void ScriptedAlertPresenter::answer(const QString& buttonTitle, bool suppressed)
{
    m_answers.push_back({buttonTitle, 0, suppressed});
}

void ScriptedAlertPresenter::answerResponse(int response, bool suppressed)
{
    m_answers.push_back({QString(), response, suppressed});
}

AlertResult ScriptedAlertPresenter::resultFor(const Alert& alert)
{
    AlertResult result;
    if (m_answers.empty())
        return result;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    result.suppressed = answer.suppressed && alert.showsSuppressionButton;
    if (answer.title.isEmpty()) {
        result.response = answer.response;
        return result;
    }
    // With the buttons "Save" and "Cancel", the answer "Cancel" has index 1 and gives FirstButton
    // + 1.
    const int index = int(alert.buttonTitles().indexOf(answer.title));
    // A title the alert does not show answers -1, which no real alert gives.
    result.response = index >= 0 ? AlertResponse::FirstButton + index : -1;
    return result;
}

AlertResult ScriptedAlertPresenter::runModal(const Alert& alert)
{
    Record record {alert, nullptr, false, resultFor(alert)};
    m_records.push_back(record);
    return record.result;
}

void ScriptedAlertPresenter::beginSheet(const Alert& alert, QWidget* window, Completion completion)
{
    m_records.push_back(Record {alert, window, window != nullptr, resultFor(alert)});
    if (m_holdsSheets) {
        m_held.push_back({m_records.size() - 1, std::move(completion)});
        return;
    }
    if (completion)
        completion(m_records.back().result);
}

void ScriptedAlertPresenter::completeHeldSheets()
{
    std::vector<Held> held;
    // A completion may start another held sheet; the swap puts it in a fresh list instead of the
    // one being walked.
    held.swap(m_held);
    for (Held& sheet : held)
        if (sheet.completion)
            sheet.completion(m_records[sheet.record].result);
}

void ScriptedAlertPresenter::clear()
{
    m_answers.clear();
    m_records.clear();
    m_held.clear();
}
