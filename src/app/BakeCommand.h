#pragma once

#include <string>
#include <vector>

namespace Quorvane {

// `quorvane bake FILE...`: samples the road centre line of each level scene file (its
// RoadAnchor markers, in hierarchy order) into the RoadPathController's baked fields and writes
// the file back. Paths are relative to the assets folder.
class BakeCommand {
public:
    BakeCommand(std::string assetsDir, std::vector<std::string> files)
        : _assetsDir(std::move(assetsDir)), _files(std::move(files)) {}
    // 0 when every file was baked; otherwise 1, with a message per failed file on standard error.
    int Run();

private:
    bool BakeFile(const std::string& file, std::string& error);

    std::string _assetsDir;
    std::vector<std::string> _files;
};

} // namespace Quorvane
