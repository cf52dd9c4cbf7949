/*
 * Listens to a text storage and brings the shape's frames up to date after each change. The
 * storage calls textDidChange, which either invalidates the whole chain at once or schedules
 * fitBounds through the delayed calls. Both the observer and the scheduled call capture this
 * object, so the destructor has to withdraw both.
 */
#include "app/view/TextStorageChangesTracker.h"

#include "engine/geometry/CSurfaceManager.h"
#include "engine/text/CQLText.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/text/TextStorage.h"

#include <QString>

TextStorageChangesTracker::TextStorageChangesTracker(CQLText* shape, TextStorage* storage)
    : m_shape(shape)
    , m_storage(storage)
{
}

TextStorageChangesTracker::~TextStorageChangesTracker()
{
    stopTracking();
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this);
}

void TextStorageChangesTracker::startTrcking()
{
    // A nonzero m_observer means already registered, so a second start adds no duplicate.
    if (m_observer || !m_storage)
        return;
    m_observer = m_storage->AddObserver([this](TextStorage&) { textDidChange(); });
}

void TextStorageChangesTracker::stopTracking()
{
    if (m_observer && m_storage)
        m_storage->RemoveObserver(m_observer);
    // Zeroing the handle makes a repeated stop harmless, including the one from the destructor,
    // and lets tracking start again.
    m_observer = 0;
}

void TextStorageChangesTracker::textDidChange()
{
    if (!m_shape)
        return;
    if (m_shape->fFrameMode == 1) {
        m_shape->InvalidateChain(true);
        return;
    }
    m_shape->Invalidate();
    const QString selector = QStringLiteral("fitBounds");
    DelayedCalls& calls = AppKitServices::delayedCalls();
    // Dropping the pending request first folds a burst of changes into one refit: three changes in
    // the same turn leave a single fitBounds call.
    calls.cancelPreviousPerformRequests(this, selector, nullptr);
    calls.perform(static_cast<const void*>(this), selector, nullptr, 0, [this] { fitBounds(); });
}

void TextStorageChangesTracker::fitBounds()
{
    if (!m_shape)
        return;
    CSurfaceManager* surface = m_shape->GetSurfaceManager();
    m_shape->AdjustFrameToText(surface ? surface->GetDrawingScale() : 1.0f);
    m_shape->Invalidate();
}
