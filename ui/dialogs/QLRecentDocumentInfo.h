#pragma once

#include <QImage>
#include <QUrl>

// One recent document of the welcome window: its file and its preview, none until made.
struct QLRecentDocumentInfo {
    QUrl url;
    QImage thumbnail;
};
