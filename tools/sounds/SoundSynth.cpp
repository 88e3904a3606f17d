/*
 * Turns a JSON recipe into 16-bit samples. Render checks the recipe, reads each entry of its layer
 * list into a Layer and lets RenderSpan add the layer, or each of its notes, into a scratch
 * buffer. That buffer is folded for loops and added to the mix, which is scaled to the wanted peak
 * at the end. Problems travel back as text through an error string, and the first one ends the
 * clip.
 */
#include "sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <set>

namespace Quorvane::Tools {

namespace {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One layer's settings, with the defaults that hold for members a recipe leaves out. Times are in
// seconds, and attack, decay and release apply to each note separately when there are notes.
struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double freqEnd = 0.0; // 0: no sweep
    double gain = 1.0;
    double start = 0.0;
    double length = 0.0; // 0: to the clip's end
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
    double lowpass = 0.0; // Hz; 0: none
    double lowpassEnd = 0.0;
    double tremolo = 0.0;
    double tremoloDepth = 0.0;
    std::vector<int> notes;
    double step = 0.25;
    // Share of a step that a note sounds: at 0.8 a 0.25 s step has 0.2 s of sound and 0.05 s of
    // silence.
    double gate = 0.8;
};

// A small generator of its own, so a recipe's noise never depends on the library's.
class Noise {
public:
    // The + 1 gives seed 0 a state of 1; a state of zero would stay zero through every shift and
    // xor below. The arithmetic is unsigned, so it wraps round.
    explicit Noise(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    double Next() {
        _state ^= _state << 13u;
        _state ^= _state >> 17u;
        _state ^= _state << 5u;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and taking 1 off centres it on zero,
        // within -1..1.
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t _state;
};

// The names ReadLayer accepts. A new member has to be added here as well as to Layer and to the
// reading code, or recipes that use it are refused as unknown.
const std::set<std::string, std::less<>> LayerMembers{
    "wave",    "freq",    "freqEnd",    "gain",    "start",        "length", "attack", "decay", "sustain",
    "release", "lowpass", "lowpassEnd", "tremolo", "tremoloDepth", "notes",  "step",   "gate"};

// A missing key counts as success and leaves value as it was, which is how defaults survive. Only
// a value of another type fails, with error set.
bool ReadNumber(const Platform::Json& object, const char* key, double& value, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_number()) {
        error = fmt::format("\"{}\" must be a number, got {}", key, Platform::JsonTypeName(*it));
        return false;
    }
    value = it->get<double>();
    return true;
}

// Fills layer from json and stops at the first problem, so after a false result layer may be only
// partly filled.
bool ReadLayer(const Platform::Json& json, Layer& layer, std::string& error) {
    if (!json.is_object()) {
        error = "a layer must be an object";
        return false;
    }
    // Refusing unknown names turns a misspelt member into an error instead of a default used
    // without notice.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!LayerMembers.contains(it.key())) {
            error = fmt::format("unknown member \"{}\"", it.key());
            return false;
        }
    }
    if (const auto wave = json.find("wave"); wave != json.end()) {
        static constexpr std::pair<std::string_view, Wave> Waves[] = {{"sine", Wave::Sine},
                                                                      {"square", Wave::Square},
                                                                      {"saw", Wave::Saw},
                                                                      {"triangle", Wave::Triangle},
                                                                      {"noise", Wave::Noise}};
        const auto found = std::find_if(std::begin(Waves), std::end(Waves), [&](const auto& entry) {
            // The type is tested before the string is taken, so a wave that is a number matches no
            // entry and gets the same message as an unknown name.
            return wave->is_string() && entry.first == wave->get_ref<const std::string&>();
        });
        if (found == std::end(Waves)) {
            error = "\"wave\" must be one of sine, square, saw, triangle, noise";
            return false;
        }
        layer.wave = found->second;
    }
    const std::pair<const char*, double*> numbers[] = {{"freq", &layer.freq},
                                                       {"freqEnd", &layer.freqEnd},
                                                       {"gain", &layer.gain},
                                                       {"start", &layer.start},
                                                       {"length", &layer.length},
                                                       {"attack", &layer.attack},
                                                       {"decay", &layer.decay},
                                                       {"sustain", &layer.sustain},
                                                       {"release", &layer.release},
                                                       {"lowpass", &layer.lowpass},
                                                       {"lowpassEnd", &layer.lowpassEnd},
                                                       {"tremolo", &layer.tremolo},
                                                       {"tremoloDepth", &layer.tremoloDepth},
                                                       {"step", &layer.step},
                                                       {"gate", &layer.gate}};
    for (const auto& [key, value] : numbers) {
        if (!ReadNumber(json, key, *value, error)) {
            return false;
        }
    }
    if (const auto notes = json.find("notes"); notes != json.end()) {
        if (!notes->is_array()) {
            error = "\"notes\" must be a list of MIDI note numbers";
            return false;
        }
        for (const Platform::Json& note : *notes) {
            if (!note.is_number_integer() || note.get<int>() < 0 || note.get<int>() > 127) {
                error = "\"notes\" must hold MIDI note numbers 0..127 (0 is a rest)";
                return false;
            }
            layer.notes.push_back(note.get<int>());
        }
        // The step is checked only when notes are given, as nothing else uses it.
        if (layer.step <= 0.0) {
            error = "\"step\" must be above 0";
            return false;
        }
    }
    return true;
}

