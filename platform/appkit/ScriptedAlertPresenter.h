#pragma once

#include "platform/appkit/AlertPresenter.h"

#include <deque>
#include <vector>

// Records every alert and answers it as the test queued: by button title or response, with
// the suppression check box on or off; an alert without a queued answer takes its first
// button with the box off. Sheets end at once unless the presenter holds them.
class ScriptedAlertPresenter final : public AlertPresenter {
public:
    struct Record {
        Alert alert;
        QPointer<QWidget> window;
        bool sheet = false;
        AlertResult result;
    };

    void answer(const QString& buttonTitle, bool suppressed = false);
    void answerResponse(int response, bool suppressed = false);

    AlertResult runModal(const Alert& alert) override;
    using AlertPresenter::runModal;
    void beginSheet(const Alert& alert, QWidget* window, Completion completion) override;

    // Held sheets stay open until completeHeldSheets().
    void setHoldsSheets(bool holds) { m_holdsSheets = holds; }
    void completeHeldSheets();
    int heldSheetCount() const { return int(m_held.size()); }

    const std::vector<Record>& alerts() const { return m_records; }
    int count() const { return int(m_records.size()); }
    const Record& last() const { return m_records.back(); }
    int unansweredCount() const { return int(m_answers.size()); }
    void clear();

private:
    struct Answer {
        QString title;
        int response = 0;
        bool suppressed = false;
    };
    struct Held {
        size_t record;
        Completion completion;
    };

    AlertResult resultFor(const Alert& alert);

    std::deque<Answer> m_answers;
    std::vector<Record> m_records;
    std::vector<Held> m_held;
    bool m_holdsSheets = false;
};
