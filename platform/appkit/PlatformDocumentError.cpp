/*
 * Reads an error's texts from its user information, where a missing one comes back empty, and
 * makes up a description when none is given.
 */
#include "platform/appkit/PlatformDocumentError.h"

#include <QCoreApplication>

PlatformDocumentError::PlatformDocumentError(QString domain, int code, QVariantMap userInfo)
    : domain_(std::move(domain))
    , code_(code)
    , userInfo_(std::move(userInfo))
{
}

QString PlatformDocumentError::localizedDescription() const
{
    if (hasDescription())
        return userInfo_.value(localizedDescriptionKey).toString();
    const QString general = QCoreApplication::translate(
        "PlatformDocumentError", "The operation couldn't be completed.");
    // With the reason "Disk full." the text is "The operation couldn't be completed. Disk full.";
    // without one the general sentence stands alone.
    const QString reason = localizedFailureReason();
    return reason.isEmpty() ? general : general + QLatin1Char(' ') + reason;
}

QString PlatformDocumentError::localizedFailureReason() const
{
    return userInfo_.value(localizedFailureReasonKey).toString();
}

QString PlatformDocumentError::localizedRecoverySuggestion() const
{
    return userInfo_.value(localizedRecoverySuggestionKey).toString();
}

bool PlatformDocumentError::hasDescription() const
{
    // An entry that is present but empty counts as no description.
    return !userInfo_.value(localizedDescriptionKey).toString().isEmpty();
}

bool PlatformDocumentError::isUserCancelled() const
{
    return domain_ == cocoaDomain && code_ == userCancelledError;
}

// Changes a copy only; a value already stored under the key is replaced.
PlatformDocumentError PlatformDocumentError::withUserInfoValue(
    const QString& key, const QVariant& value) const
{
    PlatformDocumentError copy = *this;
    copy.userInfo_.insert(key, value);
    return copy;
}
