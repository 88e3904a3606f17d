#include "horde/Movement.h"

#include <gtest/gtest.h>

namespace {
using Platform::Vector2;
using Platform::Vector3;
using Quorvane::Movement;

struct MoveCase {
    const char* name;
    Vector2 position;
    Vector2 target;
    Vector2 direction;
    float speed;
    float deltaTime;
    float turnPower;
    Vector2 expected;
    Vector2 expectedDirection;
    bool moved;
};

TEST(MovementTest, LinearMoveFollowsTheSquareRootLaw) {
    const MoveCase cases[] = {
        // step = sqrt(4) * 1 * 0.5 = 1 towards the target
        {"far", {0, 0}, {4, 0}, {0, 0}, 1, 0.5f, 1, {1, 0}, {4, 0}, true},
        // within the stop accuracy: stays
        {"stopped", {0, 0}, {0.005f, 0}, {0, 0}, 1, 0.5f, 1, {0, 0}, {0.005f, 0}, false},
        // |d|^2 equals step^2 (not less): a step along d, not a jump to the target
        {"equal", {0, 0}, {0.25f, 0}, {0, 0}, 1, 0.5f, 1, {0.25f, 0}, {0.25f, 0}, true},
        // a step longer than what is left lands on the target
        {"overshoot", {1, 1}, {1.2f, 1}, {0, 0}, 10, 1, 1, {1.2f, 1}, {0.2f, 0}, true},
        // no turn power: the carried direction alone, the target is ignored
        {"no turn", {0, 0}, {0, 9}, {4, 0}, 1, 0.5f, 0, {1, 0}, {4, 0}, true},
        // turn power above 1 is clamped to 1
        {"clamped turn", {0, 0}, {4, 0}, {0, 7}, 1, 0.5f, 3, {1, 0}, {4, 0}, true},
        // half way: d = (4,0)/2 + (0,4)/2
        {"half turn", {0, 0}, {4, 0}, {0, 4}, 1, 0.5f, 0.5f, {0.5946f, 0.5946f}, {2, 2}, true},
    };
    for (const MoveCase& c : cases) {
        Vector2 direction = c.direction;
        bool moved = !c.moved;
        const Vector2 result = Movement::LinearMove(c.position, c.target, direction, c.speed, moved,
                                                    c.deltaTime, c.turnPower, 0.01f);
        EXPECT_NEAR(result.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(result.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(direction.x, c.expectedDirection.x, 1e-5f) << c.name;
        EXPECT_NEAR(direction.y, c.expectedDirection.y, 1e-5f) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;

        // The same law on three components, y carrying the second axis.
        Vector3 direction3(c.direction.x, 0.0f, c.direction.y);
        bool moved3 = !c.moved;
        const Vector3 result3 =
            Movement::LinearMove(Vector3(c.position.x, 0, c.position.y), Vector3(c.target.x, 0, c.target.y),
                                 direction3, c.speed, moved3, c.deltaTime, c.turnPower, 0.01f);
        EXPECT_NEAR(result3.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(result3.z, c.expected.y, 1e-4f) << c.name;
        EXPECT_EQ(moved3, c.moved) << c.name;

        // Without a direction: a zero direction and full turn power, whatever was carried.
        if (c.direction == Vector2(0.0f) && c.turnPower == 1.0f) {
            bool stopped = !c.moved;
            const Vector2 plain =
                Movement::LinearMove(c.position, c.target, c.speed, stopped, c.deltaTime, 0.01f);
            EXPECT_NEAR(plain.x, c.expected.x, 1e-4f) << c.name;
            EXPECT_NEAR(plain.y, c.expected.y, 1e-4f) << c.name;
            EXPECT_EQ(stopped, c.moved) << c.name;
            bool stopped3 = !c.moved;
            const Vector3 plain3 = Movement::LinearMove(Vector3(c.position, 2.0f), Vector3(c.target, 2.0f),
                                                        c.speed, stopped3, c.deltaTime, 0.01f);
            EXPECT_NEAR(plain3.x, c.expected.x, 1e-4f) << c.name;
            EXPECT_NEAR(plain3.z, 2.0f, 1e-6f) << c.name;
            EXPECT_EQ(stopped3, c.moved) << c.name;
        }
    }
}

} // namespace
