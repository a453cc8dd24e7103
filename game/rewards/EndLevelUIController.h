#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/motion/Tween.h"
#include "game/core/DuoBehaviour.h"
#include "game/data/ShopItem.h"
#include "game/rewards/EndScreen.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The end-of-level screen, made from the UI manager's endLevelUIPrefab when a level ends.
// The success screen pays the level's coins through a swinging multiplier slider (and can
// show the unlock item filling up); the fail screen replays the level, its rewarded button
// pressing itself when its countdown runs out. Either button goes to the ad manager, and
// the UI manager then ends the level through EndCurrentLevel.
class EndLevelUIController : public DuoBehaviour {
  public:
    static constexpr const char* SUCCESS_TITLE = "SUCCESS";
    static constexpr const char* FAIL_TITLE = "TRY AGAIN";
    static constexpr float fillDuration = 2.5f;

    // Set in the template.
    engine::Ref<engine::Image> sliderGreen, sliderYellow, sliderRed;
    engine::Ref<engine::Image> sliderArrow;
    float redMultiplier = 2.0f;
    float yellowMultiplier = 3.0f;
    float greenMultiplier = 5.0f;
    // The elapsed fraction of the arrow's current swing.
    float sliderValue = 0.0f;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> winRewardedButtonText;
    engine::Ref<engine::Text> winInterstitialButtonText;
    engine::Ref<engine::Text> loseRewardedButtonText, loseInterstitialButtonText;
    engine::Ref<engine::Text> winInterstitialMultipText;
    engine::Ref<engine::Text> greenMultiplierText;
    engine::Ref<engine::Text> yellowMultiplierText1, yellowMultiplierText2;
    engine::Ref<engine::Text> redMultiplierText1, redMultiplierText2;
    engine::Ref<engine::Image> fillBgDark, fillWhite;
    engine::Ref<engine::Text> fillPercentageText;
    engine::Ref<engine::GameObject> fillCompletedFx;
    engine::Ref<engine::GameObject> winFx, loseFx;
    engine::Ref<engine::GameObject> fillingRewardParent;
    engine::Ref<engine::GameObject> multiplierSliderParent;
    engine::Ref<engine::GameObject> winRewardedButtonParent, winInterstitialButtonParent;
    engine::Ref<engine::GameObject> loseRewardedButtonParent, loseInterstitialButtonParent;
    engine::Ref<engine::GameObject> fillRewardedButtonParent, fillInterstitialButtonParent;
    engine::Ref<engine::Transform> footerParent;
    engine::Ref<engine::Transform> fxRewardedButton;
    engine::Ref<engine::Slider> loseRewardedButtonDecaySlider, fillRewardedButtonDecaySlider;
    engine::Ref<engine::Image> shadowDimBg;
    engine::Ref<engine::GameObject> UIContainer;
    std::vector<engine::Ref<engine::GameObject>> rewardedVideoIcon;
    engine::Ref<engine::Button> rewardedButton, interstitialButton;

    static void Describe(engine::SchemaBuilder<EndLevelUIController>& s);

    // Darkens the background, then builds the success or the fail screen.
    void InitEndLevelUI(EndScreen screenType, int setLevelCollectedAmount,
                        float setLevelMultiplierAmount, std::string optionalRewardedLoseText,
                        std::string optionalInterstitialLoseText, bool usingRewardSlider,
                        bool usingFillObject, float fillPercentStart, float fillPercentEnd,
                        std::optional<ShopItem> fillObject);
    // Bound to the buttons in the template; the countdowns press the rewarded one.
    void RewardedButtonOnClick();
    void InterstitialButtonOnClick();
    // The multiplied reward's extra coins fly to the counter, at most 40 icons.
    void RunMultiplyCoinAnimation();
    // Ends the level's play and returns to the main menu, which destroys this screen.
    void EndCurrentLevel();

    // Whether value lies between the bounds, both included, in either order.
    static bool IsBetween(float value, float bound1, float bound2);

    EndScreen activeScreen() const { return _activeScreen; }
    float extraMultiplierAmount() const { return _extraMultiplierAmount; }
    const engine::Image* rewardSliderActiveArea() const;
    bool fillItemUnlocked() const { return _fillItemUnlocked; }

    void Awake() override;

  private:
    friend struct EndLevelUIControllerAccess;  // tests step the slider to chosen fractions

    struct Arguments {
        int collected = 1;
        float multiplier = 1.0f;
        std::string interstitialLoseText;
        bool usingRewardSlider = true;
        bool usingFillObject = true;
        float fillPercentStart = 0.0f;
        float fillPercentEnd = 0.2f;
        std::optional<ShopItem> fillObject;
    };

    void BuildSuccessScreen(const Arguments& a);
    void BuildFailScreen(const Arguments& a);
    void InitRewardSlider();
    void InitFillingReward(float fillPercentStart, float fillPercentEnd,
                           std::optional<ShopItem> fillObject);
    void UpdateRewardSlider(float fraction);
    // The fill has reached 1: the item is won and offered, and claimed after a countdown.
    void FillCompleted();
    // What both buttons do first: disabled for 3 s, countdowns stopped where they are.
    void HoldButtons();
    void PopIn(engine::Transform& t, float delay);
    void Pulses();
    void RaiseFooter();
    void Press(const char* button, const char* by);
    void PlaySfx(const char* name, float pitch);

    engine::Tween sliderTween;
    engine::Tween redTween, yellowTween, greenTween;
    std::optional<ShopItem> myRewardItem;
    engine::Ref<engine::Image> _rewardSliderActiveArea;
    bool _fillItemUnlocked = false;
    float levelCollectedAmount = 0.0f;
    float buttonDecayDuration = 10.0f;
    float levelMultiplierAmount = 1.0f;
    float _extraMultiplierAmount = 0.0f;
    EndScreen _activeScreen = EndScreen::Success;
    // Who presses the rewarded button next, for the trace: a countdown sets it.
    const char* _pressedBy = "player";
};

}  // namespace game
