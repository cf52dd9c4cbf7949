#pragma once

#include <QUrl>

#include <functional>

// Hands files and web addresses to the desktop's default programs; a test puts a recorder in
// place.
namespace UrlOpener {

using Handler = std::function<void(const QUrl& url)>;

void open(const QUrl& url);
// None restores the desktop's.
void setHandler(Handler handler);

} // namespace UrlOpener
