#pragma once

// Names a document frame posts and observes besides the document's own.
inline constexpr const char kDocumentZoomDidChange[] = "DocumentZoomDidChange";
inline constexpr const char kFrameShowRulersDidChange[] = "FrameShowRulersDidChange";
inline constexpr const char kFrameUseCrossCursorDidChange[] = "FrameUseCrossCursorDidChange";
inline constexpr const char kRulerOriginDidChange[] = "RulerOriginDidChange";
inline constexpr const char kDBDocumentDashStyleDidChange[] = "DBDocumentDashStyleDidChange";
