#pragma once

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QString>

#include <functional>
#include <memory>

// The change a font control asks for; ConvertFont applies it.
struct FontChange {
    enum class Kind {
        None,
        // Replace the font by `font`.
        Font,
        // Keep traits and size, take `family`.
        Family,
        // Take the family and traits of face name `family` ("DejaVu Sans Bold").
        Face,
        // Take `size`.
        Size,
        // Add or remove `traits` (Font::kBold, Font::kItalic).
        AddTraits,
        RemoveTraits,
    };
    Kind kind = Kind::None;
    Font font;
    QString family;
    double size = 0;
    unsigned traits = 0;
};

// The change an attribute control asks for; ConvertAttributes applies it.
struct AttributesChange {
    enum class Kind { None, ForegroundColor, Underline };
    Kind kind = Kind::None;
    TextColor color;
    int underlineStyle = 0;
};

// The application's shared font manager: converts fonts and attributes the way the font
// controls ask, and keeps the font the selection shows.
//
// A subclass installed with SetShared replaces it (the application installs its own before
// any text is edited). Conversions answer the font unchanged when nothing applies; callers
// compare the answer with the font given to see whether anything changed.
class FontManager {
public:
    FontManager();
    virtual ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The shared manager, made on first use (a plain FontManager unless one was installed).
    static FontManager& Shared();
    // Installs manager as the shared one; null goes back to a plain FontManager on next use.
    static void SetShared(std::unique_ptr<FontManager> manager);

    // The pending change: set by the font controls (or tests), applied by ConvertFont and
    // ConvertAttributes, kept until replaced or cleared.
    void SetPendingChange(const FontChange& change) { fPending = change; }
    const FontChange& PendingChange() const { return fPending; }
    void SetPendingAttributesChange(const AttributesChange& change) { fPendingAttributes = change; }
    const AttributesChange& PendingAttributesChange() const { return fPendingAttributes; }
    void ClearPendingChanges();

    // convertFont: the pending change applied to font.
    virtual Font ConvertFont(const Font& font);
    // convertFont:toFace: face is a face name ("DejaVu Sans Bold Italic"); the size is kept.
    // An unavailable family leaves the font as it is.
    virtual Font ConvertToFace(const Font& font, const QString& face);
    // convertFont:toFamily: traits and size kept; an unavailable family leaves the font.
    virtual Font ConvertToFamily(const Font& font, const QString& family);
    // convertFont:toSize: sizes of 0 or less leave the font.
    virtual Font ConvertToSize(const Font& font, double size);
    // convertFont:toHaveTrait: / toNotHaveTrait: (Font::kBold, Font::kItalic).
    virtual Font ConvertToHaveTraits(const Font& font, unsigned traits);
    virtual Font ConvertToNotHaveTraits(const Font& font, unsigned traits);
    // convertAttributes: the pending attribute change applied.
    virtual TextAttributes ConvertAttributes(const TextAttributes& attributes);

    // setSelectedFont:isMultiple:
    virtual void SetSelectedFont(const Font& font, bool isMultiple);
    const Font& SelectedFont() const { return fSelected; }
    bool IsMultiple() const { return fMultiple; }
    // Called after every SetSelectedFont of any manager (the font panel follows it); an empty
    // function stops the calls.
    static void SetSelectedFontObserver(std::function<void()> observer);

    // Whether a font of that family (installed or aliased) exists.
    virtual bool IsAvailableFamily(const QString& family) const;

private:
    FontChange fPending;
    AttributesChange fPendingAttributes;
    Font fSelected;
    bool fMultiple = false;
};
