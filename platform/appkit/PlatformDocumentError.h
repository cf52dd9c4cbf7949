#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QVariantMap>

// An error as documents pass it on: a domain, a code and user information with the texts shown
// to the user. A default-made error is none.
class PlatformDocumentError {
public:
    static constexpr QLatin1StringView cocoaDomain {"NSCocoaErrorDomain"};
    static constexpr QLatin1StringView osStatusDomain {"NSOSStatusErrorDomain"};

    static constexpr QLatin1StringView localizedDescriptionKey {"NSLocalizedDescription"};
    static constexpr QLatin1StringView localizedFailureReasonKey {"NSLocalizedFailureReason"};
    static constexpr QLatin1StringView localizedRecoverySuggestionKey {
        "NSLocalizedRecoverySuggestion"};
    static constexpr QLatin1StringView filePathKey {"NSFilePath"};

    // Codes in cocoaDomain.
    enum : int {
        fileReadUnknownError = 256,
        fileReadNoPermissionError = 257,
        fileReadCorruptFileError = 259,
        fileReadNoSuchFileError = 260,
        fileWriteUnknownError = 512,
        fileWriteNoPermissionError = 513,
        fileWriteUnsupportedSchemeError = 518,
        fileWriteOutOfSpaceError = 640,
        fileWriteVolumeReadOnlyError = 642,
        userCancelledError = 3072,
    };

    PlatformDocumentError() = default;
    PlatformDocumentError(QString domain, int code, QVariantMap userInfo = {});

    bool isNull() const { return domain_.isEmpty(); }
    QString domain() const { return domain_; }
    int code() const { return code_; }
    QVariantMap userInfo() const { return userInfo_; }

    // The description; without one, a general sentence followed by the failure reason.
    QString localizedDescription() const;
    QString localizedFailureReason() const;
    QString localizedRecoverySuggestion() const;
    bool hasDescription() const;
    bool isUserCancelled() const;

    PlatformDocumentError withUserInfoValue(const QString& key, const QVariant& value) const;

    friend bool operator==(const PlatformDocumentError&, const PlatformDocumentError&) = default;

private:
    QString domain_;
    int code_ = 0;
    QVariantMap userInfo_;
};
