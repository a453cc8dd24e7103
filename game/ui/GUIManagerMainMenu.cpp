// The main menu's control hint, level map and tap-tap hint.
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiFind.h"

namespace game {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::UiTween;

// Callers must check the result, since each icon is treated as optional in the layout.
engine::Image* ImageIn(const engine::GameObject* parent, std::string_view name) {
    return FindUi<engine::Image>(parent, name);
}

// Lets callers pass a lookup result straight in: a null image is skipped instead of dereferenced.
void FadeIf(engine::Image* image, float alpha, float duration) {
    if (image) UiTween::Fade(*image, alpha, duration);
}
void FadeIf(engine::Text* text, float alpha, float duration) {
    if (text) UiTween::Fade(*text, alpha, duration);
}

// Ends the animations of a transform where they started from.
void RestartAndKill(engine::Transform& t) {
    Tween::Restart(t);
    Tween::Kill(t);
}

}  // namespace

// Shows the hint that fits ControllerType and starts its endless loops. An already active section
// returns at once, so a second call cannot stack another set of loops on the same objects.
// KillControlsSection deactivates the section as its last step, which lets the next call through.
void GUIManager::InitControlsSection() {
    engine::GameObject* section = _controllerUi.get();
    if (!section || section->activeSelf()) return;
    section->SetActive(true);
    engine::Image* arrow = ImageIn(section, "Arrow");
    engine::Image* finger = ImageIn(section, "Finger");
    engine::Text* text = FindUi<engine::Text>(section, "Text");
    engine::Image* area = ImageIn(section, "Area");
    const float fadeIn = ControlSectionFadeInDuration;

    switch (ControllerType) {
        case game::ControllerType::DragSideWays: {
            if (!finger) return;
            // The loop count of -1 means no end, so the id is the handle for stopping it.
            // KillControlsSection hands the same string to KillObjAnimLoop, and a change to one
            // must be made to the other.
            Tween::LocalMoveX(finger->transform(), -85.0f, ControllerUiFingerSpeed)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .SetId("fingerObjMove");
            // Appended steps play one after another: the finger begins to fade in when the arrow
            // has finished, or at once if there is no arrow.
            engine::Sequence s = engine::Sequence::Create();
            if (arrow) s.Append(UiTween::Fade(*arrow, 1.0f, fadeIn));
            s.Append(UiTween::Fade(*finger, 1.0f, fadeIn));
            break;
        }
        case game::ControllerType::DragFourWays: {
            engine::Image* infinity = ImageIn(section, "Infinity");
            if (!finger) return;
            engine::Transform& f = finger->transform();
            const float z = f.localPosition.z;
            // The finger starts on the last path point, (140, -90), so each two-second lap ends
            // where the next begins and the Restart loop shows no jump. The points cross to the
            // upper left, round the left side, cross to the upper right and round the right side,
            // a figure eight lying down. The layout's own z is kept throughout.
            f.localPosition = {140.0f, -90.0f, z};
            f.localScale = glm::vec3(1.25f);
            const glm::vec3 path[] = {{-10, 5, z}, {-50, -40, z}, {-10, -90, z},
                                      {140, 5, z}, {185, -40, z}, {140, -90, z}};
            Tween::LocalPath(f, path, 2.0f, 10)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart)
                .SetId("DragFourWaysAnimSeq");
            UiTween::Fade(*finger, 1.0f, fadeIn);
            FadeIf(infinity, 1.0f, fadeIn);
            break;
        }
        case game::ControllerType::TapToStart:
            break;
        case game::ControllerType::HoldToPlay: {
            if (text) text->text = ControllerUiTitle;
            if (!finger) return;
            engine::Transform& f = finger->transform();
            f.localPosition.x = 35.0f;
            f.localScale = glm::vec3(1.25f);
            const Ease e = Ease::InOutSine;
            engine::Sequence seq = engine::Sequence::Create();
            // Finger timeline in seconds: it presses from 0.5 to 1.0, holds until 2.375 and lifts
            // until 2.875. The lift ends at scale 1.25, the value set above, so the scale does not
            // jump when the lap restarts.
            seq.Insert(0.5f, Tween::LocalMoveY(f, -60.0f, 0.5f).SetEase(e))
                .Insert(0.5f, Tween::LocalRotate(f, {-30.0f, 0.0f, 10.0f}, 0.5f).SetEase(e))
                .Insert(0.5f, Tween::Scale(f, 1.15f, 0.5f).SetEase(e))
                .Insert(2.375f, Tween::LocalRotate(f, {0.0f, 0.0f, 0.0f}, 0.5f).SetEase(e))
                .Insert(2.375f, Tween::LocalMoveY(f, -40.0f, 0.5f).SetEase(e))
                .Insert(2.375f, Tween::Scale(f, 1.25f, 0.5f).SetEase(e));
            if (area) {
                engine::Transform& a = area->transform();
                // The area settles during the hold, from 0.5 to 2.0, and fades out from 2.375 to
                // 3.125. That is the last step to end, so a lap takes 3.125 seconds with an area
                // and 2.875 without one.
                seq.Insert(0.5f, Tween::Scale(a, 1.0f, 1.5f).SetEase(e))
                    .Insert(0.5f, UiTween::Fade(*area, 0.75f, 1.5f).SetEase(e))
                    .Insert(2.375f, UiTween::Fade(*area, 0.0f, 0.75f).SetEase(e))
                    .Insert(2.375f, Tween::Scale(a, 1.25f, 0.75f).SetEase(e));
            }
            // Id and loops are set on the whole sequence, which keeps finger and area in step and
            // lets one id end both.
            seq.SetId("HoldToPlayAnimSeq").SetLoops(-1, LoopType::Restart);
            _fingerSeq = seq;
            if (text) {
                engine::Ref<engine::Text> label(text);
                engine::Ref<engine::GameObject> ref(section);
                // The pulse waits for the fade-in to finish, so the two fades do not drive the
                // alpha together and the yoyo swings between the 1.0 reached here and 0.5. By then
                // the label or the section may be gone, hence the Refs that are checked before
                // use.
                UiTween::Fade(*text, 1.0f, fadeIn).OnComplete([label, ref] {
                    engine::Text* l = label.get();
                    engine::GameObject* s = ref.get();
                    // A hint already on its way out starts no new loops.
                    if (!l || !s || !s->activeSelf()) return;
                    UiTween::Fade(*l, 0.5f, 0.5f)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetId("TextAnimFade");
                    Tween::Scale(l->transform(), 0.9f, 0.5f)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetId("TextAnimScale");
                });
            }
            UiTween::Fade(*finger, 1.0f, fadeIn);
            break;
        }
    }
}

