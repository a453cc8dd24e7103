/*
 * Keeps the last kFrames frame times in a ring and draws them as stacked bars, with averages and
 * counts below; a timed text notice is drawn separately. Record fills the ring whether or not the
 * overlay is visible, so the graph has a history when it is switched on. Heights grow upwards from
 * the foot of the picture.
 */
#include "engine/render/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Font.h"

namespace engine {

void DebugOverlay::Record(double update, double physics, double render) {
    _samples[size_t(_next)] = {float(update), float(physics), float(render)};
    _next = (_next + 1) % kFrames;
    _count = std::min(_count + 1, kFrames);
}

void DebugOverlay::Draw(UiPass& ui, float pictureHeight, const FrameStats& stats, int objects) {
    if (!visible) return;
    const float barWidth = 4.0f, graphHeight = 140.0f, left = 12.0f;
    const float top = pictureHeight - 12.0f, bottom = top - graphHeight;
    // One pixel per 0.2 ms: the 16.7 ms budget of 60 fps sits at 83 pixels.
    const float pixelsPerSecond = 5000.0f;
    ui.DrawRect({left - 6, bottom - 64}, {left + kFrames * barWidth + 6, top + 6}, {0, 0, 0, 0.6f});
    float sumUpdate = 0, sumPhysics = 0, sumRender = 0;
    for (int i = 0; i < _count; ++i) {
        // Oldest first; adding kFrames keeps the index from going negative. After 121 records
        // _next is 1 and _count 120, so i = 0 reads slot 1.
        const Sample& s = _samples[size_t((_next - _count + i + kFrames) % kFrames)];
        sumUpdate += s.update, sumPhysics += s.physics, sumRender += s.render;
        float x = left + float(i) * barWidth;
        float y = bottom;
        // y is captured by reference, so each bar starts where the last one ended. The stack is
        // cut at the graph's top: 140 pixels, or 28 ms.
        auto bar = [&](float seconds, Color c) {
            float h = std::min(seconds * pixelsPerSecond, top - y);
            if (h <= 0) return;
            ui.DrawRect({x, y}, {x + barWidth - 1, y + h}, c);
            y += h;
        };
        bar(s.physics, {1.0f, 0.6f, 0.2f, 1});
        bar(s.update, {0.3f, 0.8f, 1.0f, 1});
        bar(s.render, {0.5f, 1.0f, 0.4f, 1});
    }
    float budget = bottom + pixelsPerSecond / 60.0f;
    ui.DrawRect({left, budget}, {left + kFrames * barWidth, budget + 1}, {1, 1, 1, 0.8f});
    Font* font = Font::Default();
    if (!font) return;
    // At least 1, so the averages read 0 before the first sample.
    float n = float(std::max(_count, 1));
    std::snprintf(_line, sizeof _line, "update %.2f  physics %.2f  render %.2f ms",
                  1000 * sumUpdate / n, 1000 * sumPhysics / n, 1000 * sumRender / n);
    ui.DrawText(*font, _line, {left, bottom - 24}, 18, Color::White());
    std::snprintf(_line, sizeof _line, "draw calls %d  objects %d  triangles %d", stats.drawCalls,
                  objects, stats.triangles);
    ui.DrawText(*font, _line, {left, bottom - 50}, 18, Color::White());
}

void DebugOverlay::Notice(std::string text, double seconds) {
    _notice = std::move(text);
    _noticeLeft = seconds;
}

void DebugOverlay::DrawNotice(UiPass& ui, float pictureWidth, double dt) {
    if (_noticeLeft <= 0.0) return;
    // Runs down before the font check, so a notice expires even when it cannot be drawn.
    _noticeLeft -= dt;
    Font* font = Font::Default();
    if (!font) return;
    // Broken at spaces into lines that fit the picture at this size.
    const float size = 18.0f, lineHeight = 24.0f, left = 12.0f;
    // Takes a character to be 0.62 of the size wide: a 720 pixel picture leaves 696 / 11.16, so 62
    // per line.
    const size_t perLine = std::max<size_t>(20, size_t((pictureWidth - 2 * left) / (size * 0.62f)));
    std::vector<std::string> lines;
    std::string rest = _notice;
    while (!rest.empty()) {
        size_t cut = rest.size() <= perLine ? rest.size() : rest.rfind(' ', perLine);
        // A word longer than a line is split. The cut stays above 0, so rest shrinks each time and
        // the loop ends.
        if (cut == std::string::npos || cut == 0) cut = std::min(perLine, rest.size());
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, cut);
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    }
    const float height = lineHeight * float(lines.size()) + 12.0f;
    ui.DrawRect({0, 0}, {pictureWidth, height}, {0, 0, 0, 0.75f});
    // The first line goes on top: two lines make height 60 and sit at y 36 and 12.
    for (size_t i = 0; i < lines.size(); ++i)
        ui.DrawText(*font, lines[i], {left, height - 6.0f - lineHeight * float(i + 1) + 6.0f}, size,
                    Color::White());
}

}  // namespace engine
