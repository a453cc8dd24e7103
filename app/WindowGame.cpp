/*
 * Drives the game through a real window, either live or for a single saved picture. A live frame
 * takes in the window's events, sizes the picture, hands the caller's feed the coming time, ticks
 * the scene and then draws only if something changed. The window, renderer, overlay and event pump
 * must be adopted before the first frame is stepped, while sound may follow later. The desktop
 * loop measures and paces these frames; the screenshot path bypasses them, ticking a headless host
 * at a fixed rate and rendering once at the end. Stop requests reach both through RunControl.
 */
#include "app/WindowGame.h"

#include "app/LevelWatcher.h"
#include "app/RunControl.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "engine/ui/Font.h"
#include "engine/ui/Screen.h"
#include "game/core/RootManager.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelManager.h"

namespace app {
namespace {

// The level templates' files are looked at twice a second; a notice stays eight seconds.
constexpr double kLevelPollSeconds = 0.5;
constexpr double kNoticeSeconds = 8.0;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Counts the object itself and everything below it, inactive objects included, so a leaf gives 1.
int CountObjects(const engine::GameObject& go) {
    int n = 1;
    for (auto& child : go.children())
        n += CountObjects(*child);
    return n;
}

// The picture is shaped like the window, so nothing is cut or stretched, with the asked
// resolution's short side as its own: a phone-shaped window gives the 720 x 1280 the
// interface is made for, a landscape one 720 pixels tall.
glm::ivec2 PictureSizeFor(glm::ivec2 window) {
    const int shortSide = std::clamp(engine::Screen::resolutionShortSide(), 64, 4096);
    // A window reported with a zero side counts as one pixel there, which keeps the division below
    // defined.
    const glm::ivec2 w{std::max(window.x, 1), std::max(window.y, 1)};
    // With a short side of 720, a 1920 x 1080 window gives k = 0.667 and a 1280 x 720 picture; a
    // 540 x 1200 one gives k = 1.333 and 720 x 1600.
    const float k = float(shortSide) / float(std::min(w.x, w.y));
    // The sides are clamped separately, so an extremely long window gets a picture that no longer
    // has its shape: 10000 x 100 at 720 would need 72000 pixels across and gets 8192.
    return {std::clamp(int(std::lround(float(w.x) * k)), 64, 8192),
            std::clamp(int(std::lround(float(w.y) * k)), 64, 8192)};
}

// The default sound device, or silence with one line on stderr; what already plays goes on
// on it. The sound libraries' own complaints while probing for a device are kept off the
// terminal.
void OpenSoundDevice() {
    // The engine's own messages are collected here while stderr points at /dev/null, and printed
    // once it is back. The sink holds a reference to this local, so the previous sink must be put
    // back before the function returns.
    std::vector<std::string> said;
    auto previous = engine::Log::SetSink([&](std::string_view m) { said.emplace_back(m); });
    // Text still buffered goes out before the descriptor is switched, or it would be lost; the
    // second flush, before the switch back, keeps the libraries' leftovers from reaching the
    // terminal.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int quiet = open("/dev/null", O_WRONLY);
    // Redirected only when both descriptors were obtained: without the saved copy there would be
    // no way back to the real stderr.
    if (saved >= 0 && quiet >= 0) dup2(quiet, STDERR_FILENO);
    engine::AudioEngine::Switch(engine::AudioBackendKind::Device);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (quiet >= 0) close(quiet);
    engine::Log::SetSink(previous);
    for (auto& line : said)
        std::fprintf(stderr, "railleap: %s\n", line.c_str());
}

// An empty option leaves the font's default path alone. Both callers do this before they make
// their renderer.
void UseFont(const Options& options) {
    if (!options.font.empty()) engine::Font::SetDefaultPath(options.font);
}

// The renderer for the window just opened, or nullptr after one line saying what failed.
std::unique_ptr<engine::SceneRenderer> MakeRenderer(const char* failure) {
    // A constructor that throws becomes a null result here, so callers need only test the pointer.
    try {
        return std::make_unique<engine::SceneRenderer>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "railleap: %s: %s\n", failure, engine::Printable(e.what()).c_str());
        return nullptr;
    }
}

}  // namespace

std::string NoDisplayMessage() {
    return "railleap: no display to open the game window on; play it in a desktop session "
           "with ./play, or watch the bot play here with ./play --headless --bot";
}

WindowFrames::WindowFrames(const Options& options, engine::Scene& scene,
                           const std::function<void(double)>& feed)
    : _options(options), _scene(scene), _feed(feed) {}

