/*
 * Command-line front end of the synthesiser. It parses sounds.json from the folder given as the
 * last argument and renders each clip, then either encodes the samples to a file or decodes the
 * existing file and compares. A clip that fails is reported and counted while the others go on, so
 * one run shows the problems of them all.
 */
#include "platform/audio/WavCodec.h"
#include "platform/json/Json.h"
#include "sounds/SoundSynth.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Makes every clip of sounds.json into a WAV beside it; with --check compares instead and says
// which clips differ from their recipe.
namespace {

namespace fs = std::filesystem;
using Quorvane::Tools::SoundSynth;

// True when the file decodes to one channel with as many samples as expected and each is close
// enough. A file that cannot be opened leaves bytes empty for Decode to judge.
bool Matches(const fs::path& file, const std::vector<std::int16_t>& expected) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    const std::optional<Platform::WavCodec::Pcm> pcm = Platform::WavCodec::Decode(bytes.str(), error);
    if (!pcm || pcm->channels != 1 || pcm->samples.size() != expected.size()) {
        return false;
    }
    // A different maths library may round a sample the other way.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Against an expected 1000, a sample of 1002 passes and 1003 does not.
        if (std::abs(pcm->samples[i] - expected[i]) > 2) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: quorvane_sounds [--check] ASSETS/audio\n");
        return 2;
    }
    // The folder is the last argument in both modes: argv[1] alone, or argv[2] after --check.
    const fs::path folder = argv[argc - 1];
    std::ifstream in(folder / "sounds.json");
    if (!in) {
        std::fprintf(stderr, "quorvane_sounds: cannot open '%s'\n", (folder / "sounds.json").c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<Platform::Json> document = Platform::JsonParse(text.str(), error);
    // The order matters: the document must exist and be an object with "clips" before that member
    // is looked up.
    if (!document || !document->is_object() || !document->contains("clips") ||
        !(*document)["clips"].is_object()) {
        std::fprintf(stderr, "quorvane_sounds: sounds.json: %s\n",
                     document ? "needs an object \"clips\" of recipes" : error.c_str());
        return 1;
    }
    // One rate serves all clips, 22050 when the document gives none.
    const int rate = document->value("sampleRate", 22050);
    int failures = 0;
    for (const auto& [name, recipe] : (*document)["clips"].items()) {
        const std::optional<std::vector<std::int16_t>> samples =
            SoundSynth::Render(recipe, rate, name, error);
        if (!samples) {
            std::fprintf(stderr, "quorvane_sounds: sounds.json: %s\n", error.c_str());
            ++failures;
            continue;
        }
        const fs::path file = folder / (name + ".wav");
        if (check) {
            if (!Matches(file, *samples)) {
                std::fprintf(stderr,
                             "quorvane_sounds: %s is not what its recipe makes; run scripts/make-sounds\n",
                             file.c_str());
                ++failures;
            }
            // Checking never writes to the folder.
            continue;
        }
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(file, std::ios::binary) << Platform::WavCodec::Encode(rate, 1, *samples);
        std::printf("%s: %.2f s\n", file.c_str(), static_cast<double>(samples->size()) / rate);
    }
    // One bad recipe or mismatch is enough for exit code 1, which a calling script can test; wrong
    // usage gives 2.
    return failures == 0 ? 0 : 1;
}
