/*
 * Reads web addresses from the main bundle's info dictionary and opens a given address through
 * UrlOpener, or falls back to a section of the manual. The fallback goes through one opener shared
 * by the whole program, which setManualOpener() has to supply first; with none set, the request
 * does nothing.
 */
#include "ui/controls/QLURLStringConstants.h"

#include "platform/foundation/Bundle.h"
#include "ui/controls/UrlOpener.h"

#include <QUrl>

namespace {

QString Address(const char* key)
{
    return Bundle::mainBundle()
        .objectForInfoDictionaryKey(QString::fromLatin1(key))
        .toString()
        .trimmed();
}

QLURLStringConstants::ManualOpener& Manual()
{
    // Returned by reference so that setManualOpener() can assign to it.
    static QLURLStringConstants::ManualOpener opener;
    return opener;
}

} // namespace

QString QLURLStringConstants::harbrookLicenseAgreementURLString()
{
    return Address("QLLicenseAgreementURL");
}

QString QLURLStringConstants::harbrookWhatsNewURLString()
{
    return Address("QLWhatsNewURL");
}

QString QLURLStringConstants::harbrookVideoTutorialsURLString()
{
    return Address("QLVideoTutorialsURL");
}

QString QLURLStringConstants::harbrookPDFTutorialsURLString()
{
    return Address("QLTutorialsURL");
}

QString QLURLStringConstants::harbrookHelpAndSupportURLString()
{
    return Address("QLSupportURL");
}

QString QLURLStringConstants::harbrookSupportWebPageURLString()
{
    return harbrookHelpAndSupportURLString();
}

void QLURLStringConstants::openAddressOrManual(
    const QString& address, const QString& manualSection)
{
    const QUrl url(address, QUrl::StrictMode);
    // An address without a scheme, such as manual/intro, parses as a valid relative URL, hence the
    // separate scheme test.
    if (!address.isEmpty() && url.isValid() && !url.scheme().isEmpty()) {
        UrlOpener::open(url);
        return;
    }
    if (Manual())
        Manual()(manualSection);
}

void QLURLStringConstants::setManualOpener(ManualOpener opener)
{
    Manual() = std::move(opener);
}
