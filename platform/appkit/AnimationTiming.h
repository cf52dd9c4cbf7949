#pragma once

// Durations of interface animations. Every duration is scaled: by 1 in the program and by 0
// offscreen (tests), where animations end at once.
class AnimationTiming {
public:
    static double duration(double seconds);
    static int milliseconds(double seconds);
    static double scale();
    static void setScale(double scale);
};
