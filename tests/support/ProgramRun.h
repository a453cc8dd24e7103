#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/ImageDecoder.h"

namespace testing_support {

// A scratch folder per test and a way to run a program in it: the base of the scenarios
// that play the real railleap binary and read what it leaves behind.
class ProgramTest : public ::testing::Test {
  protected:
    struct Run {
        int status = -1;  // exit status; -1 when the program did not exit normally
        std::string out, errors;
    };

    // `kind` names the folder ("railleap-<kind>-<pid>-<test>") so parallel runs never meet.
    explicit ProgramTest(std::string kind) : _kind(std::move(kind)) {}

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("railleap-" + _kind + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs `prefix binary args` through the shell, keeping stdout and stderr. prefix holds
    // what the shell puts before the program (variable assignments, `env ...`).
    Run RunProgram(const std::string& prefix, const std::string& binary, const std::string& args) {
        const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const std::string cmd =
            prefix + binary + " " + args + " >" + out.string() + " 2>" + err.string();
        Run r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Read(out);
        r.errors = Read(err);
        return r;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The game's own screenshot (`railleap --screenshot`, drawn on SDL's offscreen driver with
    // no sound) of a run with `args` and its store in the folder; the run is kept in `run`.
    // The picture is empty when none was written. The GL driver's kept blocks would fail the run at
    // exit under the leak checker, so it runs without; the headless scenarios check the
    // game's own.
    engine::Sprite RunScreenshot(const std::string& args, Run& run) {
        const std::filesystem::path shot = dir / "shot.png";
        std::filesystem::remove(shot);
        run = RunProgram(
            "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 ",
            RAILLEAP_BINARY,
            "--data-dir " + (dir / "data").string() + " --screenshot " + shot.string() + " " +
                args);
        if (!std::filesystem::exists(shot)) return {};
        return engine::ImageDecoder::DecodePng(Read(shot));
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }

    std::filesystem::path dir;

  private:
    std::string _kind;
};

}  // namespace testing_support
