// Writes every sound of the game: the effects and the two music loops, as 16-bit 48 kHz
// mono WAV files, and prints their levels.
//
//   soundgen [resources/Audio]

#include <cstdio>
#include <filesystem>
#include <string>

#include "Effects.h"
#include "Master.h"
#include "Music.h"

namespace {

// Music sits under the effects: its loudest moments some 5 dB below theirs.
constexpr double kMusicHeardRmsDb = -26.0;

bool Write(const std::filesystem::path& path, const soundgen::Buffer& b) {
    if (!soundgen::WriteWav(path.string(), b)) {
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

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("resources/Audio");
    std::error_code ec;
    fs::create_directories(root / "Sfx", ec);
    fs::create_directories(root / "Music", ec);
    bool ok = true;
    for (const soundgen::Effect& e : soundgen::Effects()) {
        soundgen::Buffer b = e.make();
        soundgen::FinishEffect(b, e.loudestDb);
        ok = Write(root / "Sfx" / (std::string(e.name) + ".wav"), b) && ok;
    }
    soundgen::Buffer game = soundgen::MainGameLoop();
    soundgen::FinishLoop(game, kMusicHeardRmsDb);
    ok = Write(root / "Music" / "MainGame.wav", game) && ok;
    soundgen::Buffer menu = soundgen::MainMenuLoop();
    soundgen::FinishLoop(menu, kMusicHeardRmsDb);
    ok = Write(root / "Music" / "MainMenu.wav", menu) && ok;
    return ok ? 0 : 1;
}
