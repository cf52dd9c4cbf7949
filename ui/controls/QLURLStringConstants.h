#pragma once

#include <QString>

// The maker's web pages; the addresses are settings of the build.
class QLURLStringConstants {
public:
    static QString harbrookLicenseAgreementURLString();
    static QString harbrookWhatsNewURLString();
    static QString harbrookVideoTutorialsURLString();
    static QString harbrookPDFTutorialsURLString();
    static QString harbrookHelpAndSupportURLString();
    static QString harbrookSupportWebPageURLString();

    QLURLStringConstants() = delete;
};
