#pragma once

#include <QUrl>

#include <functional>

// Hands files and web addresses to the desktop's default programs; a test puts a recorder in
// place.
namespace UrlOpener {

// Told when no program took the address; it may come later, once the desktop's launcher has
// ended.
using Failure = std::function<void()>;
// True when a program took the address.
using Handler = std::function<bool(const QUrl& url)>;

void open(const QUrl& url, Failure failed = {});
// None restores the desktop's.
void setHandler(Handler handler);

} // namespace UrlOpener
