// Plane geometry shared by the engine and the game: vectors, angles and the
// forward-axis convention (an object's forward axis is its local +y).
#pragma once

#include <cmath>

namespace pf {

/// A point or direction in the plane, in world units (or pixels for screen points).
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

/// A position in the scene; the game keeps z as placed and works in x and y.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

/// Distance between two points in the plane (z ignored).
inline float distance(Vec3 a, Vec3 b) {
    return (a.xy() - b.xy()).length();
}

/// An angle in degrees folded into [0, 360). Non-finite angles fold to 0.
inline float wrap_degrees(float deg) {
    if (!std::isfinite(deg)) return 0.0f;
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;
    return r;
}

/// The forward axis (local +y) of an object turned by `deg` degrees about z.
inline Vec2 forward_of(float deg) {
    float r = deg * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

/// The rotation, in degrees, that points the forward axis along `dir`.
/// A zero direction keeps `fallback`.
inline float heading_of(Vec2 dir, float fallback = 0.0f) {
    if (dir.x == 0 && dir.y == 0) return fallback;
    return wrap_degrees(std::atan2(-dir.x, dir.y) / kDegToRad);
}

/// Rotates a vector by `deg` degrees counter-clockwise.
inline Vec2 rotate(Vec2 v, float deg) {
    float r = deg * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace pf
