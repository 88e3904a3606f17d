/*
 * Converts between WAV bytes and interleaved 16-bit samples. Decode walks the chunks in file
 * order, needs the format before the data and returns at the first data chunk; Encode writes a
 * fixed 44-byte header and then the samples. Both go through helpers that handle little-endian
 * values byte by byte, whatever the machine's own byte order.
 */
#include "platform/audio/WavCodec.h"

#include <cstring>
#include <fmt/format.h>

namespace Platform {

namespace {

std::uint32_t U32(std::string_view bytes, std::size_t at) {
    // Reading as unsigned keeps bytes above 127 from turning negative. Bytes 44 AC 00 00 (hex)
    // give 44100. The caller must make sure four bytes are there.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8u) | (std::uint32_t{b[2]} << 16u) |
           (std::uint32_t{b[3]} << 24u);
}

std::uint16_t U16(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8u));
}

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8u * static_cast<unsigned>(i))) & 0xffu);
    }
}

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xffu);
    out += static_cast<char>((value >> 8u) & 0xffu);
}

} // namespace

std::optional<WavCodec::Pcm> WavCodec::Decode(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    Pcm pcm;
    bool haveFormat = false;
    std::size_t at = 12;
    // A tail of fewer than 8 bytes cannot hold a chunk header and ends the walk.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, while
        // adding size to body might where std::size_t is 32 bits.
        if (size > bytes.size() - body) {
            error = fmt::format("the '{}' chunk at byte {} runs past the end of the file", id, at);
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "the format chunk is too short";
                return std::nullopt;
            }
            const int format = U16(bytes, body);
            pcm.channels = U16(bytes, body + 2);
            pcm.sampleRate = static_cast<int>(U32(bytes, body + 4));
            const int bits = U16(bytes, body + 14);
            if (format != 1 || bits != 16) {
                error = fmt::format("only 16-bit PCM is read (format {}, {} bits)", format, bits);
                return std::nullopt;
            }
            if (pcm.channels != 1 && pcm.channels != 2) {
                error = fmt::format("{} channels (1 or 2 are read)", pcm.channels);
                return std::nullopt;
            }
            // A rate too large for int turns negative in the cast and is rejected here as well.
            if (pcm.sampleRate < 8000 || pcm.sampleRate > 96000) {
                error = fmt::format("sample rate {} Hz is outside 8000..96000", pcm.sampleRate);
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return std::nullopt;
            }
            const std::size_t frameBytes = 2u * static_cast<std::size_t>(pcm.channels);
            // Rounds down, dropping an incomplete last frame: 10 bytes of stereo give 2 frames, or
            // 4 samples.
            const std::size_t frames = size / frameBytes;
            if (frames == 0) {
                error = "the clip has no samples";
                return std::nullopt;
            }
            pcm.samples.resize(frames * static_cast<std::size_t>(pcm.channels));
            for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
                pcm.samples[i] = static_cast<std::int16_t>(U16(bytes, body + 2 * i));
            }
            return pcm;
        }
        // Unknown chunks are skipped: one of 5 bytes moves on by 6.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::string WavCodec::Encode(int sampleRate, int channels, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 plus the data: 400 data
    // bytes give 436.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 22050 Hz stereo has 4 bytes per frame, giving 88200.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    out += "data";
    // Two bytes per sample make this even, so no padding byte is needed.
    Put32(out, dataBytes);
    for (const std::int16_t sample : samples) {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

} // namespace Platform
