/*
 * Runs widgets as application-modal windows in nested event loops, or as window-modal sheets that
 * answer through a completion. The innermost run is the last entry of m_runs, and stopModal ends
 * that one. The event filter can end a run or sheet with Abort when its window is hidden
 * unanswered.
 */
#pragma once

#include "platform/appkit/ModalRunner.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <vector>

class QEventLoop;

class QtModalRunner final : public QObject, public ModalRunner {
    Q_OBJECT

public:
    explicit QtModalRunner(QObject* parent = nullptr);
    ~QtModalRunner() override;

    int runModal(QWidget* window) override;
    void stopModal(int response) override;
    bool isRunningModal() const override { return !m_runs.empty(); }
    void beginSheet(QWidget* sheet, QWidget* parent, Completion completion) override;
    void endSheet(QWidget* sheet, int response) override;
    QWidget* attachedSheet(const QWidget* parent) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Run {
        QPointer<QWidget> window;
        QEventLoop* loop = nullptr;
        int response = ModalResponse::Abort;
        bool stopped = false;
    };
    struct Sheet {
        // Still identifies the sheet once it is destroyed and the QPointer reads null.
        QWidget* raw = nullptr;
        QPointer<QWidget> sheet;
        QPointer<QWidget> parent;
        Completion completion;
    };

    // Frees an ended completion once control is back in the event loop.
    void releaseLater(Completion completion);

    std::vector<Run*> m_runs;
    std::vector<Sheet> m_sheets;
};
