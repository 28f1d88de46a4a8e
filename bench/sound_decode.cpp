// Decoding a one-minute stereo track (Ogg Vorbis, MP3 where this libsndfile writes it, and 16-bit CAF)
// whole, as the sample loader does, through the file handler and the decoder, against libsndfile decoding
// the same file straight into a buffer: the ratio is what our reading and copying cost on top of the
// decoding itself.
#include "../tests/support/TempFolder.h"
#include "engine/audio/SoundFile.h"
#include "engine/foundation/files/FileHandler.h"
#include "platform/audio/DecodedSoundFile.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kSeconds = 60;

struct Track
{
    const char* name;
    int format;
};

constexpr Track kTracks[] = {
    {"track.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"track.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    {"track.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
};

// The tracks in a bundle of their own: two tones and a little noise, so the encoders have work to do.
class Bundle
{
public:
    Bundle()
    {
        std::vector<short> frames(static_cast<size_t>(kRate) * kSeconds * kChannels);
        uint32_t noise = 1;
        for (size_t i = 0; i < frames.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(i / kChannels) / kRate;
            frames[i] = static_cast<short>(6000 * std::sin(2 * M_PI * 220 * t) +
                                           3000 * std::sin(2 * M_PI * (i % 2 ? 331 : 277) * t) +
                                           static_cast<int>(noise >> 24) - 128);
        }
        for (const Track& track : kTracks) {
            SF_INFO info{};
            info.samplerate = kRate;
            info.channels = kChannels;
            info.format = track.format;
            const std::string path = m_folder / ("Bundle/" + std::string(track.name));
            m_folder.Write(std::string("Bundle/") + track.name, "");
            if (!sf_format_check(&info))
                continue;
            SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
            if (!file)
                continue;
            // In pieces: the Vorbis encoder does not take a minute at once.
            constexpr size_t kPiece = 4096;
            for (size_t frame = 0; frame < frames.size() / kChannels; frame += kPiece) {
                const size_t count = std::min(kPiece, frames.size() / kChannels - frame);
                sf_writef_short(file, frames.data() + frame * kChannels, static_cast<sf_count_t>(count));
            }
            sf_close(file);
        }
        vek::FileHandler::Init(m_folder / "Bundle", m_folder / "user");
        vek::FileHandler::ScanBundle();
        vek::SoundFile::SetDecoderFactory([] { return std::make_shared<vek::DecodedSoundFile>(); });
    }

    std::string FullPath(const char* name) const { return m_folder / ("Bundle/" + std::string(name)); }

private:
    vek::test::TempFolder m_folder;
};

const Bundle& SharedBundle()
{
    static const Bundle bundle;
    return bundle;
}

void DecodeThroughTheSoundFile(benchmark::State& state)
{
    SharedBundle();
    const Track& track = kTracks[state.range(0)];
    state.SetLabel(track.name);
    std::vector<uint8_t> data;
    for (auto _ : state) {
        const std::shared_ptr<vek::SoundFile> file = vek::SoundFile::Create(track.name);
        if (!file) {
            state.SkipWithError("this libsndfile writes no such file");
            break;
        }
        benchmark::DoNotOptimize(file->ReadAll(data));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(DecodeThroughTheSoundFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void DecodeWithBareLibsndfile(benchmark::State& state)
{
    const Track& track = kTracks[state.range(0)];
    state.SetLabel(track.name);
    const std::string path = SharedBundle().FullPath(track.name);
    std::vector<short> frames;
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) {
            state.SkipWithError("this libsndfile writes no such file");
            break;
        }
        frames.resize(static_cast<size_t>(info.frames) * info.channels);
        benchmark::DoNotOptimize(sf_readf_short(file, frames.data(), info.frames));
        sf_close(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frames.size() * sizeof(short)));
}
BENCHMARK(DecodeWithBareLibsndfile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
