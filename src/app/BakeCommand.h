#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class AssetDatabase;
class Scene;
} // namespace Platform

namespace Quorvane {

// `quorvane bake FILE...`, paths relative to the assets folder.
//
// An authoring file (under authoring/, format in assets/authoring/README.md) is assembled into a
// level scene: its objects are built, its LevelController lays the road out of chunk templates,
// the listed contents go onto their chunks, the road path is sampled from the chunks' RoadAnchor
// markers, the finish is put on the path's end and every finish ruler's sectors are laid out; the
// result is written to the scene file the authoring file names (scenes/<its name> by default).
//
// Any other file is a level scene: its road path is sampled again from its RoadAnchor markers
// (in hierarchy order), its finish put on the path's end, its rulers laid out again, and the file
// written back.
class BakeCommand {
public:
    BakeCommand(std::string assetsDir, std::vector<std::string> files)
        : _assetsDir(std::move(assetsDir)), _files(std::move(files)) {}
    // 0 when every file was baked; otherwise 1, with a message per failed file on standard error.
    int Run();

    static bool IsAuthoringFile(std::string_view file);
    // The terminal's progress line after `done` of `total` files, naming the file under way.
    static std::string ProgressBar(std::size_t done, std::size_t total, std::string_view file);

private:
    bool BakeFile(const std::string& file, std::string& error);
    bool AssembleFile(const std::string& file, std::string& error);

    std::string _assetsDir;
    std::vector<std::string> _files;
    bool _terminal = false;
};

} // namespace Quorvane
