#include "app/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/WindowGame.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/Haptics.h"
#include "engine/store/OpenPlayerStore.h"
#include "engine/ui/Screen.h"

namespace app {
namespace {

struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0, pageWidth = 0;
};
Insets g_insets;

// The insets as the screen's safe area on a picture of `picture` pixels that fills the page.
void ApplySafeArea(glm::ivec2 picture) {
    const Insets& in = g_insets;
    if (in.pageWidth <= 0 || (in.top <= 0 && in.right <= 0 && in.bottom <= 0 && in.left <= 0)) {
        engine::Screen::ResetSafeArea();
        return;
    }
    const float scale = float(picture.x) / in.pageWidth;
    const float left = std::max(in.left, 0.0f) * scale, right = std::max(in.right, 0.0f) * scale;
    const float top = std::max(in.top, 0.0f) * scale, bottom = std::max(in.bottom, 0.0f) * scale;
    // Insets that leave nothing (a page being laid out) are not a safe area.
    if (!engine::Screen::SetSafeArea(
            {left, bottom, float(picture.x) - left - right, float(picture.y) - top - bottom}))
        engine::Screen::ResetSafeArea();
}

// What the store's files look like now: a commit grows the log or, once it is folded in,
// rewrites the file.
std::string StoreStamp(const std::string& dataDir) {
    std::string stamp;
    for (const char* suffix : {"", "-wal"}) {
        const std::string path =
            (std::filesystem::path(dataDir) / engine::kPlayerStoreFile).string() + suffix;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            stamp += "-;";
            continue;
        }
        stamp += std::to_string(info.st_size) + "," + std::to_string(info.st_mtim.tv_sec) + "." +
                 std::to_string(info.st_mtim.tv_nsec) + ";";
    }
    return stamp;
}

std::string g_storeStamp;

WebDriver* g_driver = nullptr;
long long g_framesDrawn = 0;

// The page's loading bar counts these steps of the start-up after its downloads.
void StartupStep() {
    EM_ASM({
        if (Module.startupStep) Module.startupStep();
    });
}

// Whether the GPU side has done the opening's work, or has been waited for long enough.
bool GpuCaughtUp() {
    return EM_ASM_INT({
        var fence = Module.openingFence;
        if (!fence) return 1;
        if (GLctx.getSyncParameter(fence, GLctx.SYNC_STATUS) != GLctx.SIGNALED &&
            performance.now() < Module.openingFenceUntil)
            return 0;
        GLctx.deleteSync(fence);
        Module.openingFence = null;
        return 1;
    });
}

}  // namespace

WebDriver::WebDriver(const Options& options) : _options(options) {}
WebDriver::~WebDriver() = default;

void WebDriver::SetSafeAreaInsets(float top, float right, float bottom, float left,
                                  float pageWidth) {
    g_insets = {top, right, bottom, left, pageWidth};
}

void WebDriver::SetVisible(bool visible) {
    if (!g_driver) return;
    if (visible) {
        // Away time is no game time: the next frame is measured from now.
        g_driver->_last = emscripten_get_now();
        emscripten_resume_main_loop();
    } else {
        emscripten_pause_main_loop();
    }
}

long long WebDriver::framesDrawn() {
    return g_framesDrawn;
}

double WebDriver::gameTime() {
    return g_driver && g_driver->_scene ? g_driver->_scene->clock().time : 0.0;
}

// The canvas's drawing buffer: the page's pixels, but never wider than the picture the game
// draws, which the browser then scales to the page: a 3x phone fills two fifths of the pixels.
void WebDriver::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth <= 0 || cssHeight <= 0)
        return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const double pixels = cssWidth * ratio;
    const double scale = ratio * std::min(1.0, double(engine::Screen::resolutionWidth) / pixels);
    const int width = std::max(1, int(std::lround(cssWidth * scale)));
    const int height = std::max(1, int(std::lround(cssHeight * scale)));
    int now = 0, nowHeight = 0;
    emscripten_get_canvas_element_size("#canvas", &now, &nowHeight);
    if (now != width || nowHeight != height)
        emscripten_set_canvas_element_size("#canvas", width, height);
}

int WebDriver::Run(engine::Scene& scene, const std::function<void(double)>& feed) {
    _feed = feed;
    _scene = &scene;
    g_driver = this;
    StartupStep();  // the scene is loaded
    // The call does not return: the browser runs Frame each animation frame, and what the
    // callers hold on the stack stays.
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebDriver*>(self)->Frame(); }, this,
                                 0, true);
    return 0;
}

