// Writes every sound of the game: the effects and the two music loops, as 48 kHz mono Ogg
// Vorbis files, and prints their levels. --pcm also writes each as a 16-bit WAV beside it,
// the generator's exact output, to listen to or to measure the encoding against.
//
//   soundgen [--pcm] [resources/Audio]

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "Effects.h"
#include "Master.h"
#include "Music.h"
#include "VorbisWriter.h"
#include "common/FolderArgument.h"

namespace {

// Music sits under the effects: its loudest moments some 5 dB below theirs.
constexpr double kMusicHeardRmsDb = -26.0;

// Vorbis quality: every audible 20 ms of a decoded sound stays within a decibel of the
// generator's. The music holds that at 0.4 (some 60 kbit/s for mono); the short effects,
// with hard attacks, are given 0.6, which costs little.
constexpr float kMusicQuality = 0.4f;
constexpr float kEffectQuality = 0.6f;

bool g_pcm = false;

bool Write(const std::filesystem::path& stem, const soundgen::Buffer& b, float quality) {
    std::filesystem::path path = stem;
    path += ".ogg";
    std::filesystem::path wav = stem;
    wav += ".wav";
    if (!soundgen::WriteVorbis(path.string(), b, quality) ||
        (g_pcm && !soundgen::WriteWav(wav.string(), b))) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    const soundgen::Levels l = soundgen::Measure(b);
    std::printf(
        "%-28s %6.2f s  peak %6.1f  rms %6.1f  loudest %6.1f  start %6.1f  end %6.1f dBFS\n",
        path.filename().string().c_str(), l.seconds, l.peakDb, l.rmsDb, l.loudestDb, l.startDb,
        l.endDb);
    return true;
}

constexpr const char* kUsage =
    "usage: soundgen [--pcm] [AUDIO_DIR]\n"
    "Writes the game's sound effects and music loops as Ogg Vorbis under AUDIO_DIR\n"
    "(default resources/Audio), in Sfx/ and Music/, and prints their levels.\n"
    "  --pcm   also write each sound as a 16-bit WAV beside it\n";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int arg = 1;
    if (arg < argc && std::string_view(argv[arg]) == "--pcm") {
        g_pcm = true;
        ++arg;
    }
    const tools::FolderArgument args =
        tools::ReadFolderArgument(argc, argv, arg, "soundgen", "resources/Audio", kUsage);
    if (args.exitNow >= 0) return args.exitNow;
    const fs::path root = args.folder;
    std::error_code ec;
    fs::create_directories(root / "Sfx", ec);
    fs::create_directories(root / "Music", ec);
    bool ok = true;
    for (const soundgen::Effect& e : soundgen::Effects()) {
        soundgen::Buffer b = e.make();
        soundgen::FinishEffect(b, e.loudestDb);
        ok = Write(root / "Sfx" / e.name, b, kEffectQuality) && ok;
    }
    soundgen::Buffer game = soundgen::MainGameLoop();
    soundgen::FinishLoop(game, kMusicHeardRmsDb);
    ok = Write(root / "Music" / "MainGame", game, kMusicQuality) && ok;
    soundgen::Buffer menu = soundgen::MainMenuLoop();
    soundgen::FinishLoop(menu, kMusicHeardRmsDb);
    ok = Write(root / "Music" / "MainMenu", menu, kMusicQuality) && ok;
    return ok ? 0 : 1;
}
