/*
 * Keeps a colour and depth image of unchanging parts in a framebuffer of its own and decides frame
 * by frame whether that image still fits. BeginFrame opens a frame, Settled then takes the parts
 * one at a time, and Decide compares the settled ones with those the image was built from. After
 * Rebuild, BeginRebuild prepares the framebuffer for drawing; CopyInto and RestoreInto carry the
 * result to a target.
 */
#include "engine/render/StillLayer.h"

#include <algorithm>

#include "engine/render/GlApi.h"

namespace engine {

StillLayer::~StillLayer() {
    if (_fbo) {
        glDeleteFramebuffers(1, &_fbo);
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depth);
    }
}

void StillLayer::BeginFrame(glm::ivec2 size, const Signature& view) {
    ++_frame;
    // A new size or view restarts the wait for the whole picture: a change in frame 100 keeps
    // Settled false until frame 108.
    if (size != _size || view != _view) {
        _size = size;
        _view = view;
        _viewSince = _frame;
    }
    _settled.clear();
    // Parts not drawn for a while are forgotten, so the table follows the scene.
    if (_frame % 256 == 0)
        std::erase_if(_seen, [&](const auto& entry) { return entry.second.last + 64 < _frame; });
}

bool StillLayer::Settled(ObjectId renderer, uint32_t part, const glm::mat4& model,
                         const std::array<float, 16>& look) {
    auto [it, added] = _seen.try_emplace(Key{renderer, part}, Seen{model, look, _frame, _frame});
    Seen& seen = it->second;
    // A gap in drawing counts as a change, since last must be the frame just before. A second call
    // for the same part in one frame also restarts its wait, so ask once per part and frame.
    if (!added && (seen.model != model || seen.look != look || seen.last + 1 != _frame)) {
        seen.model = model;
        seen.look = look;
        seen.since = _frame;
    }
    seen.last = _frame;
    const bool settled =
        _frame - seen.since >= kSettleFrames && _frame - _viewSince >= kSettleFrames;
    if (settled) _settled.push_back({renderer, part});
    return settled;
}

StillLayer::Use StillLayer::Decide() {
    if (_settled.empty()) return Use::None;
    // Sorting makes the comparison independent of draw order. BeginRebuild copies this sorted list
    // into _built, so Decide has to run before it.
    std::sort(_settled.begin(), _settled.end());
    if (_valid && _settled == _built && _builtView == _view && _builtSize == _size)
        return Use::Reuse;
    return Use::Rebuild;
}

void StillLayer::EnsureTarget() {
    if (!_fbo) {
        glGenFramebuffers(1, &_fbo);
        glGenRenderbuffers(1, &_color);
        glGenRenderbuffers(1, &_depth);
    }
    if (_builtSize == _size && _valid) return;
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _size.x, _size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _size.x, _size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
}

void StillLayer::BeginRebuild(const float (&background)[4]) {
    if (_builtSize != _size) _valid = false;
    // Has to come before _builtSize is overwritten below, because EnsureTarget compares it with
    // _size to tell whether the storage must be allocated again.
    EnsureTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _size.x, _size.y);
    glClearColor(background[0], background[1], background[2], background[3]);
    // glClear obeys the depth mask; with depth writes off the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _built = _settled;
    _builtView = _view;
    _builtSize = _size;
    // If the framebuffer is incomplete, _valid stays false and the next Decide with settled parts
    // answers Rebuild, not Reuse.
    _valid = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void StillLayer::CopyInto(unsigned target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL blits depth only with GL_NEAREST.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void StillLayer::RestoreInto(unsigned target, const DirtyRects& drawnOver) {
    if (drawnOver.whole()) {
        CopyInto(target);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    for (const DirtyRects::Rect& r : drawnOver.rects())
        glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