double Oscillator(Wave wave, double phase, Noise& noise) {
    // Keeps only the fraction of the phase, 0 up to but not including 1, so callers can let the
    // phase grow without wrapping it: 3.25 becomes 0.25.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * cycle);
    case Wave::Square:
        return cycle < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * cycle - 1.0;
    case Wave::Triangle:
        // Runs from -1 at cycle 0 through 0 at 0.25 to 1 at 0.5, and back down again.
        return 1.0 - 4.0 * std::abs(cycle - 0.5);
    case Wave::Noise:
        // Ignores the phase and draws a fresh number for each sample, so freq has no effect on
        // noise.
        return noise.Next();
    }
    return 0.0;
}

// Attack to 1, decay to the sustain level, release to 0 over the note's last `release` seconds.
double Envelope(const Layer& layer, double t, double length) {
    double level = 1.0;
    // With an attack of 0 this test fails for t = 0, so the division is never by zero.
    if (t < layer.attack) {
        level = t / layer.attack;
    } else if (layer.decay > 0.0 && t < layer.attack + layer.decay) {
        // With attack 0.01, decay 0.3 and sustain 0.5, t = 0.16 is halfway through the decay and
        // gives 1 - 0.5 * 0.15 / 0.3 = 0.75.
        level = 1.0 + (layer.sustain - 1.0) * (t - layer.attack) / layer.decay;
    } else {
        // Without a decay the sustain level is not used and the level stays at 1.
        level = layer.decay > 0.0 ? layer.sustain : 1.0;
    }
    const double untilEnd = length - t;
    if (layer.release > 0.0 && untilEnd < layer.release) {
        // Multiplies instead of replacing the level, so the release also works on a note so short
        // that it is still in its attack or decay.
        level *= std::max(untilEnd, 0.0) / layer.release;
    }
    return level;
}

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz and 81 gives 880 Hz.
double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds one stretch of a layer (the whole layer, or one of its notes) into `out`.
void RenderSpan(const Layer& layer, double freq, double freqEnd, double begin, double length, int rate,
                Noise& noise, std::vector<double>& out) {
    const auto first = static_cast<std::size_t>(std::lround(begin * rate));
    const auto count = static_cast<std::size_t>(std::lround(length * rate));
    double phase = 0.0;
    double filtered = 0.0;
    // Whatever runs past the buffer is cut off. The envelope still works from the full length, so
    // a span cut this way has not been released at the cut.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = length > 0.0 ? t / length : 0.0;
        // Exponential sweeps sound even to the ear.
        const double hz = freqEnd > 0.0 ? freq * std::pow(freqEnd / freq, along) : freq;
        double sample = Oscillator(layer.wave, phase, noise);
        // The phase is summed up sample by sample, in cycles, so it stays continuous while the
        // pitch sweeps. At 22050 samples a second, 441 Hz adds 0.02, or 50 samples to a cycle.
        phase += hz / rate;
        if (layer.lowpass > 0.0) {
            const double cutoff = layer.lowpassEnd > 0.0
                                      ? layer.lowpass * std::pow(layer.lowpassEnd / layer.lowpass, along)
                                      : layer.lowpass;
            // Weight of a one-pole low-pass: the output moves by this share towards the input. A
            // 1200 Hz cutoff at 22050 samples a second gives about 0.29; a lower cutoff gives a
            // smaller share and a duller sound.
            const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
            filtered += k * (sample - filtered);
            sample = filtered;
        }
        if (layer.tremolo > 0.0) {
            // The factor swings between 1 and 1 - tremoloDepth, so a depth of 0.3 moves the
            // loudness between 1 and 0.7 and never above the untouched level.
            sample *=
                1.0 - layer.tremoloDepth * 0.5 * (1.0 + std::sin(2.0 * std::numbers::pi * layer.tremolo * t));
        }
        out[first + i] += sample * layer.gain * Envelope(layer, t, length);
    }
}

} // namespace

