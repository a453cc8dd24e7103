// The in-game display: the level progress section, the coin counter and its flying coins,
// the floating text and the pop text.
#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/flow/Routines.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/characters/ScreenProjection.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiFind.h"

namespace game {
namespace {

using engine::Ease;
using engine::Tween;
using engine::UiTween;

// The scale jumps to `from` and animates back to where it was.
void Pop(engine::Transform& t, float from, float duration) {
    // Takes the present scale as the resting one, so callers complete a running pop first. Called
    // halfway, at 1.2 on the way from 1.5 to 1, it would leave the object at 1.2 for good.
    glm::vec3 rest = t.localScale;
    Tween::Scale(t, rest, duration).From(glm::vec3(from));
}

// Null when the object is gone or has no Text, so callers need a single test for both cases.
engine::Text* TextOf(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.get();
    return go ? go->GetComponent<engine::Text>() : nullptr;
}
engine::Image* ImageOf(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.get();
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

// A whole decimal number and nothing else.
bool ReadInt(std::string_view s, long long& out) {
    // std::from_chars takes a leading minus but not a plus, and the floating text writes its gains
    // as "+12". An empty string, trailing characters or an overflowing number give false. For
    // "12a" the value 12 is already in out at that point, so out counts only when the result is
    // true.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

void GUIManager::InitLevelProgressSection() {
    engine::GameObject* section = _levelProgressSectionUi.get();
    // A section that is already active is left as it is: no fade starts and no state is settled.
    if (!section || section->activeSelf()) return;
    section->SetActive(true);
    engine::Ref<GUIManager> self(this);
    // The common end of the entrances below. The state is written before the flag is cleared, so
    // by the time requests are accepted again guiActiveState is up to date.
    auto settle = [self] {
        if (!self) return;
        self->Settle(UIState::InGame);
        self->_isTransition = false;
    };
    switch (GameType) {
        case game::GameType::None:
            // Nothing is animated for this type, so the state settles within the call.
            Settle(UIState::InGame);
            _isTransition = false;
            break;
        case game::GameType::Race:
            if (auto* label = FindUi<engine::Text>(section, "RaceTypeLevelText"))
                UiTween::Fade(*label, 1.0f, 0.55f).OnComplete(settle);
            else
                settle();
            break;
        case game::GameType::Normal: {
            if (engine::Slider* bar = _levelProgressBar.get()) bar->SetValue(bar->minValue);
            engine::GameObject* box = FindUiObject(*section, "CurrentLevelBox");
            engine::Text* label = box ? box->GetComponentInChildren<engine::Text>(true) : nullptr;
            // Raised before the fade starts and cleared by settle when it ends; SetUIState drops
            // requests in between.
            _isTransition = true;
            if (label) {
                label->text = std::to_string(_currentLevel);
                // At 0.55 seconds this outlasts the 0.5 second image fades below, so the state
                // settles once the whole section is visible.
                UiTween::Fade(*label, 1.0f, 0.55f).OnComplete(settle);
            } else {
                // With no label there is no fade to call settle. Without this call the flag would
                // stay raised and block later requests.
                settle();
            }
            for (engine::Image* image : section->GetComponentsInChildren<engine::Image>())
                UiTween::Fade(*image, 1.0f, UiNotSpecificAnimDuration);
            break;
        }
        default:
            throw std::out_of_range("GameType: " + std::to_string(static_cast<int>(GameType)));
    }
}

void GUIManager::KillLevelProgressSection() {
    engine::GameObject* section = _levelProgressSectionUi.get();
    if (!section || !section->activeSelf()) return;
    // The section has to stay active while it fades, so switching it off is left to the end of a
    // label's fade, by which time the section may be gone.
    engine::Ref<engine::GameObject> ref(section);
    for (engine::Text* label : section->GetComponentsInChildren<engine::Text>())
        UiTween::Fade(*label, 0.0f, UiNotSpecificAnimDuration).OnComplete([ref] {
            if (engine::GameObject* s = ref.get()) s->SetActive(false);
        });
    // The images take as long as the labels, so they are not cut off visibly when the section is
    // switched off.
    for (engine::Image* image : section->GetComponentsInChildren<engine::Image>())
        UiTween::Fade(*image, 0.0f, UiNotSpecificAnimDuration);
}

void GUIManager::UpdateRacingPos(int playerPos) {
    engine::GameObject* section = _levelProgressSectionUi.get();
    if (!section || !section->activeSelf() || GameType != game::GameType::Race) return;
    auto* label = FindUi<engine::Text>(section, "RaceTypeLevelText");
    if (!label) return;
    const char* suffix = playerPos == 1   ? "st"
                         : playerPos == 2 ? "nd"
                         : playerPos == 3 ? "rd"
                                          : "th";
    // Rich text with a large number, a narrow gap and the suffix in the label's own size: position
    // 2 gives "2", the gap, then "nd".
    std::string text = "<size=55>" + std::to_string(playerPos) + "</size><size=9> </size>" + suffix;
    // An unchanged position ends here, so repeated calls with the same value do not restart the
    // pop.
    if (label->text == text) return;
    // Brings a pop still running to its end, so that Pop reads the true resting scale.
    Tween::Complete(label->transform());
    Pop(label->transform(), 1.5f, 0.35f);
    label->text = std::move(text);
}

void GUIManager::InitCollectibleSection() {
    engine::GameObject* counter = _collectibleUi.get();
    if (!counter || counter->activeSelf()) return;
    counter->SetActive(true);
    if (auto* bg = ImageOf(_collectibleUiBg)) UiTween::Fade(*bg, 1.0f, UiNotSpecificAnimDuration);
    if (auto* icon = ImageOf(_collectibleUiIcon))
        UiTween::Fade(*icon, 1.0f, UiNotSpecificAnimDuration);
    if (auto* label = TextOf(_collectibleUiText))
        UiTween::Fade(*label, 1.0f, UiNotSpecificAnimDuration);
}

void GUIManager::KillCollectibleSection() {
    engine::GameObject* counter = _collectibleUi.get();
    if (!counter || !counter->activeSelf()) return;
    if (auto* bg = ImageOf(_collectibleUiBg)) UiTween::Fade(*bg, 0.0f, UiNotSpecificAnimDuration);
    if (auto* icon = ImageOf(_collectibleUiIcon))
        UiTween::Fade(*icon, 0.0f, UiNotSpecificAnimDuration);
    engine::Ref<engine::GameObject> ref(counter);
    // The label's fade decides when the counter is switched off. With no label nothing would
    // report the end, so the counter is hidden at once.
    if (auto* label = TextOf(_collectibleUiText))
        UiTween::Fade(*label, 0.0f, UiNotSpecificAnimDuration).OnComplete([ref] {
            if (engine::GameObject* c = ref.get()) c->SetActive(false);
        });
    else
        counter->SetActive(false);
}

// Two independent parts: the label counts up by amountToAdd, and floatingIconAmount coins fly to
// the icon. The number of coins does not affect the total; 100 coins earned can be shown by one
// icon, or by none.
void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor,
                                    float animSpeedMultiplier, bool /*textActive*/,
                                    bool centerPlayer, glm::vec3 fromPosition,
                                    int floatingIconAmount, bool skipFirstStep) {
    engine::GameObject* coinTemplate = _collectibleUiIcon.get();
    engine::Text* label = TextOf(_collectibleUiText);
    if (!label) return;
    if (label->text.empty()) label->text = "0";

    glm::vec3 start = fromPosition;
    if (centerPlayer) {
        // With centerPlayer set, fromPosition is ignored and the player's world position is
        // projected to the screen; without a player the world origin stands in. Otherwise
        // fromPosition is used as given, in screen pixels.
        glm::vec3 world = playerTransform() ? playerTransform()->position() : glm::vec3(0.0f);
        start = gameObject().scene() ? WorldToScreenPoint(*gameObject().scene(), world) : world;
    }

    // Finishes a running count before the label is read. If a count from 10 to 15 were read at 12,
    // adding 5 would end at 17 instead of 20.
    Tween::Complete(*label);
    long long shown = 0;
    // The scene keeps the label numeric; any other text cannot be counted from.
    // The counter is written in groups of three digits, as the shop writes coins.
    std::string digits = label->text;
    // Turns "1,250" into "1250", since ReadInt accepts no separators.
    std::erase(digits, ',');
    if (ReadInt(digits, shown)) {
        // Guards a zero or negative speed, which would make the count endless or instant.
        float speed = animSpeedMultiplier > 0.0f ? animSpeedMultiplier : 1.0f;
        // The first half is waiting, the second is counting. At speed 1 the count starts after
        // 0.625 seconds, about when coins that skip the first step land (0.65), and ends at 1.25;
        // speed 2 halves both.
        float half = AddCollectibleAnimDuration * 0.5f / speed;
        UiTween::Count(*label, shown, shown + amountToAdd, half, true).SetDelay(half);
    }

    // The count is already under way here, so a missing icon or a request for no coins drops the
    // flight alone.
    if (floatingIconAmount <= 0 || !coinTemplate) return;
    glm::vec3 raised{start.x, start.y + 100.0f, start.z};
    for (int i = 0; i < floatingIconAmount; ++i) {
        // The copy hangs on the canvas itself, not in the counter, so it can cross the whole
        // screen.
        engine::GameObject* copy = engine::Instantiate(*coinTemplate, &transform(), true);
        copy->name = "FlyingCoin";
        glm::vec2 t = engine::ScreenPositionOf(*coinTemplate);
        FlyCoin(*copy, raised, glm::vec3(t, 0.0f), iconSpreadFactor, skipFirstStep);
    }
}

void GUIManager::FlyCoin(engine::GameObject& coin, glm::vec3 start, glm::vec3 target, float spread,
                         bool skipFirstStep) {
    engine::SetScreenPosition(coin, {start.x, start.y});
    // SetScreenPosition is given x and y alone, so the depth is set separately.
    coin.transform().localPosition.z = start.z;
    // The absolute value keeps the range's lower bound below its upper one for a negative spread;
    // zero gives no scatter.
    const float s = std::abs(spread);
    float dx = engine::Random::Range(-s, s);
    float dy = engine::Random::Range(-s, s);
    // Skipping the first step makes it last zero seconds instead of leaving it out, because its
    // completion starts the flight. Unskipped, a coin takes 0.65 + 0.065 + 0.65 = 1.365 seconds in
    // all.
    const float burst = skipFirstStep ? 0.0f : CoinStepTime;
    coin.transform().localScale = glm::vec3(0.35f);
    Tween::Scale(coin.transform(), 0.75f, burst).SetEase(Ease::Linear);
    // Coin and manager can each disappear during the flight, so the callbacks hold references to
    // both and test them separately.
    engine::Ref<engine::GameObject> ref(&coin);
    engine::Ref<GUIManager> self(this);
    const float pause = skipFirstStep ? 0.0f : CoinStepTime / 10.0f;
    UiTween::MoveOnScreen(coin, {start.x + dx, start.y + dy, start.z}, burst)
        .SetEase(Ease::Linear)
        .OnComplete([ref, self, target, pause] {
            engine::GameObject* c = ref.get();
            if (!c) return;
            UiTween::MoveOnScreen(*c, target, CoinStepTime)
                .SetEase(Ease::Linear)
                .SetDelay(pause)
                .OnComplete([ref, self] {
                    // The counter reacts when a coin lands; the coin is destroyed below even if
                    // the manager has gone.
                    if (self) self->CollectibleUpdatedAnim();
                    if (engine::GameObject* arrived = ref.get())
                        if (engine::Scene* scene = arrived->scene()) scene->Destroy(arrived);
                });
        });
}

void GUIManager::CollectibleUpdatedAnim() {
    for (const auto* part : {&_collectibleUiBg, &_collectibleUiIcon})
        if (engine::GameObject* o = part->get()) {
            // Coins may land close together, so the earlier pop is completed first; otherwise the
            // resting scale would creep up with each one.
            Tween::Complete(o->transform());
            Pop(o->transform(), 1.25f, 0.25f);
        }
}

// The first amount places the text and plays its entrance. Amounts that follow while
// _floatingTextOnGoing is set are added to the number shown and put off its disappearance; their
// start position and duration are not used.
void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration,
                                 glm::vec3 textStartPos) {
    engine::GameObject* counter = _collectibleUi.get();
    auto* label = counter ? FindUi<engine::Text>(counter, "CollectedAmountText") : nullptr;
    if (!label) return;
    std::string shown = label->text;
    std::erase(shown, '-');
    auto& routines = engine::Routines::Of(*this);
    engine::Ref<GUIManager> self(this);
    auto complete = [self] {
        if (self) self->FloatingTextComplete();
    };
    // Drops the fraction before adding, so fractions do not build up: two calls with 0.5 add
    // nothing.
    long long value = static_cast<long long>(amountToAdd);
    if (_floatingTextOnGoing) {
        // The earlier timer must go first, or it would fade the text out before the new 1.75
        // seconds are over.
        routines.CancelInvoke(*this, "FloatingTextComplete");
        routines.Invoke(*this, "FloatingTextComplete", 1.75f, complete);
        Tween::Complete(label->transform());
        Pop(label->transform(), 1.35f, 0.25f);
        long long before = 0;
        // With "+5" on the label, an amount of 3 gives "+8". Text that cannot be read leaves the
        // new amount on its own.
        if (ReadInt(shown, before)) value += before;
    } else {
        glm::vec3 p = gameObject().scene() ? WorldToScreenPoint(*gameObject().scene(), textStartPos)
                                           : textStartPos;
        routines.Invoke(*this, "FloatingTextComplete", 1.75f, complete);
        Tween::Complete(label->transform());
        Pop(label->transform(), 1.35f, 0.25f);
        // Must come before the intro, whose upward move is worked out from the local y that this
        // sets.
        engine::SetScreenPosition(label->gameObject(), {p.x + 50.0f, p.y});
        label->transform().localPosition.z = p.z;
        engine::Sequence intro = engine::Sequence::Create();
        intro
            .Append(Tween::LocalMoveY(label->transform(),
                                      label->transform().localPosition.y + 50.0f, textAnimDuration))
            .Join(UiTween::Fade(*label, 1.0f, textAnimDuration));
        intro.SetId("FloatIntro");
        _floatingTextOnGoing = true;
    }
    // std::to_string writes the minus of a negative value itself, so only the plus is added; zero
    // shows as "+0".
    label->text = (value < 0 ? "" : "+") + std::to_string(value);
}

void GUIManager::FloatingTextComplete() {
    engine::GameObject* counter = _collectibleUi.get();
    auto* label = counter ? FindUi<engine::Text>(counter, "CollectedAmountText") : nullptr;
    if (!label) {
        // With no label there is no outro to clear the flag, so it is cleared here.
        _floatingTextOnGoing = false;
        return;
    }
    engine::Ref<GUIManager> self(this);
    engine::Sequence outro = engine::Sequence::Create();
    outro.Append(UiTween::Fade(*label, 0.0f, 0.35f))
        .Join(Tween::LocalMoveY(label->transform(), label->transform().localPosition.y + 50.0f,
                                0.35f));
    // The flag is cleared when the outro ends, not when it starts; the next amount after that gets
    // a fresh position and entrance.
    outro.SetId("FloatOutro").OnComplete([self] {
        if (self) self->_floatingTextOnGoing = false;
    });
}

// With repeatAnim each call replays the whole animation on a fixed timing. Without it the entrance
// plays once, and further calls swap words and colour and prolong the stay by _popTextDuration.
void GUIManager::PopText(std::optional<std::string> popText, bool repeatAnim,
                         const std::string& textColor) {
    engine::Text* label = popupText.get();
    if (!label) return;
    // An empty string passed in is shown as it is; only a missing one draws from SuccessTexts. The
    // index relies on Range leaving out its upper bound, as 4 would be past the last of the four
    // texts.
    std::string words = popText ? *popText
                                : SuccessTexts[static_cast<size_t>(engine::Random::Range(
                                      0, static_cast<int>(SuccessTexts.size())))];
    // A colour that cannot be read shows white.
    engine::Color color = engine::ParseHtmlColor(textColor).value_or(engine::Color::White());
    label->color = color;
    label->text = std::move(words);
    engine::Transform& t = label->transform();
    if (repeatAnim) {
        // Removes the sequence of an earlier call, so that two never drive the same label and the
        // old one cannot shrink the new words.
        Tween::Kill("popTextSeq");
        engine::Ref<engine::Text> ref(label);
        engine::Sequence seq = engine::Sequence::Create();
        seq.Append(Tween::Scale(t, 1.0f, 0.5f).From(1.5f).SetEase(Ease::InOutCubic))
            .Join(UiTween::Fade(*label, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InOutCubic))
            .AppendInterval(1.0f);
        // Runs after the 0.5 second entrance and the 1 second hold, and fades and shrinks the
        // label if it still exists.
        seq.SetId("popTextSeq").OnComplete([ref] {
            engine::Text* l = ref.get();
            if (!l) return;
            UiTween::Fade(*l, 0.0f, 0.5f);
            Tween::Scale(l->transform(), 0.0f, 0.5f);
        });
        return;
    }
    if (!_popTextOnGoing) {
        Tween::Scale(t, 1.0f, 0.5f).From(1.5f).SetEase(Ease::InOutCubic);
        UiTween::Fade(*label, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InOutCubic);
        _popTextOnGoing = true;
    }
    auto& routines = engine::Routines::Of(*this);
    engine::Ref<GUIManager> self(this);
    // Restarts the countdown from this call. The entrance counts towards it: with the default of 1
    // second, the text stands fully visible for about half a second.
    routines.CancelInvoke(*this, "KillPopText");
    routines.Invoke(*this, "KillPopText", _popTextDuration, [self] {
        if (self) self->KillPopText();
    });
}

void GUIManager::KillPopText() {
    if (engine::Text* label = popupText.get()) {
        UiTween::Fade(*label, 0.0f, 0.5f);
        Tween::Scale(label->transform(), 0.0f, 0.5f);
    }
    // Cleared as the fade-out begins, and also when the label is missing, so the next PopText
    // plays its entrance again.
    _popTextOnGoing = false;
}

}  // namespace game
