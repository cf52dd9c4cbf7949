#include "ui/controls/UrlOpener.h"

#include <QDesktopServices>

namespace UrlOpener {

namespace {
Handler& Installed()
{
    static Handler handler;
    return handler;
}
} // namespace

void open(const QUrl& url)
{
    if (Installed())
        Installed()(url);
    else
        QDesktopServices::openUrl(url);
}

void setHandler(Handler handler)
{
    Installed() = std::move(handler);
}

} // namespace UrlOpener
