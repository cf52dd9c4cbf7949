/*
 * Adds translate, rotate, scale, save, restore and hairline calls to the inherited fCalls list, in
 * call order and with their arguments. They are only logged, so no coordinate is transformed and
 * scales can be checked as passed.
 */
#pragma once

#include "engine/shapes/LineEndRecordingIS.h"

namespace elliptical_test {

// Also logs the transform calls the elliptical drawing makes.
class TransformRecordingIS : public line_test::RecordingIS {
public:
    void Translate(float dx, float dy) override { fCalls.push_back({"translate", {dx, dy}}); }
    void Rotate(float degrees) override { fCalls.push_back({"rotate", {degrees}}); }
    void Scale(float sx, float sy) override { fCalls.push_back({"scale", {sx, sy}}); }
    void SaveState() override { fCalls.push_back({"save", {}}); }
    void RestoreState() override { fCalls.push_back({"restore", {}}); }
    void StrokeHairline() override { fCalls.push_back({"hairline", {}}); }
};

} // namespace elliptical_test
