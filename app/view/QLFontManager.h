#pragma once

#include "platform/text/FontManager.h"

#include <QObject>
#include <QPointer>

// Answers the font conversions of the shared font manager in its place (the text panel).
class FontConversionDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual Font convertFontForSharedFontManager(const Font& font) = 0;
};

// The application's font manager: plain conversions can go to a delegate, and sizes are capped
// while a text is typed.
class QLFontManager : public FontManager {
public:
    static double defaultFontSizeLimit() { return 20000; }

    Font ConvertFont(const Font& font) override;
    Font ConvertToSize(const Font& font, double size) override;

    // Held weakly: a delegate that goes away is dropped.
    void setConnversionDelegate(FontConversionDelegate* delegate) { fDelegate = delegate; }
    FontConversionDelegate* connversionDelegate() const { return fDelegate; }
    // 0: no limit.
    void setFontSizeLimit(double limit) { fFontSizeLimit = limit; }
    double fontSizeLimit() const { return fFontSizeLimit; }

private:
    QPointer<FontConversionDelegate> fDelegate;
    double fFontSizeLimit = 0;
};
