/*
 * Fills one shop cell from a catalogue record and passes its clicks on to the shop manager.
 * SetItemButton needs the managers that Awake loads: without a shop manager it stores the record
 * and stops. It can run again on the same cell, so each state also undoes what an earlier one left
 * on the widgets. The click handler is added once and reads the cell's stored type and uid, which
 * later calls replace. TriggerNegativity animates the same widgets back to the colours of a
 * locked, priced cell.
 */
#include "game/shop/ItemHolderController.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/motion/Ease.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharEquipment.h"
#include "game/core/GameplayManager.h"
#include "game/data/NumberText.h"
#include "game/shop/ShopUIController.h"

namespace game {
namespace {

void SetLocalX(engine::Transform& t, float x) {
    // Only y is kept; z is written as 0.
    t.localPosition = {x, t.localPosition.y, 0.0f};
}

// A colour animation of a property of an interface element, starting from red.
template <class T>
void FlashFromRed(T& target, engine::Color to, float seconds) {
    engine::Tween::To(
        target, [](T& t) { return t.color; }, [](T& t, engine::Color c) { t.color = c; }, to,
        seconds)
        .From(engine::Color::Red());
}

}  // namespace

engine::Color ItemHolderController::OnCard(engine::Color c) {
    constexpr float kShade = 0.55f;
    // Alpha is not shaded: a channel of 0.8 becomes 0.44, while an opaque colour stays opaque.
    return {c.r * kShade, c.g * kShade, c.b * kShade, c.a};
}

void ItemHolderController::Describe(engine::SchemaBuilder<ItemHolderController>& s) {
    s.Field<&ItemHolderController::bgOutline>("bgOutline");
    s.Field<&ItemHolderController::bgColor>("bgColor");
    s.Field<&ItemHolderController::itemIcon>("itemIcon");
    s.Field<&ItemHolderController::collectibleIcon>("collectibleIcon");
    s.Field<&ItemHolderController::legendVfx>("legendVfx");
    s.Field<&ItemHolderController::qualityTextMesh>("qualityTextMesh");
    s.Field<&ItemHolderController::priceTextMesh>("priceTextMesh");
}

void ItemHolderController::Awake() {
    // The screen sets the cell up right after making it, before any Start.
    LoadManagers();
}

void ItemHolderController::SetItemButton(ShopManager::GameAvailableItem& record) {
    // Stored ahead of the manager check, so shopItemData() gives the new record even when nothing
    // is drawn.
    _shopItemData = &record;
    ShopManager* shop = shopManager.get();
    if (!shop) return;

    // Opaque black stays only if the quality matches no case below.
    engine::Color outline{0.0f, 0.0f, 0.0f, 1.0f};
    switch (record.itemQuality) {
        case ItemQuality::Legendary:
            outline = shop->legendaryColor;
            break;
        case ItemQuality::Epic:
            outline = shop->epicColor;
            break;
        case ItemQuality::Rare:
            outline = shop->rareColor;
            break;
        case ItemQuality::Common:
            outline = shop->commonColor;
            break;
    }
    const std::string& quality = shop->QualityName(record.itemQuality);
    engine::Asset<engine::Sprite> icon = record.itemIcon;

    const CharEquipment* equipment = gameplayManager ? gameplayManager->equipment.get() : nullptr;
    const bool worn =
        equipment && equipment->IsWearingItem(ShopItem(record.itemUID, record.itemType));
    const bool owned = record.itemUnlocked;
    const bool rewarded = record.itemSource == ItemSource::Rewarded;

    engine::Transform* label = priceTextMesh ? &priceTextMesh->transform() : nullptr;
    engine::GameObject* coin = collectibleIcon ? &collectibleIcon->gameObject() : nullptr;
    std::string state;
    engine::Color stateColor;
    // Worn is tested first, so a worn item reads "Using" whatever its unlock flag and source say.
    // The two locked branches then replace the quality's outline and the item's picture, which
    // hides both until the item is owned.
    if (worn) {
        if (coin) coin->SetActive(false);
        if (label) SetLocalX(*label, 0.0f);
        state = "Using";
        stateColor = shop->equippedTextColor;
    } else if (!owned && rewarded) {
        outline = shop->lockedItemColor;
        icon = shop->rewardedItemSprite;
        if (coin) coin->SetActive(false);
        if (label) SetLocalX(*label, 0.0f);
        state = "Watch";
        stateColor = shop->rewardedWatchTextColor;
    } else if (!owned) {
        outline = shop->lockedItemColor;
        icon = shop->lockedItemSprite;
        if (coin) coin->SetActive(true);
        state = NumberText::N0(record.itemPrice);
        stateColor = shop->priceTextColor;
    } else {
        // The coin and the label's position for this state are set in the owned block further
        // down.
        state = "Owned";
        stateColor = shop->ownedTextColor;
    }

    if (engine::Text* price = priceTextMesh.get()) {
        price->text = state;
        price->color = OnCard(stateColor);
    }
    if (engine::Image* bg = bgColor.get()) bg->color = engine::Color::White();
    if (engine::Image* o = bgOutline.get()) o->color = outline;
    if (engine::Image* i = itemIcon.get()) i->sprite = icon;
    // Set on every call, so a cell given another record also switches the effect off.
    if (engine::GameObject* vfx = legendVfx.get())
        vfx->SetActive(owned && record.itemQuality == ItemQuality::Legendary);
    if (engine::Text* q = qualityTextMesh.get()) {
        q->text = owned ? quality : "???";
        // For an owned item the outline still holds the quality's colour, since only the locked
        // branches overwrite it.
        q->color = OnCard(owned ? outline : shop->lockedItemColor);
    }
    _myItemType = record.itemType;
    _myItemUid = record.itemUID;

    // Shadow, icon tint, label position and coin are all put back here, because the cell may have
    // shown a locked item before.
    if (owned) {
        if (engine::Image* o = bgOutline.get()) o->shadow = false;
        if (label) SetLocalX(*label, 0.0f);
        if (engine::Image* i = itemIcon.get()) i->color = engine::Color::White();
        if (coin) coin->SetActive(false);
    } else {
        if (engine::Image* o = bgOutline.get()) o->shadow = true;
        if (engine::Image* i = itemIcon.get()) i->color = shop->lockedItemColor;
        // The coin is placed from the measured text, so this must follow the assignment of the
        // label's text above: a longer price has its left edge further out.
        if (!worn && label && coin) {
            engine::Text& price = *priceTextMesh;
            const engine::TextLayout& layout = price.Layout();
            const engine::UiPlacement at = engine::PlacementOf(price.gameObject());
            // A scale of zero or less counts as 1, which avoids dividing by zero below.
            const float unit = at.scale.x > 0.0f ? at.scale.x : 1.0f;
            // The text's left edge relative to the label's pivot, brought to canvas units by the
            // scale. With bounds.x 300, pivot.x 340 and scale 2 it is -20. A coin 40 wide at scale
            // 1 then gives w = 20, so the price moves to x = 20 and the coin to -20 + 25 + 20 =
            // 25.
            const float left = (layout.bounds.x - at.pivot.x) / unit;
            const auto* coinRect = coin->GetComponent<engine::RectTransform>();
            const float w =
                (coinRect ? coinRect->sizeDelta.x : 0.0f) * coin->transform().localScale.x * 0.5f;
            // From the label's resting place, so setting a locked cell up again keeps the
            // price where it was.
            if (!rewarded) SetLocalX(*label, w);
            SetLocalX(coin->transform(), left + kCoinGap + w);
        }
    }

    // Guarded so that a repeated call does not add a second button and send each click twice.
    if (!_myButton) {
        _myButton = gameObject().AddComponent<engine::Button>();
        engine::Ref<ItemHolderController> self(this);
        _myButton->AddClickHandler([self] {
            // The handler holds a Ref, not a bare pointer, and does nothing once the cell is gone.
            if (!self) return;
            engine::Tween::Scale(self->transform(), 1.0f, 0.5f)
                .From(0.8f)
                .SetEase(engine::Ease::OutBounce);
            // Uid and type are read at the click, so the item sent is the one the cell shows now.
            // The bounce does not delay the call.
            if (self->shopManager)
                self->shopManager->ShopItemClicked(ShopItem(self->_myItemUid, self->_myItemType));
        });
    }
}

void ItemHolderController::TriggerNegativity() {
    // Finishes a shake still running under the shared identifier before a new one starts. The
    // colour flashes carry no identifier, so this does not touch them.
    engine::Tween::Complete(kResetError);
    if (audioManager) audioManager->PlaySfx("Error", 1.0f);
    ShopManager* shop = shopManager.get();
    if (!shop) return;
    // Each flash ends on a fixed shop colour, not on the colour found when it starts, so a second
    // refusal in the middle of a flash still settles on the right one. The price goes through
    // OnCard to match what SetItemButton wrote.
    if (ShopUIController* screen = shop->activeUiController.get())
        if (engine::Text* coins = screen->shopCoinText.get())
            FlashFromRed(*coins, shop->equippedTextColor, 0.75f);
    if (engine::Image* o = bgOutline.get()) FlashFromRed(*o, shop->lockedItemColor, 0.75f);
    if (engine::Text* price = priceTextMesh.get())
        FlashFromRed(*price, OnCard(shop->priceTextColor), 0.75f);
    engine::Tween::ShakeRotation(transform(), 0.75f, {0.0f, 0.0f, 15.0f},
                                 {.vibrato = 15, .randomness = 90.0f, .fadeOut = true})
        .SetId(kResetError);
}

RAILLEAP_COMPONENT(ItemHolderController);

}  // namespace game
