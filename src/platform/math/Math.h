#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The engine's math conventions: left-handed, +x right, +y up, +z forward. Positive rotation about
// an axis follows the left-hand rule, so a positive yaw turns +z toward +x and a positive pitch turns
// +z toward -y. Angles in the public API are in degrees.
namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-5f;

inline constexpr Vector3 Zero3{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One3{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

float Clamp(float value, float min, float max);
float Clamp01(float value);
int Clamp(int value, int min, int max);
float Lerp(float a, float b, float t);          // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value); // clamped to 0..1; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Sign(float value);                         // 1 for zero and positive, -1 for negative
bool Approximately(float a, float b);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);   // shortest difference in degrees, -180..180

Vector3 Lerp(const Vector3& a, const Vector3& b, float t); // t clamped to 0..1
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 Normalized(const Vector3& v);            // zero for a (near) zero vector
Vector2 Normalized(const Vector2& v);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Distance(const Vector2& a, const Vector2& b);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

// Unsigned angle between two directions in degrees, 0..180; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
float Angle(const Vector2& from, const Vector2& to);
// Angle from `from` to `to` in degrees, positive when the turn is clockwise about `axis` seen
// from its tip looking down (left-handed): SignedAngle(forward, right, up) == 90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float SignedAngle(const Vector2& from, const Vector2& to);

// Rotation that applies roll (z) first, then pitch (x), then yaw (y); degrees.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// The Euler angles (degrees, each in 0..360) that Euler() maps back to the same rotation.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +z points along forward and whose +y is as close to up as possible. A zero
// forward gives the identity; forward parallel to up picks another up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

} // namespace Math
} // namespace Platform
