/*
 * Logs drawing calls instead of carrying them out, so that a test can compare what was drawn. The
 * overrides pass a short name and their numbers to Log, which appends them to fCalls in call
 * order, and Count, Find, Names and PathPoints read that list back. Set fZoom and fScale before
 * the drawing code runs, since it gets them through the getters.
 */
#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/imaging/IS.h"

#include <string>
#include <vector>

namespace line_test {

// One call an imaging system received, with its numbers.
struct Call {
    std::string fName;
    std::vector<double> fArgs;
};

// Records the drawing calls that end marks and lines make, with a settable zoom and scale.
class RecordingIS : public IS {
public:
    float GetZoom() override { return fZoom; }
    float GetScale() override { return fScale; }

    void BeginDrawing() override { Log("begin-drawing"); }
    void EndDrawing() override { Log("end-drawing"); }
    void BeginPath() override { Log("begin-path"); }
    void ClosePath() override { Log("close-path"); }
    // Both overloads log the same name and number order, so a test need not know which one was
    // called.
    void MoveTo(float x, float y) override { Log("move", {x, y}); }
    void MoveTo(const GPoint& p) override { Log("move", {p.x, p.y}); }
    void LineTo(float x, float y) override { Log("line", {x, y}); }
    void LineTo(const GPoint& p) override { Log("line", {p.x, p.y}); }
    void AddArc(int clockwise, float cx, float cy, float radius, float start, float end) override
    {
        // The cast is needed because braces do not allow the narrowing from int to double.
        Log("arc", {double(clockwise), cx, cy, radius, start, end});
    }
    void StrokePath() override { Log("stroke"); }
    void FillPath() override { Log("fill"); }
    void EOFillPath() override { Log("eofill"); }
    void SetLineWidth(float width) override { Log("width", {width}); }
    void SetAlpha(float alpha) override { Log("alpha", {alpha}); }
    void SetStrokeColor(float r, float g, float b, float a) override
    {
        Log("stroke-color", {r, g, b, a});
    }
    void SetFillColor(float r, float g, float b, float a) override
    {
        Log("fill-color", {r, g, b, a});
    }
    void SetLineDash(const double* lengths, int count, float phase) override
    {
        (void)lengths;
        // Only the number of dash lengths and the phase are kept.
        Log("dash", {double(count), phase});
    }

    // The names in order, one string.
    std::string Names() const
    {
        std::string s;
        for (const Call& c : fCalls)
            s += (s.empty() ? "" : " ") + c.fName;
        return s;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const Call& c : fCalls)
            n += c.fName == name;
        return n;
    }
    // The points of the move and line calls, as (v, h).
    std::vector<CoordPoint> PathPoints() const
    {
        std::vector<CoordPoint> points;
        for (const Call& c : fCalls) {
            // A call holds x before y, while CoordPoint takes v first, so a move to x = 100, y = 0
            // becomes (0, 100). Arcs add no point.
            if (c.fName == "move" || c.fName == "line")
                points.emplace_back(float(c.fArgs[1]), float(c.fArgs[0]));
        }
        return points;
    }
    // The pointers lead into fCalls, so another logged call or Clear() can leave them dangling.
    std::vector<const Call*> Find(const std::string& name) const
    {
        std::vector<const Call*> found;
        for (const Call& c : fCalls) {
            if (c.fName == name)
                found.push_back(&c);
        }
        return found;
    }
    void Clear() { fCalls.clear(); }

    float fZoom = 1;
    float fScale = 1;
    std::vector<Call> fCalls;

private:
    void Log(const char* name, std::vector<double> args = {})
    {
        fCalls.push_back(Call {name, std::move(args)});
    }
};

} // namespace line_test
