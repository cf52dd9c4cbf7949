/*
 * Shows each window to the handler, if set, and takes the result from what the handler did, or
 * else from the response queue. Modal runs nest as a stack of Stop objects living in the
 * runModal() frames, while sheets wait in a list until endSheet() removes them. Both write their
 * response back into the shared record list.
 */
#include "platform/appkit/ScriptedModalRunner.h"

#include <algorithm>

int ScriptedModalRunner::nextResponse()
{
    if (m_responses.empty())
        return ModalResponse::Cancel;
    const int response = m_responses.front();
    m_responses.pop_front();
    return response;
}

int ScriptedModalRunner::runModal(QWidget* window)
{
    // Kept as an index, since a handler that opens another window grows the list and would
    // invalidate a reference.
    const size_t record = m_records.size();
    m_records.push_back({window, nullptr, false, ModalResponse::Cancel});
    Stop stop;
    m_stops.push_back(&stop);
    if (m_handler)
        m_handler(window, *this);
    m_stops.erase(std::find(m_stops.begin(), m_stops.end(), &stop));
    const int response = stop.stopped ? stop.response : nextResponse();
    m_records[record].response = response;
    return response;
}

void ScriptedModalRunner::stopModal(int response)
{
    if (m_stops.empty())
        return;
    m_stops.back()->stopped = true;
    m_stops.back()->response = response;
}

void ScriptedModalRunner::beginSheet(QWidget* sheet, QWidget* parent, Completion completion)
{
    const size_t record = m_records.size();
    m_records.push_back({sheet, parent, true, ModalResponse::Cancel});
    m_sheets.push_back({sheet, parent, std::move(completion), record});
    if (m_handler)
        m_handler(sheet, *this);
    if (m_holdsSheets)
        return;
    // The handler may have ended the sheet already, and then no queued response is used up.
    if (attachedSheet(parent) == sheet)
        endSheet(sheet, nextResponse());
}

void ScriptedModalRunner::endSheet(QWidget* sheet, int response)
{
    auto found = std::find_if(m_sheets.begin(), m_sheets.end(),
        [sheet](const Sheet& s) { return s.sheet.data() == sheet; });
    if (found == m_sheets.end())
        return;
    // The entry is erased before the completion runs, so the completion can begin another sheet on
    // the same parent.
    Completion completion = std::move(found->completion);
    m_records[found->record].response = response;
    m_sheets.erase(found);
    if (completion)
        completion(response);
}

void ScriptedModalRunner::completeHeldSheets()
{
    while (!m_sheets.empty())
        endSheet(m_sheets.front().sheet.data(), nextResponse());
}

QWidget* ScriptedModalRunner::attachedSheet(const QWidget* parent) const
{
    for (const Sheet& sheet : m_sheets)
        if (sheet.parent.data() == parent)
            return sheet.sheet.data();
    return nullptr;
}