// The renderer is set only by Adopt, so frames that never got a window leave the audio engine
// alone. The members then go in reverse order of declaration, which destroys the renderer before
// the window it draws in.
WindowFrames::~WindowFrames() {
    if (_renderer) engine::AudioEngine::Shutdown();
}

// Both parts are held in locals until both exist: if the renderer fails, the window closes on
// return and the members stay empty.
bool WindowFrames::Open(const engine::WindowSettings& settings) {
    std::unique_ptr<engine::Window> window = OpenWindow(settings);
    if (!window) return false;
    std::unique_ptr<engine::SceneRenderer> renderer = OpenRenderer(_options);
    if (!renderer) return false;
    Adopt(std::move(window), std::move(renderer));
    OpenSound();
    return true;
}

std::unique_ptr<engine::Window> WindowFrames::OpenWindow(const engine::WindowSettings& settings) {
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage().c_str());
        std::fprintf(stderr, "railleap: (%s)\n", error.c_str());
    }
    return window;
}

std::unique_ptr<engine::SceneRenderer> WindowFrames::OpenRenderer(const Options& options) {
    UseFont(options);
    return MakeRenderer("cannot draw in this window");
}

// Has to come before the first Step, which uses all four of these members without testing them.
void WindowFrames::Adopt(std::unique_ptr<engine::Window> window,
                         std::unique_ptr<engine::SceneRenderer> renderer) {
    _window = std::move(window);
    _renderer = std::move(renderer);
    _overlay = std::make_unique<engine::DebugOverlay>();
    _events = std::make_unique<engine::EventPump>();
}

void WindowFrames::OpenSound() {
    OpenSoundDevice();
}

bool WindowFrames::Step(double dt) {
    // Positions map through last frame's picture, the one on screen.
    _events->device().SetWindowSize(_window->size());
    engine::WindowEvents events = _events->Pump(_scene.input());
    // A closed window ends the run after this frame, as a stop request does.
    if (events.quit) RunControl::RequestStop();
    // Leaves before the clock, the feed or the scene is touched, though the events have already
    // been pumped into the scene's input.
    if (RunControl::stopRequested()) return false;
    if (events.toggleOverlay) _overlay->visible = !_overlay->visible;
    WatchLevels(dt, events.reload);

    const glm::ivec2 drawable = _window->drawableSize();
    const glm::ivec2 picture = PictureSizeFor(drawable);
    _renderer->SetPictureSize(picture);
    _events->device().SetPictureSize(picture);
    engine::Camera::SetScreenSize(glm::vec2(picture));  // the interface lays out on it
    if (onPicture) onPicture(picture);
    _feed(_scene.clock().time + dt);

    auto updateStart = Clock::now();
    _scene.Tick(dt);
    auto renderStart = Clock::now();
    // Runs on undrawn frames too, so it stays ahead of the early return below.
    _renderer->Advance(_scene, float(dt));
    // The overlay's figures and the notice's fade change every frame; a window shown again
    // lost its picture.
    if (_overlay->visible || _overlay->noticeShowing() || events.exposed) _unchanged.Forget();
    // MustDraw stands first so that it is called every frame, even when finishDrawing forces the
    // drawing anyway.
    _drew = _unchanged.MustDraw(_scene, picture, drawable) || finishDrawing;
    if (!_drew) return true;
    _renderer->Render(_scene);
    if (_overlay->visible || _overlay->noticeShowing()) {
        int objects = 0;
        // The whole scene is walked for this count, so it is skipped when only a notice is
        // showing.
        if (_overlay->visible)
            for (auto& root : _scene.roots())
                objects += CountObjects(*root);
        engine::UiPass& ui = _renderer->ui();
        ui.Begin(glm::vec2(picture));
        _overlay->Draw(ui, float(picture.y), _renderer->stats(), objects);
        _overlay->DrawNotice(ui, float(picture.x), dt);
        ui.End();
    }
    _renderer->Present(drawable);
    _window->SwapBuffers();
    if (finishDrawing) _renderer->Finish();
    auto renderEnd = Clock::now();
    // The tick's time includes the fixed steps, so they are taken out to show separately: a 5 ms
    // tick with 2 ms of them is recorded as 3 and 2. Recording comes after the overlay is drawn,
    // so it shows figures from earlier frames.
    double physics = _scene.fixedStepSeconds();
    _overlay->Record(std::max(0.0, Seconds(renderStart - updateStart) - physics), physics,
                     Seconds(renderEnd - renderStart));
    return true;
}

