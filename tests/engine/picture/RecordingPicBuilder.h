/*
 * Turns the calls made on a picture builder into text lines in fCalls, so a test can compare a
 * whole sequence at once. Colours and patterns are logged by call name without their value; the
 * last one set is stored and comes back through the getters, which add no line.
 */
#pragma once

#include "engine/picture/PicParser.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A builder that writes down every report, one line each, and keeps its patterns.
class RecordingPicBuilder : public IPicBuilder {
public:
    std::vector<std::string> fCalls;

    void Version(uint8_t version) override { Log("Version(" + std::to_string(version) + ")"); }
    void Comment(int16_t kind, int16_t size, const uint8_t* data) override
    {
        // Null data is logged as empty text while the size is still reported as passed, so
        // Comment(5, 0, nullptr) gives `Comment(5, 0, "")`.
        std::string text = data ? std::string(reinterpret_cast<const char*>(data), size_t(size)) : "";
        Log("Comment(" + std::to_string(kind) + ", " + std::to_string(size) + ", \"" + text + "\")");
    }
    void SetForeColor(const RGBColor& c) override { fFore = c; Log("SetForeColor"); }
    void SetBackColor(const RGBColor& c) override { fBack = c; Log("SetBackColor"); }
    RGBColor GetForeColor() override { return fFore; }
    RGBColor GetBackColor() override { return fBack; }
    void SetPenPattern(const PicPattern* p) override { Keep(fPen, p); Log("SetPenPattern"); }
    void SetFillPattern(const PicPattern* p) override { Keep(fFill, p); Log("SetFillPattern"); }
    // Hands out a fresh copy, so the caller's pattern stays apart from the one held here.
    PicPattern* GetPenPattern() override { return CopyPicPattern(fPen.get()); }
    PicPattern* GetFillPattern() override { return CopyPicPattern(fFill.get()); }
    void Poly(uint8_t verb) override { Verb("Poly", verb); }
    void Rect(uint8_t verb) override { Verb("Rect", verb); }
    void RRect(uint8_t verb) override { Verb("RRect", verb); }
    void Rgn(uint8_t verb) override { Verb("Rgn", verb); }
    void Oval(uint8_t verb) override { Verb("Oval", verb); }
    void Arc(uint8_t verb) override { Verb("Arc", verb); }
    void EndPicture() override { Log("EndPicture"); }

private:
    // Patterns come from CopyPicPattern, so they are released with FreePicPattern and not with
    // delete.
    struct Free {
        void operator()(PicPattern* p) const { FreePicPattern(p); }
    };
    using Held = std::unique_ptr<PicPattern, Free>;
    void Keep(Held& held, const PicPattern* p)
    {
        // Setting the pattern that is already held changes nothing and needs no copy.
        if (p != held.get())
            held.reset(CopyPicPattern(p));
    }
    void Verb(const char* name, uint8_t verb) { Log(std::string(name) + "(" + std::to_string(verb) + ")"); }
    void Log(std::string call) { fCalls.push_back(std::move(call)); }

    RGBColor fFore;
    RGBColor fBack;
    Held fPen;
    Held fFill;
};
