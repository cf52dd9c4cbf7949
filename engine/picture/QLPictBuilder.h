/*
 * Holds the drawing state of one picture while it is converted. Colours are plain values, while
 * patterns are private copies that are replaced through Hold and released in the destructor. The
 * getters give out further copies, so callers and the builder do not share pattern memory.
 */
#pragma once

#include "engine/picture/PicParser.h"

#include <memory>

class CDocument;

// The builder of a picture conversion: keeps the picture's colours and patterns, turns paint
// and fill verbs into the next shape's fill and hands every comment to the interpreter.
class QLPictBuilder : public IPicBuilder {
public:
    explicit QLPictBuilder(CDocument* document)
        : fDocument(document)
    {
    }
    ~QLPictBuilder() override;

    void Version(uint8_t version) override;
    void Comment(int16_t kind, int16_t size, const uint8_t* data) override;
    void SetForeColor(const RGBColor& color) override { fForeColor = color; }
    void SetBackColor(const RGBColor& color) override { fBackColor = color; }
    RGBColor GetForeColor() override { return fForeColor; }
    RGBColor GetBackColor() override { return fBackColor; }
    void SetPenPattern(const PicPattern* pattern) override { Hold(fPenPattern, pattern); }
    void SetFillPattern(const PicPattern* pattern) override { Hold(fFillPattern, pattern); }
    // The result is a new copy that belongs to the caller, who can release it with FreePicPattern
    // without touching the held pattern.
    PicPattern* GetPenPattern() override { return CopyPicPattern(fPenPattern); }
    PicPattern* GetFillPattern() override { return CopyPicPattern(fFillPattern); }
    void Poly(uint8_t verb) override;
    void Rect(uint8_t verb) override;
    void RRect(uint8_t verb) override;
    void Rgn(uint8_t verb) override;
    void Oval(uint8_t verb) override;
    void Arc(uint8_t verb) override;
    void EndPicture() override;

    CDocument* GetDocument() const { return fDocument; }

    // Copying is barred because two builders holding the same pattern pointers would both free
    // them.
    QLPictBuilder(const QLPictBuilder&) = delete;
    QLPictBuilder& operator=(const QLPictBuilder&) = delete;

private:
    static void Hold(PicPattern*& held, const PicPattern* given);

    // The destructor does not delete the document, so it stays in other hands.
    CDocument* fDocument = nullptr;
    RGBColor fForeColor {};
    RGBColor fBackColor {};
    PicPattern* fPenPattern = nullptr;
    PicPattern* fFillPattern = nullptr;
};
