/*
 * Does scalar, vector, quaternion and matrix math on top of glm, taking and returning angles in
 * degrees and converting to radians inside. The functions keep no state, so they can be called in
 * any order. Several build on the exact results of others: the rotation builders compare the
 * output of Normalized with Zero3 to detect a missing direction, and RotateTowards counts on the
 * quaternion Angle returning exactly 0 for nearly equal rotations.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Platform::Math {

// A NaN fails both comparisons and comes back unchanged.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// The range may run backwards: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. Equal ends
// would divide by zero, so they give 0.
float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

// Returning the target itself for the last step prevents overshoot: from 2 to 5 by 2 gives 4, then
// 5. A negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// The tolerance grows with the larger value: near 1000 it is about 0.001. The tiny floor lets two
// zeros compare equal, since the test is a strict less-than.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f * 8.0f);
}

// Rounding down rather than toward zero wraps negatives upward: -30 with length 360 gives -30 +
// 360 = 330. The clamp catches rounding at the ends; length must not be 0.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// The short way round, above -180 and up to 180: from 350 to 10 gives 20, from 10 to 350 gives 340
// - 360 = -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

// A vector too short to have a reliable direction gives exactly Zero3, which callers can test with
// ==.
Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > Epsilon ? v / length : Zero3;
}

Vector2 Normalized(const Vector2& v) {
    const float length = glm::length(v);
    return length > Epsilon ? v / length : Vector2(0.0f);
}

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }

// Dividing by the squared length means onNormal need not be a unit vector. A near-zero one gives
// Zero3, so ProjectOnPlane then returns v unchanged.
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = glm::dot(onNormal, onNormal);
    if (sqr < Epsilon * Epsilon) {
        return Zero3;
    }
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = glm::dot(v, v);
    if (sqr > maxLength * maxLength) {
        return v / std::sqrt(sqr) * maxLength;
    }
    return v;
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

float Angle(const Vector2& from, const Vector2& to) { return Angle(Vector3(from, 0.0f), Vector3(to, 0.0f)); }

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = glm::cross(from, to);
    return glm::dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

// Positive from x towards y: (1, 0) to (0, 1) gives +90. Exactly opposite vectors give +180 when
// the cross term is 0, because Sign counts zero as positive.
float SignedAngle(const Vector2& from, const Vector2& to) {
    const float unsignedAngle = Angle(from, to);
    const float sign = Sign(from.x * to.y - from.y * to.x);
    return unsignedAngle * sign;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Normalized(axis);
    if (n == Zero3) {
        return Identity();
    }
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& degrees) {
    const Quaternion roll = glm::angleAxis(degrees.z * Deg2Rad, Forward);
    const Quaternion pitch = glm::angleAxis(degrees.x * Deg2Rad, Right);
    const Quaternion yaw = glm::angleAxis(degrees.y * Deg2Rad, Up);
    // The rightmost factor acts first: roll, then pitch, then yaw. EulerAngles takes rotations
    // apart in this same order, so the two must change together.
    return yaw * pitch * roll;
}

Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // Adding 360 to a tiny negative remainder can round to exactly 360, which has to become 0 to
    // keep the result below 360.
    if (d >= 360.0f) {
        d -= 360.0f;
    }
    return d;
}
} // namespace

Vector3 EulerAngles(const Quaternion& input) {
    // R = Ry * Rx * Rz. Column 2 of R is the rotated forward, row 1 the rotated-up relations.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(input));
    // m[col][row]
    const float sinPitch = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinPitch);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis and the atan2 arguments below shrink towards zero.
    if (std::fabs(sinPitch) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalized(forward);
    if (z == Zero3) {
        return Identity();
    }
    Vector3 x = glm::cross(up, z);
    // A zero up vector also ends up here.
    if (SqrMagnitude(x) < 1e-12f) {
        // Forward parallel to up: any perpendicular will do; keep it stable.
        x = glm::cross(std::fabs(z.y) < 0.99f ? Up : Right, z);
    }
    x = glm::normalize(x);
    // Recomputed from the other two axes, so up is only a hint and the three columns are
    // perpendicular, as quat_cast needs.
    const Vector3 y = glm::cross(z, x);
    glm::mat3 m;
    m[0] = x;
    m[1] = y;
    m[2] = z;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Zero3 || b == Zero3) {
        return Identity();
    }
    // glm::rotation expects unit vectors; for opposite ones it picks a perpendicular axis itself.
    return glm::rotation(a, b);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion target = b;
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way.
    if (glm::dot(a, b) < 0.0f) {
        target = -b;
    }
    const Quaternion q(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                       a.z + (target.z - a.z) * t);
    // A straight blend of two unit quaternions is shorter than 1 in between, so its length is
    // restored.
    return glm::normalize(q);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// The dot product is the cosine of half the angle, hence the doubling, and its absolute value
// treats q and -q as equal. Angles below about 0.16 degrees come back as 0.
float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 stops the turn at the
    // target.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Scaling the rotation's columns equals rotation times scale, so scale acts first, along the
    // object's own axes, and the translation is not scaled.
    Matrix4x4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

} // namespace Platform::Math
