#pragma once

#include "platform/appkit/Cursor.h"

#include <QHash>
#include <QMetaObject>
#include <QStringList>

#include <vector>

class QWidget;

// The cursors of the window side. Each view can have a view cursor (shown while the mouse is
// over it; a tool sets its view's cursor only when it differs). Above the views sits the
// current cursor: the top of a stack that push and pop change (pop never goes below the
// bottom), or the one set() put there; none gives the views their own cursors back. Hiding is
// counted: the cursor shows again after as many unhides as hides, and an unhide too many does
// nothing.
class CursorService {
public:
    virtual ~CursorService();

    void setViewCursor(QWidget* view, const Cursor& cursor);
    Cursor viewCursor(const QWidget* view) const;

    void push(const Cursor& cursor);
    void pop();
    // Replaces the current cursor (the top of the stack when something was pushed).
    void set(const Cursor& cursor);
    Cursor current() const;
    int stackDepth() const { return int(m_stack.size()); }

    void hide();
    void unhide();
    bool isHidden() const { return m_hidden > 0; }

protected:
    // Shows a view's cursor (none: the view's default).
    virtual void applyViewCursor(QWidget* view, const Cursor& cursor) = 0;
    // Shows what lies above the views: the cursor, nothing when hidden, or (a null cursor,
    // not hidden) the views' own cursors.
    virtual void applyCurrent(const Cursor& cursor, bool hidden) = 0;

private:
    void update();

    std::vector<Cursor> m_stack;
    Cursor m_base;
    int m_hidden = 0;
    QHash<const QWidget*, Cursor> m_viewCursors;
    QHash<const QWidget*, QMetaObject::Connection> m_viewGone;
};

// Cursors on Qt: view cursors are widget cursors, the current cursor is one application
// override cursor (a blank one while hidden).
class QtCursorService final : public CursorService {
public:
    ~QtCursorService() override;

protected:
    void applyViewCursor(QWidget* view, const Cursor& cursor) override;
    void applyCurrent(const Cursor& cursor, bool hidden) override;

private:
    bool m_overriding = false;
};

// Records what would show, for tests: "view <objectName> <cursor>", "current <cursor>",
// "hidden" and "restored" (the views' own cursors show again).
class RecordingCursorService final : public CursorService {
public:
    const QStringList& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    int hideCount() const { return m_hides; }

protected:
    void applyViewCursor(QWidget* view, const Cursor& cursor) override;
    void applyCurrent(const Cursor& cursor, bool hidden) override;

private:
    QStringList m_log;
    int m_hides = 0;
    bool m_wasHidden = false;
};
