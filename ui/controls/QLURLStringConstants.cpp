#include "ui/controls/QLURLStringConstants.h"

#ifndef QUILLON_LICENSE_URL
#define QUILLON_LICENSE_URL "https://www.harbrook.example/quillon/license"
#endif
#ifndef QUILLON_WHATS_NEW_URL
#define QUILLON_WHATS_NEW_URL "https://www.harbrook.example/quillon/whats-new"
#endif
#ifndef QUILLON_VIDEO_TUTORIALS_URL
#define QUILLON_VIDEO_TUTORIALS_URL "https://www.harbrook.example/quillon/videos"
#endif
#ifndef QUILLON_PDF_TUTORIALS_URL
#define QUILLON_PDF_TUTORIALS_URL "https://www.harbrook.example/quillon/tutorials"
#endif
#ifndef QUILLON_SUPPORT_URL
#define QUILLON_SUPPORT_URL "https://www.harbrook.example/quillon/support"
#endif

QString QLURLStringConstants::harbrookLicenseAgreementURLString()
{
    return QStringLiteral(QUILLON_LICENSE_URL);
}

QString QLURLStringConstants::harbrookWhatsNewURLString()
{
    return QStringLiteral(QUILLON_WHATS_NEW_URL);
}

QString QLURLStringConstants::harbrookVideoTutorialsURLString()
{
    return QStringLiteral(QUILLON_VIDEO_TUTORIALS_URL);
}

QString QLURLStringConstants::harbrookPDFTutorialsURLString()
{
    return QStringLiteral(QUILLON_PDF_TUTORIALS_URL);
}

QString QLURLStringConstants::harbrookHelpAndSupportURLString()
{
    return QStringLiteral(QUILLON_SUPPORT_URL);
}

QString QLURLStringConstants::harbrookSupportWebPageURLString()
{
    return harbrookHelpAndSupportURLString();
}
