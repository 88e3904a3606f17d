/*
 * Checks that live game objects survive being written as scene JSON, and that whatever a file
 * cannot name is reported. The round trip loads the Main scene, writes it, stores the JSON in a
 * scratch folder, loads it through a second asset database and saves it again, so the two texts
 * can be compared. The failure test builds its objects in code instead.
 */
#include "platform/assets/SceneWriter.h"

#include "AssetsFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {
using namespace Platform;
using namespace AssetsTest;

class SceneWriterTest : public AssetsFixture {
protected:
    Json Write(const std::vector<GameObject*>& roots, std::string& error) {
        // The callback tells the writer which template file an object stands for, so a reference
        // to a template can be written as an asset path, as _prefab is below.
        SceneWriter writer(
            registry, [this](const GameObject& object) { return std::string(assets.TemplatePath(object)); });
        Json document;
        EXPECT_TRUE(writer.Write(roots, document, error)) << error;
        return document;
    }
};

TEST_F(SceneWriterTest, AWrittenSceneLoadsBackAndWritesTheSameText) {
    Scene* main = LoadScene("Main");
    ASSERT_NE(main, nullptr);
    std::string error;
    const Json first = Write(main->RootObjects(), error);

    const Json& truck = first["objects"][1];
    EXPECT_EQ(truck["components"][1]["type"], "Spawner");
    EXPECT_EQ(JsonDump(truck["components"][1]["_probe"], false), R"({"ref":"World/Road"})");
    EXPECT_EQ(JsonDump(truck["components"][1]["_anchor"], false), R"({"ref":"Truck/HoodPoint"})");
    EXPECT_EQ(JsonDump(truck["components"][1]["_prefab"], false), R"({"asset":"templates/Crate.json"})");
    // The second "World/Road" cannot be found by its path: it is given an id.
    EXPECT_EQ(JsonDump(truck["components"][1]["_activateGos"], false),
              R"([{"ref":"#Road-1"},null,{"ref":"Truck/Sleeper"}])");
    // The object carries the bare id; only a reference to it adds the '#'.
    EXPECT_EQ(first["objects"][0]["children"][1]["id"], "Road-1");
    EXPECT_FALSE(first["objects"][0].contains("transform")) << "default members are left out";
    EXPECT_EQ(truck["children"][1]["active"], false);

    // Load what was written from another folder and write it again.
    TempAssets folder;
    // The written scene names its templates by paths relative to the assets root, so they must
    // exist under the new root too.
    std::filesystem::copy(TestAssets() / "templates", folder.Root() / "templates");
    folder.Write("build.json", R"({"scenes": [{"name": "Written", "path": "scenes/Written.json"}]})");
    folder.Write("scenes/Written.json", JsonDump(first, true));
    AssetDatabase written(folder.Root(), &registry);
    ASSERT_TRUE(written.Install(scenes, error)) << error;
    Scene* reloaded = scenes.LoadScene("Written", LoadSceneMode::Additive, error);
    ASSERT_NE(reloaded, nullptr) << error;
    const Spawner& spawner = *Find(*reloaded, "Truck")->GetComponent<Spawner>();
    // The id has to lead back to the second child of the first root, which a path lookup would
    // miss.
    EXPECT_EQ(spawner._activateGos[0].Get(),
              &reloaded->RootObjects()[0]->GetTransform().GetChild(1).GetGameObject());
    std::vector<GameObject*> roots(reloaded->RootObjects());
    ASSERT_TRUE(written.SaveObjects("scenes/Again.json", roots, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "scenes/Again.json.tmp"));
    std::string again;
    ASSERT_TRUE(written.ReadText("scenes/Again.json", again, error)) << error;
    // A saved file ends in a newline that JsonDump does not add.
    EXPECT_EQ(again, JsonDump(first, true) + "\n");
}

TEST_F(SceneWriterTest, WhatAFileCannotNameIsAnError) {
    GameObject& root = GameObject::Create("Root");
    root.AddComponent<Unregistered>();
    Spawner& spawner = root.AddComponent<Spawner>();
    // Stray is not under the roots being written, and this writer has no template callback, so the
    // reference has neither a scene path nor an asset path.
    spawner._prefab = &GameObject::Create("Stray");
    SceneWriter writer(registry);
    Json document;
    std::string error;
    std::vector<GameObject*> roots{&root};
    // One failed write must report both problems, so the writer cannot stop at the first.
    EXPECT_FALSE(writer.Write(roots, document, error));
    EXPECT_NE(error.find("Root: a Unregistered has no registered type name"), std::string::npos) << error;
    EXPECT_NE(error.find("Root: Spawner: a reference points at 'Stray'"), std::string::npos) << error;
}

} // namespace