// With `now` set, the files are polled even when watching is off or the interval has not passed.
void WindowFrames::WatchLevels(double dt, bool now) {
    if (!watchLevels && !now) return;
    const game::LevelManager* lm = game::RootManager::Of(_scene).levelManager.get();
    if (!lm) return;
    // Made on first use, because the level count is known only once the scene has a level manager.
    if (!_levels) _levels = std::make_unique<LevelWatcher>(lm->levelCount());
    _sinceLevelsPolled += dt;
    if (!now && _sinceLevelsPolled < kLevelPollSeconds) return;
    // Starts a full interval again after a forced poll as well; at 60 frames a second that is
    // about 30 frames.
    _sinceLevelsPolled = 0.0;
    std::string notice;
    for (const std::string& line : _levels->Poll()) {
        std::fprintf(stderr, "railleap: %s\n", engine::Printable(line).c_str());
        notice += (notice.empty() ? "" : " / ") + line;
    }
    if (!notice.empty()) _overlay->Notice(notice, kNoticeSeconds);
    // Comes after the poll so that the level is set up from what was just read, and happens even
    // when the poll had nothing to report.
    if (now)
        if (game::GameplayManager* gm = game::RootManager::Of(_scene).gameplayManager.get())
            gm->ReloadLevel();
}

int WindowDriver::Run(engine::Scene& scene, const std::function<void(double)>& feed) {
    engine::WindowSettings settings;
    settings.vsync = engine::Screen::vSyncCount > 0;
    if (_options.screen) settings.size = {_options.screen->width, _options.screen->height};
    WindowFrames frames(_options, scene, feed);
    if (!frames.Open(settings)) return 1;

    // A negative limit means none; a limit of 0 frames opens the window and ends without stepping.
    const long long maxFrames = _options.frames ? *_options.frames : -1;
    const double maxSeconds = _options.seconds ? *_options.seconds : -1.0;
    auto last = Clock::now();
    auto nextFrame = last;
    for (long long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        auto now = Clock::now();
        // The first pass measures almost nothing and is raised to 0.0001 s; a long stall is cut to
        // the maximum, so game time falls behind real time instead of jumping.
        double dt = std::clamp(Seconds(now - last), 1e-4, double(engine::Time::maximumDeltaTime));
        last = now;
        // Stops before the frame that would pass the limit: with 2 seconds asked, a clock at 1.99
        // and a dt of 0.016 ends the run. The small margin lets a sum that rounds just above the
        // limit still run.
        if (maxSeconds >= 0 && scene.clock().time + dt > maxSeconds + 1e-9) break;
        if (!frames.Step(dt)) break;

        // The frame cap: wait out the rest of this frame's share of a second.
        if (engine::Screen::targetFrameRate > 0) {
            auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / engine::Screen::targetFrameRate));
            // The deadline advances from the previous deadline, not from now, so a sleep that
            // overruns slightly does not lower the average rate.
            nextFrame += period;
            auto after = Clock::now();
            if (nextFrame < after - period) nextFrame = after;  // fell behind: do not catch up
            std::this_thread::sleep_until(nextFrame);
        }
    }
    return 0;
}

int ScreenshotDriver::Run(engine::Scene& scene, const std::function<void(double)>& feed) {
    std::string error;
    engine::WindowSettings settings;
    settings.hidden = true;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "railleap: cannot take a screenshot: %s\n", error.c_str());
        return 1;
    }
    UseFont(_options);
    std::unique_ptr<engine::SceneRenderer> renderer = MakeRenderer("cannot take a screenshot");
    if (!renderer) return 1;
    // The picture is the headless screen itself (--screen, 720 x 1280 by default).
    renderer->SetPictureSize({engine::Screen::width, engine::Screen::height});
    // Set before the first frame runs, so the scene's screen has the size the renderer will draw.
    engine::Screen::SetSize(renderer->pictureSize().x, renderer->pictureSize().y);
    const double at = _options.at ? *_options.at : 0.0;
    engine::HeadlessHost host(scene);
    host.beforeFrame = [&](long long, double time) { feed(time); };
    // The frame whose time reaches --at, and at least the first one.
    const long long frames = std::max(1LL, (long long)std::floor(at * 60.0 + 1e-6));
    // A time of 1.5 gives 90 frames and 0 gives one; the 1e-6 saves a frame when the product falls
    // just short of a whole number. A stop request ends the loop early, and the picture reached by
    // then is still written.
    for (long long i = 0; i < frames && !RunControl::stopRequested(); ++i) {
        host.RunFrames(1);
        renderer->Advance(scene, float(engine::HeadlessHost::kFrameTime));
    }
    renderer->Render(scene);
    glm::ivec2 size = renderer->pictureSize();
    if (!engine::PngWriter::Write(_options.screenshot, size.x, size.y, renderer->ReadPixels(),
                                  error)) {
        std::fprintf(stderr, "railleap: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
