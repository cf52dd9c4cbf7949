#include "platform/appkit/QtModalRunner.h"

#include <QEvent>
#include <QEventLoop>
#include <QVariant>

#include <algorithm>

namespace {

// Keeps a finished completion, and whatever it holds (often the dialog whose window has just
// been hidden), until control is back in the event loop: a window may end its run from inside
// its own hide, close or button handlers, which must not see it freed.
class CompletionKeeper final : public QObject {
public:
    CompletionKeeper(ModalRunner::Completion completion, QObject* parent)
        : QObject(parent)
        , m_completion(std::move(completion))
    {
    }

private:
    ModalRunner::Completion m_completion;
};

} // namespace

QtModalRunner::QtModalRunner(QObject* parent)
    : QObject(parent)
{
}

QtModalRunner::~QtModalRunner()
{
    for (Run* run : m_runs)
        if (run->loop)
            run->loop->exit();
    // A sheet still up goes with its completion, which may free its window: that window's
    // going must not end the sheet in a list already being torn down.
    std::vector<Sheet> sheets;
    sheets.swap(m_sheets);
    for (const Sheet& sheet : sheets) {
        if (QWidget* alive = sheet.sheet.data()) {
            alive->removeEventFilter(this);
            disconnect(alive, &QObject::destroyed, this, nullptr);
        }
    }
}

int QtModalRunner::runModal(QWidget* window)
{
    if (!window)
        return ModalResponse::Abort;
    Run run;
    run.window = window;
    QEventLoop loop;
    run.loop = &loop;
    m_runs.push_back(&run);
    window->installEventFilter(this);
    const QMetaObject::Connection gone = connect(window, &QObject::destroyed, this, [&run] {
        if (!run.stopped) {
            run.stopped = true;
            run.loop->exit();
        }
    });
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (!run.stopped && run.window && run.window->isVisible())
        loop.exec();
    m_runs.erase(std::find(m_runs.begin(), m_runs.end(), &run));
    disconnect(gone);
    if (QWidget* w = run.window.data()) {
        w->removeEventFilter(this);
        w->hide();
        w->setWindowModality(Qt::NonModal);
    }
    return run.response;
}

void QtModalRunner::stopModal(int response)
{
    if (m_runs.empty())
        return;
    Run* run = m_runs.back();
    run->response = response;
    run->stopped = true;
    if (run->loop)
        run->loop->exit();
}

void QtModalRunner::releaseLater(Completion completion)
{
    if (completion)
        (new CompletionKeeper(std::move(completion), this))->deleteLater();
}

void QtModalRunner::beginSheet(QWidget* sheet, QWidget* parent, Completion completion)
{
    if (!sheet)
        return;
    if (!parent) {
        const int response = runModal(sheet);
        if (completion)
            completion(response);
        releaseLater(std::move(completion));
        return;
    }
    m_sheets.push_back({sheet, sheet, parent, std::move(completion)});
    sheet->installEventFilter(this);
    connect(
        sheet, &QObject::destroyed, this, [this, sheet] { endSheet(sheet, ModalResponse::Abort); });
    if (sheet->parentWidget() != parent)
        sheet->setParent(parent, sheet->windowFlags() | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

void QtModalRunner::endSheet(QWidget* sheet, int response)
{
    auto found = std::find_if(
        m_sheets.begin(), m_sheets.end(), [sheet](const Sheet& s) { return s.raw == sheet; });
    if (found == m_sheets.end())
        return;
    Completion completion = std::move(found->completion);
    QWidget* alive = found->sheet.data();
    m_sheets.erase(found);
    if (alive) {
        alive->removeEventFilter(this);
        disconnect(alive, &QObject::destroyed, this, nullptr);
        alive->hide();
    }
    if (completion)
        completion(response);
    releaseLater(std::move(completion));
}

QWidget* QtModalRunner::attachedSheet(const QWidget* parent) const
{
    for (const Sheet& sheet : m_sheets)
        if (sheet.parent.data() == parent && sheet.sheet)
            return sheet.sheet.data();
    return nullptr;
}

bool QtModalRunner::eventFilter(QObject* watched, QEvent* event)
{
    // A window hidden by the system (its parent minimised) is still running.
    if (event->type() != QEvent::Hide || event->spontaneous())
        return false;
    if (watched->property(kModalOrderedOutProperty).toBool())
        return false;
    // A window that goes away without an answer ends its run or sheet with Abort.
    for (Run* run : m_runs) {
        if (run->window.data() == watched && !run->stopped) {
            run->response = ModalResponse::Abort;
            run->stopped = true;
            run->loop->exit();
        }
    }
    for (const Sheet& sheet : m_sheets) {
        if (sheet.raw == watched) {
            endSheet(static_cast<QWidget*>(watched), ModalResponse::Abort);
            break;
        }
    }
    return false;
}