// Fades the hint out in 0.25 seconds and then ends its loops. The section stays active until the
// finger's fade completes, so a call to InitControlsSection in that time returns without effect.
void GUIManager::KillControlsSection() {
    engine::GameObject* section = _controllerUi.get();
    if (!section || !section->activeSelf()) return;
    const float out = 0.25f;
    FadeIf(ImageIn(section, "Infinity"), 0.0f, out);
    FadeIf(FindUi<engine::Text>(section, "Text"), 0.0f, out);
    FadeIf(ImageIn(section, "Area"), 0.0f, out);
    FadeIf(ImageIn(section, "Arrow"), 0.0f, out);
    engine::Ref<GUIManager> self(this);
    auto stop = [self] {
        GUIManager* ui = self.get();
        if (!ui) return;
        // The type is read when the fade has ended, not when it starts. It must still be the one
        // the section was opened with, or the ids below name other loops than those running.
        switch (ui->ControllerType) {
            case game::ControllerType::DragSideWays:
                ui->KillObjAnimLoop("fingerObjMove");
                break;
            case game::ControllerType::DragFourWays:
                ui->KillObjAnimLoop("DragFourWaysAnimSeq");
                break;
            case game::ControllerType::HoldToPlay:
                ui->KillObjAnimLoop("HoldToPlayAnimSeq");
                ui->KillObjAnimLoop("TextAnimScale");
                ui->KillObjAnimLoop("TextAnimFade");
                break;
            case game::ControllerType::TapToStart:
                break;
        }
        // Deactivating comes after the loops are ended, because InitControlsSection takes an
        // inactive section as free to start anew.
        if (engine::GameObject* s = ui->_controllerUi.get()) s->SetActive(false);
    };
    // The finger's fade carries the cleanup. Without a finger there is no completion to wait for,
    // so the cleanup runs at once.
    if (engine::Image* finger = ImageIn(section, "Finger"))
        UiTween::Fade(*finger, 0.0f, out).OnComplete(stop);
    else
        stop();
}

