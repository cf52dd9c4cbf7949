#pragma once

#include <QString>

#include <functional>

// The maker's web pages: the addresses come from the bundle's information, and are empty
// where none is set.
class QLURLStringConstants {
public:
    static QString harbrookLicenseAgreementURLString();
    static QString harbrookWhatsNewURLString();
    static QString harbrookVideoTutorialsURLString();
    static QString harbrookPDFTutorialsURLString();
    static QString harbrookHelpAndSupportURLString();
    static QString harbrookSupportWebPageURLString();

    // Opens the page at the address; with none set (or none that makes a web address), the
    // bundled manual at that section instead.
    static void openAddressOrManual(const QString& address, const QString& manualSection);
    // Opens the bundled manual at a section (the shell's); none opens nothing.
    using ManualOpener = std::function<void(const QString& section)>;
    static void setManualOpener(ManualOpener opener);

    QLURLStringConstants() = delete;
};
