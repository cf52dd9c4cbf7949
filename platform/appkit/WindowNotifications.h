#pragma once

#include <QString>

// Names of the notifications the window tracker posts on the default platform notification
// centre. Window notifications carry the window (its QWidget) as object; application ones
// carry no object.
namespace WindowNotification {
inline const QString DidBecomeKey = QStringLiteral("WindowDidBecomeKeyNotification");
inline const QString DidResignKey = QStringLiteral("WindowDidResignKeyNotification");
inline const QString DidBecomeMain = QStringLiteral("WindowDidBecomeMainNotification");
inline const QString DidResignMain = QStringLiteral("WindowDidResignMainNotification");
inline const QString WillClose = QStringLiteral("WindowWillCloseNotification");
inline const QString DidMove = QStringLiteral("WindowDidMoveNotification");
inline const QString DidResize = QStringLiteral("WindowDidResizeNotification");
inline const QString DidMiniaturize = QStringLiteral("WindowDidMiniaturizeNotification");
inline const QString DidDeminiaturize = QStringLiteral("WindowDidDeminiaturizeNotification");
} // namespace WindowNotification

namespace ApplicationNotification {
inline const QString DidBecomeActive = QStringLiteral("ApplicationDidBecomeActiveNotification");
inline const QString DidResignActive = QStringLiteral("ApplicationDidResignActiveNotification");
inline const QString WillTerminate = QStringLiteral("ApplicationWillTerminateNotification");
} // namespace ApplicationNotification
