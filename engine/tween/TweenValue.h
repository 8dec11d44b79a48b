#pragma once

#include <cmath>
#include <type_traits>

// What a tween can animate: plain numbers (floats round nothing, integers round to the nearest
// whole value), and any vector or colour type with public members x, y (, z) or r, g, b, a.
// Rotations are tweened as Euler angles: a type with a w member (a quaternion) is refused, since
// blending its members one by one would not give a rotation.
// Values are taken apart into up to four components so one tween body serves them all.
namespace engine::tween_value {

template <class T>
concept Scalar = std::is_arithmetic_v<T>;
template <class T>
concept HasW = requires(T v) {
    v.w;
};
template <class T>
concept Vector3Like = requires(T v) {
    v.x;
    v.y;
    v.z;
}
&&!HasW<T>;
template <class T>
concept Vector2Like = requires(T v) {
    v.x;
    v.y;
}
&&!requires(T v) {
    v.z;
}
&&!HasW<T>;
template <class T>
concept ColorLike = requires(T v) {
    v.r;
    v.g;
    v.b;
    v.a;
};
template <class T>
concept Tweenable = Scalar<T> || Vector2Like<T> || Vector3Like<T> || ColorLike<T>;
// Punches and shakes move a value around a point, which only numbers and vectors have.
template <class T>
concept Shakeable = Scalar<T> || Vector2Like<T> || Vector3Like<T>;

template <Tweenable T> constexpr int Dimensions() {
    if constexpr (Scalar<T>)
        return 1;
    else if constexpr (Vector2Like<T>)
        return 2;
    else if constexpr (Vector3Like<T>)
        return 3;
    else
        return 4;
}

template <Tweenable T> double Get(const T& v, int i) {
    if constexpr (Scalar<T>) {
        return static_cast<double>(v);
    } else if constexpr (ColorLike<T>) {
        return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
    } else if constexpr (Vector3Like<T>) {
        return i == 0 ? v.x : i == 1 ? v.y : v.z;
    } else {
        return i == 0 ? v.x : v.y;
    }
}

template <class C> C ToComponent(double d) {
    if constexpr (std::is_integral_v<C>)
        return static_cast<C>(std::llround(d));
    else
        return static_cast<C>(d);
}

template <Tweenable T> void Set(T& v, int i, double d) {
    if constexpr (Scalar<T>) {
        v = ToComponent<T>(d);
    } else {
        auto& c = [&]() -> auto& {
            if constexpr (ColorLike<T>)
                return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
            else if constexpr (Vector3Like<T>)
                return i == 0 ? v.x : i == 1 ? v.y : v.z;
            else
                return i == 0 ? v.x : v.y;
        }
        ();
        c = ToComponent<std::remove_cvref_t<decltype(c)>>(d);
    }
}

// a + (b - a) * t, component by component.
template <Tweenable T> T Lerp(const T& a, const T& b, double t) {
    T r = a;
    for (int i = 0; i < Dimensions<T>(); ++i)
        Set(r, i, Get(a, i) + (Get(b, i) - Get(a, i)) * t);
    return r;
}

// base + offset * scale, component by component.
template <Tweenable T> T AddScaled(const T& base, const T& offset, double scale) {
    T r = base;
    for (int i = 0; i < Dimensions<T>(); ++i)
        Set(r, i, Get(base, i) + Get(offset, i) * scale);
    return r;
}

// base + offset, component by component, the offset given as plain doubles.
template <Tweenable T> T AddComponents(const T& base, const double* offset) {
    T r = base;
    for (int i = 0; i < Dimensions<T>(); ++i)
        Set(r, i, Get(base, i) + offset[i]);
    return r;
}

// The end value of a turn from `from` towards `to` (Euler angles in degrees) that takes each
// component the short way round, at most half a turn.
template <Tweenable T> T ShortestAngles(const T& from, const T& to) {
    T r = to;
    for (int i = 0; i < Dimensions<T>(); ++i) {
        double d = std::remainder(Get(to, i) - Get(from, i), 360.0);
        if (d <= -180.0)
            d += 360.0;
        Set(r, i, Get(from, i) + d);
    }
    return r;
}

} // namespace engine::tween_value
