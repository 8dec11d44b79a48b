#pragma once

// Small stand-ins for the vector and colour types a tween animates.
struct TestVec2 {
    float x = 0, y = 0;
    bool operator==(const TestVec2&) const = default;
};
struct TestVec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const TestVec3&) const = default;
};
struct TestColor {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const TestColor&) const = default;
};
