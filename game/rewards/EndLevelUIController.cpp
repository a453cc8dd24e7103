/*
 * Runs the screen shown after a level, from dimming the play to handing the chosen button's
 * outcome to the ad manager. InitEndLevelUI prepares the shared parts and, once the dimming ends,
 * builds the success or the fail screen. A success screen may add a swinging multiplier arrow or
 * an item filling up; the slider object's active state and _fillItemUnlocked later tell the click
 * handlers which reward is meant. A press, by the player or a countdown, holds both buttons before
 * the ad manager is called. Delayed callbacks keep Refs and test them before use.
 */
#include "game/rewards/EndLevelUIController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/Button.h"
#include "engine/ui/CallTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/audio/AudioManager.h"
#include "game/data/NumberText.h"
#include "game/data/PlayerPreferences.h"
#include "game/data/TransformExtensions.h"
#include "game/play/GameplayManager.h"
#include "game/play/PlayScreens.h"
#include "game/rewards/BestAdManager.h"
#include "game/rewards/RewardScreens.h"
#include "game/shop/ShopManager.h"

namespace game {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::UiTween;

namespace {

// The swing passes through these local points after the arrow's place in the template.
constexpr std::array<glm::vec3, 2> kSwingPoints{glm::vec3(0.0f, -45.0f, 0.0f),
                                                glm::vec3(-168.0f, -68.0f, 0.0f)};
// One pass of the arrow from end to end. The rotation shares this duration and the scale pulse
// takes half of it, so the three stay in step.
constexpr float kSwingTime = 0.65f;
// How long both buttons ignore presses after one of them was pressed.
constexpr float kButtonHold = 3.0f;

// An empty Ref is skipped, so a template may leave out any of the optional parts.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
// The fields name a button's content, and its parent is the object that is scaled or hidden as a
// whole. Null for an empty Ref or an object without a parent.
engine::GameObject* ParentOf(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.get();
    return g ? g->parent() : nullptr;
}
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->text = std::move(text);
}
// The first label on the object or under it, hidden ones included.
engine::Text* FirstText(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.get();
    return g ? g->GetComponentInChildren<engine::Text>(true) : nullptr;
}
// Endless: forwards, backwards, forwards again.
template <class T>
T& Yoyo(T&& tween) {
    // The reference may name a temporary, so a tween that is to be kept must be copied within the
    // same statement, as the assignment to sliderTween does.
    return tween.SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

void EndLevelUIController::Describe(engine::SchemaBuilder<EndLevelUIController>& s) {
    // Each key repeats its member's name, and data written under a key stops matching when that
    // key is changed here. The durations fillDuration and buttonDecayDuration are not bound.
    s.Field<&EndLevelUIController::sliderGreen>("sliderGreen");
    s.Field<&EndLevelUIController::sliderYellow>("sliderYellow");
    s.Field<&EndLevelUIController::sliderRed>("sliderRed");
    s.Field<&EndLevelUIController::sliderArrow>("sliderArrow");
    s.Field<&EndLevelUIController::redMultiplier>("redMultiplier");
    s.Field<&EndLevelUIController::yellowMultiplier>("yellowMultiplier");
    s.Field<&EndLevelUIController::greenMultiplier>("greenMultiplier");
    s.Field<&EndLevelUIController::titleText>("titleText");
    s.Field<&EndLevelUIController::winRewardedButtonText>("winRewardedButtonText");
    s.Field<&EndLevelUIController::winInterstitialButtonText>("winInterstitialButtonText");
    s.Field<&EndLevelUIController::loseRewardedButtonText>("loseRewardedButtonText");
    s.Field<&EndLevelUIController::loseInterstitialButtonText>("loseInterstitialButtonText");
    s.Field<&EndLevelUIController::winInterstitialMultipText>("winInterstitialMultipText");
    s.Field<&EndLevelUIController::greenMultiplierText>("greenMultiplierText");
    s.Field<&EndLevelUIController::yellowMultiplierText1>("yellowMultiplierText1");
    s.Field<&EndLevelUIController::yellowMultiplierText2>("yellowMultiplierText2");
    s.Field<&EndLevelUIController::redMultiplierText1>("redMultiplierText1");
    s.Field<&EndLevelUIController::redMultiplierText2>("redMultiplierText2");
    s.Field<&EndLevelUIController::fillBgDark>("fillBgDark");
    s.Field<&EndLevelUIController::fillWhite>("fillWhite");
    s.Field<&EndLevelUIController::fillPercentageText>("fillPercentageText");
    s.Field<&EndLevelUIController::fillCompletedFx>("fillCompletedFx");
    s.Field<&EndLevelUIController::winFx>("winFx");
    s.Field<&EndLevelUIController::loseFx>("loseFx");
    s.Field<&EndLevelUIController::fillingRewardParent>("fillingRewardParent");
    s.Field<&EndLevelUIController::multiplierSliderParent>("multiplierSliderParent");
    s.Field<&EndLevelUIController::winRewardedButtonParent>("winRewardedButtonParent");
    s.Field<&EndLevelUIController::winInterstitialButtonParent>("winInterstitialButtonParent");
    s.Field<&EndLevelUIController::loseRewardedButtonParent>("loseRewardedButtonParent");
    s.Field<&EndLevelUIController::loseInterstitialButtonParent>("loseInterstitialButtonParent");
    s.Field<&EndLevelUIController::fillRewardedButtonParent>("fillRewardedButtonParent");
    s.Field<&EndLevelUIController::fillInterstitialButtonParent>("fillInterstitialButtonParent");
    s.Field<&EndLevelUIController::footerParent>("footerParent");
    s.Field<&EndLevelUIController::fxRewardedButton>("fxRewardedButton");
    s.Field<&EndLevelUIController::loseRewardedButtonDecaySlider>("loseRewardedButtonDecaySlider");
    s.Field<&EndLevelUIController::fillRewardedButtonDecaySlider>("fillRewardedButtonDecaySlider");
    s.Field<&EndLevelUIController::shadowDimBg>("shadowDimBg");
    s.Field<&EndLevelUIController::UIContainer>("UIContainer");
    s.Field<&EndLevelUIController::rewardedVideoIcon>("rewardedVideoIcon");
    s.Field<&EndLevelUIController::rewardedButton>("rewardedButton");
    s.Field<&EndLevelUIController::interstitialButton>("interstitialButton");
}

void EndLevelUIController::Awake() {
    LoadManagers();
}

const engine::Image* EndLevelUIController::rewardSliderActiveArea() const {
    return _rewardSliderActiveArea.get();
}

bool EndLevelUIController::IsBetween(float value, float bound1, float bound2) {
    // Both ends count as inside and the bounds may come in either order, so a value on the border
    // of two neighbouring ranges lies in both.
    return value >= std::min(bound1, bound2) && value <= std::max(bound1, bound2);
}

void EndLevelUIController::PlaySfx(const char* name, float pitch) {
    if (audioManager) audioManager->PlaySfx(name, pitch);
}

void EndLevelUIController::InitEndLevelUI(EndScreen type, int collected, float multiplier,
                                          std::string /*rewardedText*/,
                                          std::string interstitialText, bool rewardSlider,
                                          bool fill, float fillStart, float fillEnd,
                                          std::optional<ShopItem> item) {
    // Loaded again although Awake did so, because the lines below already reach for uiManager.
    LoadManagers();
    _activeScreen = type;
    // A multiplier taken on an earlier screen must not pay this level's offer.
    if (RewardScreens* ui = Through<RewardScreens>(uiManager)) ui->SetExtraMultiplier(0.0f);
    // The screen is built after this call has returned, so the arguments are moved into a bundle
    // that the callback owns.
    Arguments args{collected,    multiplier,     std::move(interstitialText),
                   rewardSlider, fill,           fillStart,
                   fillEnd,      std::move(item)};
    engine::EventTrace::Emit("end_screen",
                             {{"screen", type == EndScreen::Success ? "Success" : "Fail"},
                              {"coins", collected},
                              {"multiplier", multiplier}});

    // Content places are set afresh on each opening: the coin amount sits 65 units left of centre,
    // while the labels of the other two buttons are centred.
    if (engine::GameObject* content = winRewardedButtonParent.get())
        content->transform().localPosition = {-65.0f, 0.0f, 0.0f};
    if (engine::Text* t = FirstText(loseRewardedButtonParent))
        t->transform().localPosition = glm::vec3(0.0f);
    if (engine::Text* t = FirstText(fillRewardedButtonParent))
        t->transform().localPosition = glm::vec3(0.0f);
    if (engine::Button* b = interstitialButton.get()) b->gameObject().SetActive(false);
    // The video mark tells the player a button is a rewarded offer.
    for (const auto& icon : rewardedVideoIcon)
        Show(icon, true);

    // The controller can be destroyed while the dimming runs, so the callback holds a Ref and
    // gives up when it is empty.
    engine::Ref<EndLevelUIController> self(this);
    auto build = [self, args = std::move(args)] {
        EndLevelUIController* screen = self.get();
        if (!screen) return;
        // The container appears only now, when the dimming is over, and before the build starts
        // tweens on what it holds.
        Show(screen->UIContainer, true);
        if (screen->_activeScreen == EndScreen::Success)
            screen->BuildSuccessScreen(args);
        else
            screen->BuildFailScreen(args);
    };
    // Without a dimming image there is no fade to wait for, and the screen is built at once.
    if (engine::Image* dim = shadowDimBg.get())
        UiTween::Fade(*dim, 0.85f, 0.5f).From(0.0f).OnComplete(std::move(build));
    else
        build();
}

void EndLevelUIController::PopIn(engine::Transform& t, float delay) {
    // Grows from nothing to full size with a bounce, after the delay. The target scale is 1
    // whatever scale the object had before.
    Tween::Scale(t, 1.0f, 1.0f).From(0.0f).SetEase(Ease::OutBounce).SetDelay(delay);
}

void EndLevelUIController::Pulses() {
    // The pulse goes on the parent of the fail content. That parent is not hidden by hiding the
    // content, so this runs on the success screen as well.
    if (engine::GameObject* button = ParentOf(loseRewardedButtonParent))
        Yoyo(Tween::Scale(button->transform(), 1.0f, 1.0f).From(0.9f).SetEase(Ease::InOutSine));
    if (engine::Transform* glow = fxRewardedButton.get())
        Yoyo(Tween::Scale(*glow, glm::vec3(2.25f, 1.15f, 1.0f), 1.0f)
                 .From(glm::vec3(1.5f, 0.75f, 1.0f))
                 .SetEase(Ease::InOutSine));
}

void EndLevelUIController::RaiseFooter() {
    // The move is relative to where the footer stands, so every call adds another 100 units. Each
    // build method calls this at most once.
    if (engine::Transform* footer = footerParent.get())
        Tween::LocalMoveY(*footer, footer->localPosition.y + 100.0f, 0.0f);
}

// The other button stays hidden on both screens: the rewarded one always completes, so it
// alone leads on, and the fail screen shows one "RETRY", not two. Its pop-in runs all the
// same; only a won item's choice shows it (InitFillingReward).
void EndLevelUIController::BuildSuccessScreen(const Arguments& a) {
    // Set before anything else, because the slider's labels and amounts are worked out from these
    // two fields.
    levelCollectedAmount = static_cast<float>(a.collected);
    levelMultiplierAmount = a.multiplier;
    SetText(titleText, SUCCESS_TITLE);

    if (engine::Transform* footer = footerParent.get()) PopIn(*footer, 1.25f);
    if (engine::Button* other = interstitialButton.get()) PopIn(other->transform(), 3.0f);
    if (engine::Text* title = titleText.get()) UiTween::Fade(*title, 1.0f, 1.0f).From(0.0f);

    // With 20 coins and a multiplier of 1.5 the rewarded button starts at 20 and the other shows
    // 30. If the slider runs, UpdateRewardSlider overwrites the first label.
    SetText(winRewardedButtonText, NumberText::N0(levelCollectedAmount));
    SetText(winInterstitialButtonText,
            NumberText::N0(levelCollectedAmount * levelMultiplierAmount));
    SetText(winInterstitialMultipText, NumberText::X(levelMultiplierAmount));

    // The optional parts are all hidden first, so that an earlier screen leaves nothing behind;
    // the branches below bring back what this one uses.
    Show(fillRewardedButtonParent, false);
    Show(fillInterstitialButtonParent, false);
    Show(fillingRewardParent, false);
    Show(multiplierSliderParent, false);
    Pulses();
    Show(loseFx, false);
    Show(loseRewardedButtonParent, false);
    Show(loseInterstitialButtonParent, false);
    Show(winFx, true);
    Show(winRewardedButtonParent, true);
    Show(winInterstitialButtonParent, true);

    if (a.usingFillObject) {
        // Only an end value of exactly 1 counts as a won item; 0.8, for example, just moves the
        // fill on and leaves the coin buttons in place.
        if (a.fillPercentEnd == 1.0f) {
            RaiseFooter();
            _fillItemUnlocked = true;
            if (engine::Transform* glow = fxRewardedButton.get())
                glow->gameObject().SetActive(false);
            // Both the contents and their whole buttons go, so nothing can be pressed while the
            // fill runs. FillCompleted shows the claim button when it ends.
            Show(winRewardedButtonParent, false);
            Show(winInterstitialButtonParent, false);
            if (engine::GameObject* b = ParentOf(winRewardedButtonParent)) b->SetActive(false);
            if (engine::GameObject* b = ParentOf(winInterstitialButtonParent)) b->SetActive(false);
        }
        InitFillingReward(a.fillPercentStart, a.fillPercentEnd, a.fillObject);
    }
    // The end value is tested even when no fill object is used, so a caller who wants the slider
    // must pass less than 1. This also keeps the slider and a won item off the same screen.
    if (a.usingRewardSlider && a.fillPercentEnd < 1.0f) InitRewardSlider();
}

void EndLevelUIController::BuildFailScreen(const Arguments& a) {
    levelCollectedAmount = static_cast<float>(a.collected);
    SetText(titleText, FAIL_TITLE);

    if (engine::Transform* footer = footerParent.get()) PopIn(*footer, 0.25f);
    if (engine::Button* other = interstitialButton.get()) PopIn(other->transform(), 3.0f);
    if (engine::Text* title = titleText.get()) UiTween::Fade(*title, 1.0f, 1.0f).From(0.0f);
    RaiseFooter();

    // Both buttons carry the same text.
    SetText(loseRewardedButtonText, a.interstitialLoseText);
    SetText(loseInterstitialButtonText, a.interstitialLoseText);
    Show(fillRewardedButtonParent, false);
    Show(fillInterstitialButtonParent, false);
    Show(fillingRewardParent, false);
    Show(multiplierSliderParent, false);
    Pulses();
    Show(loseFx, true);
    Show(loseRewardedButtonParent, true);
    Show(loseInterstitialButtonParent, true);
    Show(winFx, false);
    Show(winRewardedButtonParent, false);
    Show(winInterstitialButtonParent, false);

    // When the bar has run down to 0 the screen presses the rewarded button itself, so the fail
    // screen moves on without the player. An earlier press ends this countdown in HoldButtons.
    if (engine::Slider* bar = loseRewardedButtonDecaySlider.get()) {
        engine::Ref<EndLevelUIController> self(this);
        UiTween::Value(*bar, 0.0f, buttonDecayDuration).SetEase(Ease::Linear).OnComplete([self] {
            if (!self) return;
            // Tells the handler who pressed; it reads the mark once and sets it back to the
            // player.
            self->_pressedBy = "countdown";
            self->RewardedButtonOnClick();
        });
    }
}

void EndLevelUIController::InitRewardSlider() {
    Show(multiplierSliderParent, true);
    if (engine::Image* arrow = sliderArrow.get()) {
        engine::Transform& t = arrow->transform();
        engine::Ref<EndLevelUIController> self(this);
        // The loop's fraction, not the arrow's position, decides the zone, so the zone borders do
        // not depend on the shape of the path.
        sliderTween = Yoyo(Tween::LocalPath(t, kSwingPoints, kSwingTime, 10)
                               .SetEase(Ease::InOutSine)
                               .OnUpdate([self](engine::TweenHandle h) {
                                   if (self) self->UpdateRewardSlider(h.loopFraction());
                               }));
        Yoyo(Tween::LocalRotate(t, glm::vec3(0.0f, 0.0f, 15.0f), kSwingTime)
                 .SetEase(Ease::InOutSine));
        // At half the swing time the arrow makes two scale passes for each pass along the path.
        Yoyo(Tween::Scale(t, 1.0f, kSwingTime / 2.0f).From(0.85f).SetEase(Ease::InOutSine));
    }
    // The labels show the full factor on the coins: a level multiplier of 1.5 and a zone
    // multiplier of 2 are shown as 3.
    auto label = [this](float multiplier) {
        return NumberText::X(levelMultiplierAmount * multiplier);
    };
    SetText(greenMultiplierText, label(greenMultiplier));
    SetText(yellowMultiplierText1, label(yellowMultiplier));
    SetText(yellowMultiplierText2, label(yellowMultiplier));
    SetText(redMultiplierText1, label(redMultiplier));
    SetText(redMultiplierText2, label(redMultiplier));
}

void EndLevelUIController::UpdateRewardSlider(float fraction) {
    // Remembered so that the end of the method can tell whether the arrow has entered another
    // zone.
    const engine::Image* remembered = _rewardSliderActiveArea.get();
    sliderValue = fraction;
    // Image and fade are references to the controller's own fields, so an assignment through a
    // zone outlives this call.
    struct Zone {
        engine::Ref<engine::Image>& image;
        engine::Tween& fade;
        float multiplier;
        float ranges[4];
    };
    // The zones mirror each other around 0.5: red at both ends, yellow further in, green in the
    // middle. Green has a single range and repeats it to fill the four bounds.
    Zone zones[] = {
        {sliderRed, redTween, redMultiplier, {0.0f, 0.25f, 0.75f, 1.0f}},
        {sliderYellow, yellowTween, yellowMultiplier, {0.25f, 0.45f, 0.55f, 0.75f}},
        {sliderGreen, greenTween, greenMultiplier, {0.45f, 0.55f, 0.45f, 0.55f}},
    };
    float amount = 0.0f;
    for (Zone& z : zones) {
        const bool under = IsBetween(sliderValue, z.ranges[0], z.ranges[1]) ||
                           IsBetween(sliderValue, z.ranges[2], z.ranges[3]);
        // On a shared border two zones match and the later one in the list wins: at 0.25 red and
        // yellow are both dimmed, but yellow sets the amount and the active area.
        if (under) {
            amount = z.multiplier * levelCollectedAmount;
            _rewardSliderActiveArea = z.image;
        }
        // A zero duration makes the change immediate; the zone under the arrow goes to 0.65 and
        // the others return to full opacity.
        if (engine::Image* image = z.image.get())
            z.fade = UiTween::Fade(*image, under ? 0.65f : 1.0f, 0.0f);
    }
    // With 20 coins, a zone multiplier of 3 and a level multiplier of 1.5 the button reads 90.
    amount *= levelMultiplierAmount;
    SetText(winRewardedButtonText, NumberText::N0(amount));
    // The sound marks a change of zone only; without the comparison it would start on every
    // update.
    if (_rewardSliderActiveArea.get() != remembered) PlaySfx("Bip", 1.0f);
}

void EndLevelUIController::InitFillingReward(float fillPercentStart, float fillPercentEnd,
                                             std::optional<ShopItem> fillObject) {
    Show(fillingRewardParent, true);
    Show(fillCompletedFx, false);
    // Kept for later, as FillCompleted names this item and the claim hands it to the ad manager.
    myRewardItem = fillObject;
    if (ShopManager* shop = shopManager.get()) {
        // Both images get the same icon, so the white one fills up over its dark copy. With no
        // icon they keep the sprites they have.
        engine::Asset<engine::Sprite> icon = shop->GetItemIcon(fillObject);
        if (icon) {
            if (engine::Image* white = fillWhite.get()) white->sprite = icon;
            if (engine::Image* dark = fillBgDark.get()) dark->sprite = icon;
        }
    }
    const bool won = fillPercentEnd == 1.0f;
    PlaySfx(won ? "DrumRoll" : "GoingUp", 1.0f);
    engine::Image* white = fillWhite.get();
    // Without the white image there is no fill to finish, so FillCompleted is not reached either.
    if (!white) return;
    // A template cannot name an image's type (its key is the component's), so the fill
    // mode is set here.
    white->type = engine::ImageType::Filled;
    // The fill starts from the progress before this level: from 0.4 to 0.6, for instance, only the
    // last fifth is seen growing.
    white->SetFillAmount(fillPercentStart);
    engine::Ref<EndLevelUIController> self(this);
    engine::Ref<engine::Image> whiteRef(white);
    UiTween::Fill(*white, fillPercentEnd, fillDuration)
        .OnUpdate([self, whiteRef] {
            if (!self || !whiteRef) return;
            SetText(self->fillPercentageText, NumberText::Percent(whiteRef->fillAmount));
        })
        .OnComplete([self, won] {
            // A partial fill simply stops; only a won item goes on to the claim buttons.
            if (self && won) self->FillCompleted();
        });
}

void EndLevelUIController::FillCompleted() {
    // The engine's images carry no material of their own, so the filled copy needs no
    // material removed before it shows in full colour.
    if (engine::Text* percent = fillPercentageText.get())
        Yoyo(UiTween::Fade(*percent, 0.5f, 0.5f).SetEase(Ease::InOutSine));
    if (engine::GameObject* fx = winFx.get())
        Tween::Scale(fx->transform(), 0.0f, 3.0f).SetEase(Ease::OutBounce);
    if (engine::Image* white = fillWhite.get())
        Tween::Scale(white->transform(), 1.0f, 3.0f).From(0.85f).SetEase(Ease::OutBounce);
    if (engine::GameObject* fx = fillCompletedFx.get()) {
        // Read before the tween below starts the object from zero, or the target would be lost.
        // The effect ends a quarter larger than it was.
        const glm::vec3 full = fx->transform().localScale * 1.25f;
        Tween::Scale(fx->transform(), full, 1.5f).From(0.0f).SetEase(Ease::OutBounce);
        fx->SetActive(true);
    }
    std::string name = shopManager ? shopManager->GetItemName(myRewardItem) : std::string{};
    // Appended only now that the fill is over, since each of its updates replaces the whole text
    // with the percentage.
    if (engine::Text* percent = fillPercentageText.get()) percent->text += "\n" + name;

    Show(fillRewardedButtonParent, true);
    if (engine::GameObject* button = ParentOf(fillRewardedButtonParent)) {
        engine::Ref<engine::Transform> t(&button->transform());
        // Grows to 0.9 rather than 1 because the endless pulse that follows starts at 0.9, which
        // leaves no jump between the two.
        Tween::Scale(button->transform(), 0.9f, 1.0f)
            .From(0.0f)
            .SetEase(Ease::InOutSine)
            .OnComplete([t] {
                if (engine::Transform* tr = t.get())
                    Yoyo(Tween::Scale(*tr, 1.0f, 1.0f).From(0.9f).SetEase(Ease::InOutSine));
            });
    }
    if (engine::GameObject* other = ParentOf(fillInterstitialButtonParent)) {
        // A scale tween still waiting or running on this transform would compete with the one
        // started below.
        Tween::Kill(other->transform());
        engine::Ref<engine::GameObject> ref(other);
        Tween::Scale(other->transform(), 1.0f, 1.0f)
            .From(0.0f)
            .SetEase(Ease::InOutSine)
            .SetDelay(1.0f);
        // Activated after the same delay as the scale tween, so the second choice shows up later
        // than the claim button.
        After(
            [ref] {
                if (engine::GameObject* o = ref.get()) o->SetActive(true);
            },
            1.0f);
        Show(fillInterstitialButtonParent, true);
    }
    if (engine::GameObject* button = ParentOf(fillRewardedButtonParent)) button->SetActive(true);
    PlaySfx("FillComplete", 1.0f);

    // Left alone, the screen claims the item: the countdown presses the rewarded button, which
    // leads to ClaimItem.
    if (engine::Slider* bar = fillRewardedButtonDecaySlider.get()) {
        engine::Ref<EndLevelUIController> self(this);
        UiTween::Value(*bar, 0.0f, buttonDecayDuration).SetEase(Ease::Linear).OnComplete([self] {
            if (!self) return;
            self->_pressedBy = "countdown";
            self->RewardedButtonOnClick();
        });
    }
}

void EndLevelUIController::HoldButtons() {
    engine::Button* rewarded = rewardedButton.get();
    engine::Button* other = interstitialButton.get();
    // Both are blocked, not just the one pressed, so a quick second press cannot ask for another
    // reward or end the level twice.
    if (rewarded) rewarded->interactable = false;
    if (other) other->interactable = false;
    engine::Ref<engine::Button> r(rewarded), o(other);
    After(
        [r, o] {
            // Each button on its own: a screen without one still frees the other.
            if (r) r->interactable = true;
            if (o) o->interactable = true;
        },
        kButtonHold);
    // A countdown left running would press the rewarded button again after the player has already
    // chosen.
    if (engine::Slider* bar = fillRewardedButtonDecaySlider.get()) Tween::Kill(*bar);
    if (engine::Slider* bar = loseRewardedButtonDecaySlider.get()) Tween::Kill(*bar);
}

void EndLevelUIController::Press(const char* button, const char* by) {
    engine::EventTrace::Emit("end_button",
                             {{"button", button},
                              {"screen", _activeScreen == EndScreen::Success ? "Success" : "Fail"},
                              {"by", by}});
}

void EndLevelUIController::RewardedButtonOnClick() {
    // Taken and reset at once, so that a countdown's mark does not stick to the player's next
    // press.
    const char* by = _pressedBy;
    _pressedBy = "player";
    Press("rewarded", by);
    PlaySfx("Button", 1.0f);
    if (engine::Button* b = rewardedButton.get()) {
        engine::Transform& t = b->transform();
        // The endless pulse has to stop first, or it would keep writing the scale that the press
        // animation changes.
        Tween::Kill(t);
        const glm::vec3 now = t.localScale;
        Tween::Scale(t, now * 0.85f, 0.35f).From(glm::vec3(now.x)).SetEase(Ease::OutBounce);
    }
    HoldButtons();

    BestAdManager* ads = adManager.get();
    // This offer pays nothing; its completion only reports the lost level to the UI manager.
    if (_activeScreen == EndScreen::Fail) {
        if (ads) ads->ShowRewardedWith(RewardedContext::LoseBenefit, false);
        return;
    }
    engine::GameObject* slider = multiplierSliderParent.get();
    // An active slider means the button stands for multiplied coins.
    if (slider && slider->activeSelf()) {
        engine::Image* zone = _rewardSliderActiveArea.get();
        if (zone) {
            Yoyo(UiTween::Fade(*zone, 1.0f, 0.35f).From(0.5f).SetEase(Ease::InOutSine));
            // Any zone that is neither red nor yellow is taken as green.
            _extraMultiplierAmount = zone == sliderRed.get()      ? redMultiplier
                                     : zone == sliderYellow.get() ? yellowMultiplier
                                                                  : greenMultiplier;
            // Must come before ShowRewardedWith: the ad manager reads the extra multiplier from
            // the UI manager inside that call.
            if (RewardScreens* ui = Through<RewardScreens>(uiManager))
                ui->SetExtraMultiplier(_extraMultiplierAmount);
        }
        const char* name = !zone                        ? "none"
                           : zone == sliderRed.get()    ? "red"
                           : zone == sliderYellow.get() ? "yellow"
                                                        : "green";
        engine::EventTrace::Emit(
            "end_zone",
            {{"zone", name}, {"value", sliderValue}, {"multiplier", _extraMultiplierAmount}});
        // Stopping the arrow also ends its updates, so the zone and the amount on the button stay
        // as they were at the press.
        if (engine::Image* arrow = sliderArrow.get()) Tween::Kill(arrow->transform());
        if (ads) ads->ShowRewardedWith(RewardedContext::MultiplyCoin, true);
    }
    if (_fillItemUnlocked && ads) {
        // The claim buys whatever the ad manager holds as its unlock item, so the item shown on
        // this screen is put there first, with its progress used up.
        ads->currentUnlockItem = myRewardItem;
        ads->currentUnlockProgress = 0;
        ads->ShowRewardedWith(RewardedContext::ClaimItem, true);
    }
}

void EndLevelUIController::InterstitialButtonOnClick() {
    Press("interstitial", "player");
    PlaySfx("Button", 0.5f);
    // Stops the rewarded button's pulse, as the choice has been made.
    if (engine::Button* b = rewardedButton.get()) Tween::Kill(b->transform());
    if (engine::Button* b = interstitialButton.get()) {
        engine::Transform& t = b->transform();
        const glm::vec3 now = t.localScale;
        Tween::Scale(t, now * 0.85f, 0.35f).From(glm::vec3(now.x)).SetEase(Ease::OutBounce);
    }
    HoldButtons();

    BestAdManager* ads = adManager.get();
    if (_activeScreen == EndScreen::Fail) {
        if (ads) ads->LevelCompleted(false);
        return;
    }
    engine::GameObject* slider = multiplierSliderParent.get();
    if (slider && slider->activeSelf()) {
        slider->SetActive(false);
        // Only the part above the collected coins is counted up: 20 coins at 1.5 give 10. A
        // multiplier of 1 gives 0 and no animation, and at most 15 icons fly.
        const int a = static_cast<int>(levelCollectedAmount * (levelMultiplierAmount - 1.0f));
        PlayScreens* ui = Through<PlayScreens>(uiManager);
        if (a > 0 && ui)
            ui->AddCollectibleToUI(a, -175.0f, 1.25f, true, true, glm::vec3(0.0f),
                                   std::clamp(a, 0, 15), false);
    }
    if (!ads) return;
    // The next unlock item waits for the level's end that LevelCompleted holds the writes for.
    PlayerPreferences::Action choice;
    // The won item is passed up here: another locked item takes its place and starts from zero
    // progress.
    if (_fillItemUnlocked) ads->IterateCurrentUnlockItem(true);
    ads->LevelCompleted(true);
}

void EndLevelUIController::RunMultiplyCoinAnimation() {
    // The exact comparison holds because the amount was copied from the zone's own multiplier
    // field.
    if (_extraMultiplierAmount == greenMultiplier) PlaySfx("GreenWin", 1.0f);
    // Counts from the collected coins up to the full sum: 20 coins with a zone of 3 and a level
    // multiplier of 1.5 make 90, so 70 are added. The icons are capped at 40.
    const int a = static_cast<int>(levelCollectedAmount *
                                   (_extraMultiplierAmount * levelMultiplierAmount - 1.0f));
    // Nothing to count up: no zone was taken, or the level gained no coins.
    PlayScreens* ui = Through<PlayScreens>(uiManager);
    if (a <= 0 || !ui) return;
    ui->AddCollectibleToUI(a, -175.0f, 1.25f, true, true, glm::vec3(0.0f), std::clamp(a, 0, 40),
                           false);
}

void EndLevelUIController::EndCurrentLevel() {
    // The session is ended before the menu is asked for; either step is skipped when its manager
    // is absent.
    if (gameplayManager) gameplayManager->EndSession();
    if (RewardScreens* ui = Through<RewardScreens>(uiManager)) ui->ShowMainMenu();
}

RAILLEAP_COMPONENT(EndLevelUIController);
// The click handlers are registered by name, as nothing in this code attaches them to a button.
RAILLEAP_METHOD(EndLevelUIController, RewardedButtonOnClick);
RAILLEAP_METHOD(EndLevelUIController, InterstitialButtonOnClick);

}  // namespace game