// Restarting first puts the animated object back to its starting values; a kill alone would leave
// it wherever the loop had got to, and the next opening would animate from there.
void GUIManager::KillObjAnimLoop(const char* animName) {
    Tween::Restart(animName);
    Tween::Kill(animName);
}

// Fills the map with the block of LevelCount levels that holds the current one, then fades it in.
// An active map is left as it is, so a new level number shows only after KillLevelsSection has
// hidden the map.
void GUIManager::InitLevelsSection() {
    engine::GameObject* map = _levelsSectionUi.get();
    if (!map || map->activeSelf()) return;
    const int L = _currentLevel;
    engine::EventTrace::Emit("level_map", {{"current", L}});
    // B is the number of levels before this block and c the current level's place in it, from 1 to
    // LevelCount. With LevelCount 5, level 7 gives B = 5 and c = 2, while level 5 gives B = 0 and
    // c = 5; without the - 1 it would slip into the next block. Levels count from 1.
    const int B = LevelCount * ((L - 1) / LevelCount);
    const int c = L - B;
    const float fade = LevelsAnimDuration;
    int passed = 0;
    for (int i = 1; i <= LevelCount; ++i) {
        engine::GameObject* box = FindUiObject(*map, "LevelBox" + std::to_string(i));
        if (!box) continue;
        const int n = B + i;
        auto* image = box->GetComponent<engine::Image>();
        auto* label = box->GetComponentInChildren<engine::Text>(true);
        if (label) {
            label->text = std::to_string(n);
            UiTween::Fade(*label, 1.0f, fade);
        }
        if (image) UiTween::Fade(*image, 1.0f, fade);
        // KillLevelsSection does not end the pulse of the current box, so it is ended here. The
        // scale is then set to 1 for a box that was passed, and shrunk, in the previous block.
        RestartAndKill(box->transform());
        box->transform().localScale = glm::vec3(1.0f);
        if (n < L) {
            if (image) image->sprite = _levelCompletedSprite;
            box->transform().localScale = glm::vec3(0.85f);
            ++passed;
        } else if (n > L) {
            if (image) image->sprite = _levelNextSprite;
        } else {
            if (image) image->sprite = _levelCurrentSprite;
            Tween::Scale(box->transform(), 1.15f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
        // The last box gets no key, and keys before the current place stay hidden. With LevelCount
        // 5, KeyLevelsDivider 2 and c = 3, boxes 2 and 4 qualify by number but only 4 shows its
        // key.
        if (KeysLevelsActive && i % KeyLevelsDivider == 0 && i < LevelCount && i >= c)
            FadeIf(ImageIn(map, "Level" + std::to_string(i) + "KeyIcon"), 1.0f, fade);
    }
    engine::Image* skull = ImageIn(map, "Level5SkullIcon");
    // The skull pulses only when the current level is the last of its block; its fade-in below
    // happens either way.
    if (BossLevelActive && L % LevelCount == 0 && skull)
        Tween::Scale(skull->transform(), 0.85f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    map->SetActive(true);
    FadeIf(skull, 1.0f, fade);
    // Each passed box is worth 20: level 8 with LevelCount 5 has boxes 6 and 7 behind it, which
    // gives 40.
    if (auto* progress = FindUi<engine::Slider>(map, "LevelProgress"))
        progress->SetValue(20.0f * static_cast<float>(passed));
    engine::Ref<GUIManager> self(this);
    if (engine::Image* shine = ImageIn(map, "ShineEffect")) {
        // A linear full turn ends at the angle it began with, so the restart is not visible.
        Tween::LocalRotateBy(shine->transform(), {0.0f, 0.0f, -360.0f}, 5.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
        // The flag stays set until the shine has faded in, and only then is MainMenu settled.
        // Without a shine there is nothing to wait for and the state settles directly.
        _isTransition = true;
        UiTween::Fade(*shine, 1.0f, fade).OnComplete([self] {
            if (!self) return;
            self->_isTransition = false;
            self->Settle(UIState::MainMenu);
        });
    } else {
        Settle(UIState::MainMenu);
    }
    if (engine::Image* chest = ImageIn(map, "ChestIcon")) {
        engine::Ref<engine::GameObject> mapRef(map);
        // The bar follows the chest, each taking half of LevelsAnimDuration, so both are done
        // after one full duration. KillLevelsSection shrinks the bar to 0, and this brings it back
        // to 1.
        UiTween::Fade(*chest, 1.0f, fade * 0.5f).OnComplete([mapRef] {
            engine::GameObject* m = mapRef.get();
            engine::GameObject* bar = m ? FindUiObject(*m, "LevelProgress") : nullptr;
            if (bar) Tween::Scale(bar->transform(), 1.0f, LevelsAnimDuration * 0.5f);
        });
    }
}

void GUIManager::KillLevelsSection() {
    engine::GameObject* map = _levelsSectionUi.get();
    if (!map || !map->activeSelf()) return;
    const float out = 0.125f;
    engine::Ref<GUIManager> self(this);
    if (engine::Image* skull = ImageIn(map, "Level5SkullIcon")) {
        engine::Ref<engine::Image> skullRef(skull);
        // The pulse ends only once the skull is invisible, so its return to the starting scale is
        // not seen.
        UiTween::Fade(*skull, 0.0f, out).OnComplete([self, skullRef] {
            if (engine::Image* s = skullRef.get()) RestartAndKill(s->transform());
            if (GUIManager* ui = self.get()) ui->GuiActiveState(false, ui->_controllerUi.get());
        });
    }
    if (engine::Image* shine = ImageIn(map, "ShineEffect")) {
        engine::Ref<engine::Image> shineRef(shine);
        // The spin may stop at any angle, since the next one turns by a relative amount from
        // there.
        UiTween::Fade(*shine, 0.0f, out).OnComplete([shineRef] {
            if (engine::Image* s = shineRef.get()) Tween::Kill(s->transform());
        });
    }
    for (int i = 1; i <= LevelCount; ++i) {
        // Key icons are faded without asking which were shown; the last box is left out as in
        // InitLevelsSection.
        if (i < LevelCount)
            FadeIf(ImageIn(map, "Level" + std::to_string(i) + "KeyIcon"), 0.0f, out);
        if (engine::GameObject* box = FindUiObject(*map, "LevelBox" + std::to_string(i))) {
            FadeIf(box->GetComponent<engine::Image>(), 0.0f, out);
            FadeIf(box->GetComponentInChildren<engine::Text>(true), 0.0f, out);
        }
    }
    if (engine::GameObject* bar = FindUiObject(*map, "LevelProgress"))
        Tween::Scale(bar->transform(), 0.0f, out * 0.5f);
    engine::Ref<engine::GameObject> mapRef(map);
    // Hiding is tied to the chest's fade, which lasts as long as the others, so the map does not
    // vanish while they are still visible.
    auto hide = [self, mapRef] {
        if (GUIManager* ui = self.get()) ui->GuiActiveState(false, mapRef.get());
    };
    if (engine::Image* chest = ImageIn(map, "ChestIcon"))
        UiTween::Fade(*chest, 0.0f, out).OnComplete(hide);
    else
        hide();
}

// The reference doubles as the guard against a second hint. A missing or empty module simply means
// no hint.
void GUIManager::InitTapTap() {
    if (tapTapObj) return;
    auto it = UIModules.find("TapTap");
    if (it == UIModules.end() || !it->second) return;
    tapTapObj = engine::Instantiate(*it->second, &SafeRoot(), true);
}

void GUIManager::KillTapTap() {
    engine::GameObject* hint = tapTapObj.get();
    if (!hint) return;
    if (engine::Scene* scene = hint->scene()) scene->Destroy(hint);
    // Clearing the reference lets InitTapTap create a new hint right away.
    tapTapObj.Reset();
}

}  // namespace game
