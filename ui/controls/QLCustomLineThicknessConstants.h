#pragma once

// The range of line thicknesses, in points, a user may type as a custom line weight.
class QLCustomLineThicknessConstants {
public:
    static constexpr float min = 0.01f;
    static constexpr float max = 13.9f;

    QLCustomLineThicknessConstants() = delete;
};
