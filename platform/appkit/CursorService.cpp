/*
 * Decides which cursor applies and hands each outcome to a subclass through two hooks. View
 * cursors go straight to applyViewCursor(), while the base, the stack and the hide count meet in
 * update(), which calls applyCurrent(). One subclass drives Qt, the other writes a log.
 */
#include "platform/appkit/CursorService.h"

#include <QGuiApplication>
#include <QWidget>

CursorService::~CursorService()
{
    // The handlers capture this, so they must not outlive the service when a view does.
    for (const QMetaObject::Connection& connection : std::as_const(m_viewGone))
        QObject::disconnect(connection);
}

void CursorService::setViewCursor(QWidget* view, const Cursor& cursor)
{
    if (!view)
        return;
    if (cursor.isNull()) {
        m_viewCursors.remove(view);
        QObject::disconnect(m_viewGone.take(view));
    } else {
        m_viewCursors.insert(view, cursor);
        // One handler per view is enough. A second would overwrite the stored connection, and the
        // first could then no longer be disconnected.
        if (!m_viewGone.contains(view)) {
            // Serves only as a hash key and is not dereferenced once the view is going away.
            const QWidget* key = view;
            m_viewGone.insert(view, QObject::connect(view, &QObject::destroyed, [this, key] {
                m_viewCursors.remove(key);
                m_viewGone.remove(key);
            }));
        }
    }
    applyViewCursor(view, cursor);
}

Cursor CursorService::viewCursor(const QWidget* view) const
{
    return m_viewCursors.value(view);
}

void CursorService::push(const Cursor& cursor)
{
    m_stack.push_back(cursor);
    update();
}

void CursorService::pop()
{
    if (m_stack.empty())
        return;
    m_stack.pop_back();
    update();
}

void CursorService::set(const Cursor& cursor)
{
    // With base A and B pushed, set(C) replaces B, and a pop() then brings back A.
    if (m_stack.empty())
        m_base = cursor;
    else
        m_stack.back() = cursor;
    update();
}

Cursor CursorService::current() const
{
    return m_stack.empty() ? m_base : m_stack.back();
}

void CursorService::hide()
{
    // Only the outermost pair updates: of hide, hide, unhide, unhide, the first and the last do.
    if (m_hidden++ == 0)
        update();
}

void CursorService::unhide()
{
    if (m_hidden == 0)
        return;
    if (--m_hidden == 0)
        update();
}

void CursorService::update()
{
    applyCurrent(current(), m_hidden > 0);
}

QtCursorService::~QtCursorService()
{
    // Restored here because the base destructor can no longer reach this class's hooks.
    if (m_overriding)
        QGuiApplication::restoreOverrideCursor();
}

void QtCursorService::applyViewCursor(QWidget* view, const Cursor& cursor)
{
    if (cursor.isNull())
        view->unsetCursor();
    else
        view->setCursor(cursor.qcursor());
}

void QtCursorService::applyCurrent(const Cursor& cursor, bool hidden)
{
    if (!hidden && cursor.isNull()) {
        if (m_overriding)
            QGuiApplication::restoreOverrideCursor();
        m_overriding = false;
        return;
    }
    // Hiding wins even over a null cursor.
    const QCursor shown = hidden ? QCursor(Qt::BlankCursor) : cursor.qcursor();
    // Qt stacks override cursors. Changing the one entry in place means that a single restore is
    // enough.
    if (m_overriding) {
        QGuiApplication::changeOverrideCursor(shown);
    } else {
        QGuiApplication::setOverrideCursor(shown);
        m_overriding = true;
    }
}

void RecordingCursorService::applyViewCursor(QWidget* view, const Cursor& cursor)
{
    m_log.append(
        QStringLiteral("view %1 %2")
            .arg(view->objectName(), cursor.isNull() ? QStringLiteral("none") : cursor.name()));
}

void RecordingCursorService::applyCurrent(const Cursor& cursor, bool hidden)
{
    if (hidden) {
        // A push or set while hidden comes here again, so only the change to hidden is counted and
        // logged.
        if (!m_wasHidden) {
            ++m_hides;
            m_log.append(QStringLiteral("hidden"));
        }
        m_wasHidden = true;
        return;
    }
    m_wasHidden = false;
    m_log.append(cursor.isNull() ? QStringLiteral("restored")
                                 : QStringLiteral("current %1").arg(cursor.name()));
}