// Returns the samples, or nullopt with error naming the clip and its problem. On success error is
// left alone.
std::optional<std::vector<std::int16_t>> SoundSynth::Render(const Platform::Json& recipe, int sampleRate,
                                                            std::string_view name, std::string& error) {
    const auto fail = [&](const std::string& problem) {
        error = fmt::format("clip '{}': {}", name, problem);
        return std::nullopt;
    };
    if (!recipe.is_object()) {
        return fail("must be an object");
    }
    // Starts at 0 so that a recipe without a duration fails the range check below.
    double duration = 0.0;
    double peak = 0.8;
    double seed = 1.0;
    std::string problem;
    if (!ReadNumber(recipe, "duration", duration, problem) || !ReadNumber(recipe, "peak", peak, problem) ||
        !ReadNumber(recipe, "seed", seed, problem)) {
        return fail(problem);
    }
    if (duration <= 0.0 || duration > 30.0) {
        return fail("\"duration\" must be above 0 and at most 30 seconds");
    }
    const bool loop = recipe.value("loop", false);
    const auto layers = recipe.find("layers");
    if (layers == recipe.end() || !layers->is_array() || layers->empty()) {
        return fail("\"layers\" must be a non-empty list");
    }
    const auto frames = static_cast<std::size_t>(std::lround(duration * sampleRate));
    // A loop renders a tail past its end and folds it over its start.
    const std::size_t fade = loop ? frames / 8 : 0;
    std::vector<double> mix(frames + fade, 0.0);
    // One generator runs through the layers in order, so a noise layer's samples depend on how
    // many numbers earlier noise layers drew.
    Noise noise(static_cast<std::uint32_t>(seed));
    // Scratch space for a single layer, cleared for each, because layers with and without notes
    // are folded differently.
    std::vector<double> layerMix(mix.size());
    for (std::size_t index = 0; index < layers->size(); ++index) {
        Layer layer;
        if (!ReadLayer((*layers)[index], layer, problem)) {
            return fail(fmt::format("layer {}: {}", index, problem));
        }
        std::fill(layerMix.begin(), layerMix.end(), 0.0);
        if (layer.notes.empty()) {
            // Without a length of its own the layer also fills the tail: a 0.5 s loop with start
            // 0.1 gives 0.5 + 0.0625 - 0.1 = 0.4625 s. A given length is used as it is.
            const double length =
                layer.length > 0.0 ? layer.length : duration + (loop ? duration / 8 : 0.0) - layer.start;
            RenderSpan(layer, layer.freq, layer.freqEnd, layer.start, length, sampleRate, noise, layerMix);
        }
        for (std::size_t n = 0; n < layer.notes.size(); ++n) {
            // A rest makes no sound but still takes its step, since starts are counted from n:
            // with a step of 0.25, the third note starts at 0.5 s.
            if (layer.notes[n] != 0) {
                const double hz = MidiToHz(layer.notes[n]);
                // The sweep keeps the ratio freqEnd / freq for each note: with 55 and 110, a note
                // of 110 Hz rises to 220 Hz.
                RenderSpan(layer, hz, layer.freqEnd > 0.0 ? hz * layer.freqEnd / layer.freq : 0.0,
                           layer.start + static_cast<double>(n) * layer.step, layer.step * layer.gate,
                           sampleRate, noise, layerMix);
            }
        }
        // A sound that runs on past the end is cross-faded into the start; notes that ring past it
        // wrap round and add to it, as they would when the loop plays again.
        for (std::size_t i = 0; i < fade; ++i) {
            // At i = 0 the sample is wholly the tail's first one, which follows on from frames -
            // 1, so the jump back to the start is smooth. The start's own sound then takes over
            // evenly.
            const double t = static_cast<double>(i) / static_cast<double>(fade);
            layerMix[i] = layer.notes.empty() ? layerMix[i] * t + layerMix[frames + i] * (1.0 - t)
                                              : layerMix[i] + layerMix[frames + i];
        }
        for (std::size_t i = 0; i < frames; ++i) {
            mix[i] += layerMix[i];
        }
    }
    // The tails were folded into the start already and never added to mix, so this drops only
    // zeros.
    mix.resize(frames);
    double loudest = 0.0;
    for (const double sample : mix) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // Also keeps the scale below from dividing by zero.
    if (loudest <= 0.0) {
        return fail("the layers make no sound");
    }
    // Only the ratio between the layers' gains matters, as the loudest sample always lands on the
    // peak: 0.8 gives 26214. Clamping the peak to 1 keeps samples within 16 bits.
    const double scale = std::clamp(peak, 0.0, 1.0) * 32767.0 / loudest;
    std::vector<std::int16_t> samples(frames);
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [&](double sample) { return static_cast<std::int16_t>(std::lround(sample * scale)); });
    return samples;
}

} // namespace Quorvane::Tools