bool WebDriver::OpenWindow() {
    engine::WindowSettings settings;
    settings.vsync = true;  // the browser's animation frames
    _window = WindowFrames::OpenWindow(settings);
    if (!_window) return false;
    StartupStep();
    return true;
}

bool WebDriver::OpenRenderer() {
    _renderer = WindowFrames::OpenRenderer(_options);
    if (!_renderer) return false;
    // The renderer's programs are built by the browser's GPU side after the call returns,
    // and the first frame's first question to it would wait for all of them: a fence tells
    // when it has caught up, without waiting.
    EM_ASM({
        Module.openingFence = GLctx.fenceSync(GLctx.SYNC_GPU_COMMANDS_COMPLETE, 0);
        Module.openingFenceUntil = performance.now() + 5000;
        GLctx.flush();
    });
    StartupStep();
    return true;
}

void WebDriver::Frame() {
    // The window and the renderer were opened before the scene was loaded; the first
    // animation frame takes them over, the frames after it draw nothing until the GPU side
    // has caught up, and the next plays the game's first frame.
    if (!_frames) {
        _frames = std::make_unique<WindowFrames>(_options, *_scene, _feed);
        _frames->onPicture = ApplySafeArea;
        _frames->finishDrawing = _benchmarkFrames > 0;
        _frames->watchLevels = false;  // the page's files never change
        _frames->Adopt(std::move(_window), std::move(_renderer));
        engine::Haptics::SetBackend([] {
            EM_ASM({
                if (Module.vibrate) Module.vibrate();
            });
        });
        g_storeStamp = StoreStamp(_options.dataDir);
        StartupStep();
        return;
    }
    if (!_caughtUp) {
        if (!GpuCaughtUp()) return;
        _caughtUp = true;
        StartupStep();
        _last = emscripten_get_now();
        return;
    }
    const double now = emscripten_get_now();
    double dt = std::clamp((now - _last) / 1000.0, 1e-4, double(engine::Time::maximumDeltaTime));
    if (_benchmarkFrames > 0) dt = 1.0 / 60.0;
    _last = now;
    FitCanvas();
    if (!_frames->Step(dt)) {
        emscripten_cancel_main_loop();
        return;
    }
    // The page's loading time ends with the first picture.
    if (_frames->drew() && ++g_framesDrawn == 1) {
        EM_ASM({ Module.firstFrameAt = performance.now(); });
        _firstFrameAt = now;
        StartupStep();
    }
    MaybeOpenSound(now);
    if (_benchmarkFrames > 0) Measured(emscripten_get_now() - now);
    // A frame that committed to the store writes it through to the browser's storage.
    std::string stamp = StoreStamp(_options.dataDir);
    if (stamp != g_storeStamp) {
        g_storeStamp = std::move(stamp);
        EM_ASM({
            if (Module.writeStore) Module.writeStore();
        });
    }
}

// Browsers play nothing before the player's first touch, click or key, so the device waits
// for it (or for a few seconds of play, where a browser lets a page play on its own); it
// opens in a task of its own, and what plays silently until then goes on on it.
void WebDriver::MaybeOpenSound(double now) {
    constexpr double kUntouchedMs = 5000.0;
    if (_soundOpening || g_framesDrawn == 0) return;
    const bool wanted = EM_ASM_INT({ return Module.soundWanted ? 1 : 0; }) != 0;
    if (!wanted && now - _firstFrameAt < kUntouchedMs) return;
    _soundOpening = true;
    emscripten_async_call(
        [](void* self) {
            static_cast<WebDriver*>(self)->_frames->OpenSound();
            EM_ASM({
                if (Module.soundOpened) Module.soundOpened();
            });
        },
        this, 0);
}

void WebDriver::Measured(double milliseconds) {
    constexpr long long kWarmFrames = 60;
    if (++_frame <= kWarmFrames || int(_times.size()) >= _benchmarkFrames) return;
    _times.push_back(milliseconds);
    if (int(_times.size()) < _benchmarkFrames) return;
    std::vector<double> sorted = _times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    EM_ASM({ Module.reportBenchmark($0, $1, $2); }, int(sorted.size()), median, p99);
}

}  // namespace app
