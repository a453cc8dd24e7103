// The game's page: the resources preloaded at /resources, the player's store in /data,
// which the page keeps in the browser's IndexedDB (web/shell.html reads it in before main).
#include <emscripten.h>

#include <cstdio>

#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "app/WebGame.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Screen.h"
#include "game/data/PlayerPreferences.h"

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

// The screen's safe area in pixels from the bottom left, "x y width height", for the same.
EMSCRIPTEN_KEEPALIVE const char* railleap_safe_area() {
    static char text[96];
    const engine::Rect area = engine::Screen::safeArea();
    std::snprintf(text, sizeof text, "%g %g %g %g", area.x, area.y, area.width, area.height);
    return text;
}
}

// Runs the game; the browser's frames go on after main has gone. Returns only when the
// game could not start, and the page says so.
int main() {
    static app::Options options;
    options.resources = "/resources";
    options.dataDir = "/data";
    // The benchmark page (?benchmark=N) has the bot play N frames, on a store of its own.
    const int benchmarkFrames = EM_ASM_INT({ return Module.benchmarkFrames | 0; });
    if (benchmarkFrames > 0) {
        options.bot = true;
        options.seed = 7;
        options.dataDir = "/tmp/benchmark";
    }
    static app::WebDriver driver(options);
    driver.Benchmark(benchmarkFrames);
    const int status = app::RunHeadless(options, &driver);
    EM_ASM({ Module.showError("The game could not start (status " + $0 + ")."); }, status);
    return status;
}
