// The game's page: the resources preloaded at /resources, the player's store in /data,
// which the page keeps in the browser's IndexedDB (web/shell.html reads it in before main).
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string_view>

#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "app/ResourceWarmup.h"
#include "app/WebGame.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/ui/GUIManager.h"

namespace {

const engine::GameObject* FindActive(const engine::GameObject& at, std::string_view name) {
    for (const auto& child : at.children()) {
        if (!child->activeInHierarchy()) continue;
        if (child->name == name) return child.get();
        if (const engine::GameObject* below = FindActive(*child, name)) return below;
    }
    return nullptr;
}

}  // namespace

extern "C" {

// The page's safe-area insets (CSS pixels) on a page `pageWidth` CSS pixels wide.
EMSCRIPTEN_KEEPALIVE void railleap_set_safe_area(float top, float right, float bottom, float left,
                                                 float pageWidth) {
    app::WebDriver::SetSafeAreaInsets(top, right, bottom, left, pageWidth);
}

// The player's progress as the game keeps it, for the page's own test: "level L coins C".
EMSCRIPTEN_KEEPALIVE const char* railleap_progress() {
    static char text[64];
    const game::PlayerPreferences& prefs = game::PlayerPreferences::Instance();
    std::snprintf(text, sizeof text, "level %d coins %d", prefs.GetLevel(), prefs.GetCoins());
    return text;
}

// The page could not keep the store in the browser's storage: 0, a write was refused (a full
// quota); 1, the saved store could not be read, so the page keeps it untouched and this run
// is not saved. The game shows the player its notice. Called once the game runs.
EMSCRIPTEN_KEEPALIVE void railleap_store_notice(int what) {
    game::PlayerPreferences::Instance().AddNotice(what == 0 ? engine::StoreNotice::NotSaved
                                                            : engine::StoreNotice::CannotSave);
}

// The page was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void railleap_set_visible(int visible) {
    app::WebDriver::SetVisible(visible != 0);
}

// For the page's own test: frames drawn so far, and the game's clock in seconds.
EMSCRIPTEN_KEEPALIVE double railleap_frames_drawn() {
    return double(app::WebDriver::framesDrawn());
}
EMSCRIPTEN_KEEPALIVE double railleap_game_time() {
    return app::WebDriver::gameTime();
}

// For the same: the centre of the first active interface object named `name` under the
// canvas, in pixels from the bottom left, "x y"; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* railleap_ui_point(const char* name) {
    static char text[64];
    text[0] = 0;
    game::RootManager* root = game::RootManager::Current();
    game::GUIManager* ui = root ? root->uiManager.get() : nullptr;
    const engine::GameObject* found = ui ? FindActive(ui->gameObject(), name) : nullptr;
    if (found) {
        const glm::vec2 at = engine::PixelRectOf(*found).center();
        std::snprintf(text, sizeof text, "%g %g", at.x, at.y);
    }
    return text;
}

// The screen's safe area in pixels from the bottom left, "x y width height", for the same.
EMSCRIPTEN_KEEPALIVE const char* railleap_safe_area() {
    static char text[96];
    const engine::Rect area = engine::Screen::safeArea();
    std::snprintf(text, sizeof text, "%g %g %g %g", area.x, area.y, area.width, area.height);
    return text;
}
}

namespace {

app::Options g_options;
app::WebDriver* g_driver = nullptr;
app::ResourceWarmup* g_warmup = nullptr;

// Runs the game; the browser's frames go on after this task has gone. Returns only when the
// game could not start, and the page says so.
void Play(void*) {
    const int status = app::RunHeadless(g_options, g_driver);
    EM_ASM({ Module.showError("The game could not start (status " + $0 + ")."); }, status);
}

// The resources are read ahead in tasks short enough that the page never stands still, and
// the game starts in the task after the last.
void WarmUp(void*) {
    constexpr double kTaskSeconds = 0.005;
    if (g_warmup->Step(kTaskSeconds)) {
        emscripten_async_call(WarmUp, nullptr, 0);
        return;
    }
    EM_ASM({
        if (Module.startupStep) Module.startupStep();
    });
    emscripten_async_call(Play, nullptr, 0);
}

void CannotStart() {
    EM_ASM({ Module.showError("The game could not start (status 1)."); });
}

// The window and its renderer open first, each in a task of its own, so that the GPU side
// builds the renderer's programs while the resources are read and the scene loads.
void OpenRenderer(void*) {
    if (!g_driver->OpenRenderer()) return CannotStart();
    emscripten_async_call(WarmUp, nullptr, 0);
}

void OpenWindow(void*) {
    if (!g_driver->OpenWindow()) return CannotStart();
    emscripten_async_call(OpenRenderer, nullptr, 0);
}

}  // namespace

int main() {
    g_options.resources = "/resources";
    g_options.dataDir = "/data";
    // The benchmark page (?benchmark=N) has the bot play N frames, on a store of its own.
    const int benchmarkFrames = EM_ASM_INT({ return Module.benchmarkFrames | 0; });
    if (benchmarkFrames > 0) {
        g_options.bot = true;
        g_options.seed = 7;
        g_options.dataDir = "/tmp/benchmark";
    }
    static app::WebDriver driver(g_options);
    driver.Benchmark(benchmarkFrames);
    g_driver = &driver;
    // A root that is not there is the game's own error to tell, when it starts.
    static std::optional<app::ResourceWarmup> warmup;
    if (engine::Resources::SetRoot(g_options.resources)) warmup.emplace();
    if (!warmup) {
        Play(nullptr);
        return 1;
    }
    g_warmup = &*warmup;
    emscripten_async_call(OpenWindow, nullptr, 0);
    emscripten_exit_with_live_runtime();
    return 0;
}
