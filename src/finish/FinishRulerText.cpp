/*
 * Builds a text out of flat blocks from a small built-in 5 x 7 font. Pattern maps a character to
 * its rows, and Build walks the text, turns each horizontal run of '#' cells into one scaled block
 * and hangs all blocks under a new root. Positions are relative to that root and centred on it in
 * both directions.
 */
#include "finish/FinishRulerText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <string>

namespace Quorvane {

namespace {

constexpr int Columns = 5;
constexpr int Rows = 7;
using Glyph = std::array<const char*, Rows>;

// Top row first; '#' is a block.
const Glyph* Pattern(char c) {
    // The tables are static because Pattern returns pointers into them. The two empty top rows
    // make the x lower than the digits; 'X' gets the same shape.
    static const Glyph x = {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    static const std::array<Glyph, 10> digits = {{
        {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
        {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
        {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
    }};
    if (c == 'x' || c == 'X') {
        return &x;
    }
    if (c >= '0' && c <= '9') {
        return &digits[static_cast<std::size_t>(c - '0')];
    }
    // Null tells Build to skip the character, whose place in the width stays reserved.
    return nullptr;
}

} // namespace

Platform::GameObject& FinishRulerText::Build(std::string_view text, Platform::Transform& parent) {
    Platform::GameObject& root = Platform::GameObject::Create("Text");
    root.GetTransform().SetParent(&parent, false);
    // Five cells plus one empty cell between characters: 6 x 0.4 = 2.4.
    const float advance = static_cast<float>(Columns + 1) * Cell;
    // The gap after the last character is taken off again, so "x2" is 2 x 2.4 - 0.4 = 4.4 wide. An
    // empty text skips the loop and gives a root without blocks.
    const float width = static_cast<float>(text.size()) * advance - Cell;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = Pattern(text[i]);
        if (glyph == nullptr) {
            continue;
        }
        // For "x2" the left edges are -2.2 and 0.2, and the second character ends at 2.2.
        const float left = -width * 0.5f + static_cast<float>(i) * advance;
        for (int row = 0; row < Rows; ++row) {
            const std::string_view line = (*glyph)[static_cast<std::size_t>(row)];
            // The loop has no step of its own: an empty cell moves start by one, a finished run
            // moves it to the run's end.
            for (int start = 0; start < Columns;) {
                if (line[static_cast<std::size_t>(start)] != '#') {
                    ++start;
                    continue;
                }
                int end = start;
                while (end < Columns && line[static_cast<std::size_t>(end)] == '#') {
                    ++end;
                }
                // One block per run of cells; the top row lies farthest along the road.
                Platform::GameObject& block =
                    Platform::GameObject::Create(std::string(1, text[i]) + std::to_string(i) + "_" +
                                                 std::to_string(row) + "_" + std::to_string(start));
                Platform::Transform& transform = block.GetTransform();
                transform.SetParent(&root.GetTransform(), false);
                const float runs = static_cast<float>(end - start);
                // The position is the block's centre. A full row "#####" has runs = 5, so it is
                // centred at left + 1.0 and 2.0 wide; "#...#" gives two blocks, at left + 0.2 and
                // left + 1.8. In z, row 0 lies at (6 + 0.5 - 3.5) x 0.4 = 1.2, row 3 at 0 and row
                // 6 at -1.2.
                transform.SetLocalPosition(Platform::Vector3(
                    left + (static_cast<float>(start) + runs * 0.5f) * Cell, Thickness * 0.5f,
                    (static_cast<float>(Rows - 1 - row) + 0.5f - static_cast<float>(Rows) * 0.5f) * Cell));
                transform.SetLocalScale(Platform::Vector3(runs * Cell, Thickness, Cell));
                block.AddComponent<Platform::MeshRenderer>();
                start = end;
            }
        }
    }
    return root;
}

} // namespace Quorvane
