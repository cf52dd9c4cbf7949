#pragma once

#include "platform/appkit/ModalRunner.h"

#include <QPointer>

#include <deque>
#include <vector>

// Answers modal runs and sheets without showing anything. A handler, when set, sees each
// window first (to fill in its fields or press its buttons, which may call stopModal() or
// endSheet()); otherwise the queued responses answer in order, then Cancel. Every run is
// recorded.
class ScriptedModalRunner final : public ModalRunner {
public:
    using Handler = std::function<void(QWidget* window, ScriptedModalRunner& runner)>;

    struct Record {
        QPointer<QWidget> window;
        QPointer<QWidget> parent;
        bool sheet = false;
        int response = ModalResponse::Cancel;
    };

    void queueResponse(int response) { m_responses.push_back(response); }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Held sheets stay attached until endSheet() or completeHeldSheets().
    void setHoldsSheets(bool holds) { m_holdsSheets = holds; }
    void completeHeldSheets();

    int runModal(QWidget* window) override;
    void stopModal(int response) override;
    bool isRunningModal() const override { return !m_stops.empty(); }
    void beginSheet(QWidget* sheet, QWidget* parent, Completion completion) override;
    void endSheet(QWidget* sheet, int response) override;
    QWidget* attachedSheet(const QWidget* parent) const override;

    const std::vector<Record>& runs() const { return m_records; }

private:
    struct Stop {
        bool stopped = false;
        int response = ModalResponse::Cancel;
    };
    struct Sheet {
        QPointer<QWidget> sheet;
        QPointer<QWidget> parent;
        Completion completion;
        size_t record;
    };

    int nextResponse();

    Handler m_handler;
    std::deque<int> m_responses;
    std::vector<Stop*> m_stops;
    std::vector<Sheet> m_sheets;
    std::vector<Record> m_records;
    bool m_holdsSheets = false;
};
