#pragma once

#include <cmath>
#include <cstdint>

namespace mh {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Four floats in 0..1; alpha above 1 shows as opaque, below 0 as transparent.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;

    // Button colour sets and the stats pips are written as bytes 0..255.
    static Color fromBytes(int r, int g, int b, int a = 255)
    {
        auto unit = [](int byte) { return static_cast<float>(byte) / 255.0f; };
        return {unit(r), unit(g), unit(b), unit(a)};
    }
};

// Anchors are fractions of the parent's rect, offsets are pixels from the anchors.
struct RectLayout {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    Vec3 scale{1, 1, 1};

    void setAnchors(Vec2 min, Vec2 max)
    {
        anchorMin = min;
        anchorMax = max;
        offsetMin = {0, 0};
        offsetMax = {0, 0};
    }

    // Euler angles in degrees; each angle reads back in [0, 360) like the engines players know.
    Vec3 eulerAngles() const { return {wrapDegrees(euler_.x), wrapDegrees(euler_.y), wrapDegrees(euler_.z)}; }
    // The tilt about the view axis alone, as eulerAngles().z reads it.
    float rotationZ() const { return wrapDegrees(euler_.z); }
    void setEulerAngles(Vec3 degrees) { euler_ = degrees; }
    void setRotationZ(float degrees) { euler_.z = degrees; }
    void rotateZ(float degrees) { euler_.z = wrapDegrees(euler_.z + degrees); }

    static float wrapDegrees(float degrees)
    {
        // Most angles are in range already, and fmod is slow; it would give them back unchanged.
        if (degrees >= 0.0f && degrees < 360.0f) return degrees;
        float wrapped = std::fmod(degrees, 360.0f);
        if (wrapped < 0) wrapped += 360.0f;
        if (wrapped >= 360.0f) wrapped = 0.0f;
        return wrapped;
    }

private:
    Vec3 euler_{0, 0, 0};
};

}  // namespace mh
