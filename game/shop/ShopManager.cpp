/*
 * Filters, prices and sells the hats and skins, and puts the chosen ones on the character. Awake
 * drops unusable records and sets type and price; Start then wires the shop button and marks the
 * owned records. From then on itemUnlocked decides what a click does: ShopItemClicked leads to
 * Wear, to a rewarded offer, or through TryBuyItem to ItemBought, which wears the item as well.
 * The player's store is written alongside the records, so both must change together. The
 * interface, ad, audio and gameplay managers are each checked before use.
 */
#include "game/shop/ShopManager.h"

#include <charconv>
#include <set>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumText.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/motion/Tween.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharEquipment.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/shop/ShopOffers.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/ShopUIController.h"

namespace game {
namespace {

// Awake and LoadOwnership walk this list, so a type missing here would have its records neither
// checked, priced nor unlocked.
constexpr ItemType kItemTypes[] = {ItemType::Hat, ItemType::Skin};

const char* TypeName(ItemType type) {
    return engine::EnumText(type);
}

// The number a coin label shows, its "," separators dropped; none when it shows something
// else.
std::optional<long long> ShownNumber(const std::string& text) {
    // "12,500" becomes "12500" and gives 12500. Commas are dropped wherever they stand, so "1,2"
    // reads as 12.
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    long long value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The parse must reach the last character: "12a" stops at the "a" and gives none. An empty
    // text gives none too.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

// Why a catalogue record cannot be sold, "" when it can; uids holds the type's uids so far.
std::string CatalogueFault(const ShopManager::GameAvailableItem& record, ItemType type,
                           std::set<int>& uids) {
    if (record.itemUID < 0) return "has the negative uid " + std::to_string(record.itemUID);
    // The uid is claimed here even if a later check turns the record away, so a second record with
    // it is left out as well. Each type has its own set: hat 3 and skin 3 can both stay.
    if (!uids.insert(record.itemUID).second)
        return "has the uid " + std::to_string(record.itemUID) + " of an item before it";
    // The checks below look inside the prefab, so an empty one has to be turned away first.
    if (!record.itemPrefab) return "has no itemPrefab";
    // A hat holding a character would dress it, and its hat a character again, without end.
    if (type == ItemType::Hat && record.itemPrefab->GetComponentInChildren<CharEquipment>(true))
        return "holds a character (" + record.itemPrefab.path() + ")";
    if (type == ItemType::Skin) {
        // What a character takes from a skin: the first material of its first skinned mesh.
        const auto* skin =
            record.itemPrefab->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        // The order matters: front() may only be called once the mesh is found and its material
        // list is known not to be empty.
        if (!skin || skin->materials.empty() || !skin->materials.front())
            return "has no skinned mesh with a material in " + record.itemPrefab.path();
    }
    return "";
}

}  // namespace

// Price and type are not listed because Awake sets them on every record that stays.
void ShopManager::GameAvailableItem::Describe(engine::SchemaBuilder<GameAvailableItem>& s) {
    s.Field<&GameAvailableItem::itemUID>("itemUID");
    s.Field<&GameAvailableItem::itemName>("itemName");
    s.Field<&GameAvailableItem::itemQuality>("itemQuality");
    s.Field<&GameAvailableItem::itemSource>("itemSource");
    s.Field<&GameAvailableItem::itemPrefab>("itemPrefab");
    s.Field<&GameAvailableItem::itemIcon>("itemIcon");
    s.Field<&GameAvailableItem::itemUnlocked>("itemUnlocked");
}

void ShopManager::Describe(engine::SchemaBuilder<ShopManager>& s) {
    s.Field<&ShopManager::shopActive>("shopActive");
    s.Field<&ShopManager::shopUIPrefab>("shopUIPrefab");
    s.Field<&ShopManager::shopUIButton>("shopUIButton");
    s.Field<&ShopManager::equippedTextColor>("equippedTextColor");
    s.Field<&ShopManager::ownedTextColor>("ownedTextColor");
    s.Field<&ShopManager::priceTextColor>("priceTextColor");
    s.Field<&ShopManager::lockedItemColor>("lockedItemColor");
    s.Field<&ShopManager::rewardedWatchTextColor>("rewardedWatchTextColor");
    s.Field<&ShopManager::lockedItemSprite>("lockedItemSprite");
    s.Field<&ShopManager::rewardedItemSprite>("rewardedItemSprite");
    s.Field<&ShopManager::legendaryQualityName>("legendaryQualityName");
    s.Field<&ShopManager::legendaryColor>("legendaryColor");
    s.Field<&ShopManager::epicQualityName>("epicQualityName");
    s.Field<&ShopManager::epicColor>("epicColor");
    s.Field<&ShopManager::rareQualityName>("rareQualityName");
    s.Field<&ShopManager::rareColor>("rareColor");
    s.Field<&ShopManager::commonQualityName>("commonQualityName");
    s.Field<&ShopManager::commonColor>("commonColor");
    s.Field<&ShopManager::availableHatItems>("availableHatItems");
    s.Field<&ShopManager::availableSkinItems>("availableSkinItems");
    s.Field<&ShopManager::shopButton>("shopButton");
}

// With no default label, a compiler that checks switches can warn when a quality is added without
// a price. Common leaves the switch and shares the last return with values outside the enum.
int ShopManager::PriceOf(ItemQuality quality) {
    switch (quality) {
        case ItemQuality::Legendary:
            return LEGENDARY_PRICE;
        case ItemQuality::Epic:
            return EPIC_PRICE;
        case ItemQuality::Rare:
            return RARE_PRICE;
        case ItemQuality::Common:
            break;
    }
    return COMMON_PRICE;
}

// Has to run before Start, since LoadOwnership compares the itemType set here, and before pointers
// to records are handed out, since erasing moves the records that follow.
void ShopManager::Awake() {
    RootManager::Of(*this).shopManager = this;
    // Prices and types come from here, whatever the scene wrote. A record that could never be
    // named, stored, shown or worn goes before anyone holds on to a record.
    for (ItemType type : kItemTypes) {
        std::set<int> uids;
        // The set is captured by reference, so that the uids seen so far carry over from one
        // record to the next even if the predicate is copied.
        std::erase_if(GetAvailableItemsFor(type), [type, &uids](const GameAvailableItem& record) {
            const std::string fault = CatalogueFault(record, type, uids);
            if (fault.empty()) return false;
            engine::Log::Error(std::string("ShopManager: ") + TypeName(type) + " \"" +
                               record.itemName + "\" " + fault + "; it is left out");
            return true;
        });
        for (GameAvailableItem& record : GetAvailableItemsFor(type)) {
            record.itemType = type;
            // An Epic record gets 6000 here, whatever itemPrice held before.
            record.itemPrice = PriceOf(record.itemQuality);
        }
    }
}

// LoadManagers comes first because the button needs the interface's safe root. A button given by
// the scene is kept and only gets the handler. With shopActive false, the stored ownership is not
// applied to the records either.
void ShopManager::Start() {
    if (!shopActive) return;
    LoadManagers();
    ShopScreens* ui = Through<ShopScreens>(uiManager);
    if (!shopButton && shopUIButton && ui) {
        engine::GameObject* copy = engine::Instantiate(*shopUIButton, &ui->SafeRoot(), true);
        shopButton = copy->GetComponent<engine::Button>();
    }
    if (engine::Button* b = shopButton.get()) {
        // The handler holds a Ref and tests it, because the button can outlive this manager.
        engine::Ref<ShopManager> self(this);
        b->AddClickHandler([self] {
            if (self) self->OnShopButton();
        });
    }
    LoadOwnership();
}

void ShopManager::OnShopButton() {
    // CloseShop empties this Ref; until then further clicks open no second screen.
    if (activeUiController) return;  // a screen is open already
    if (audioManager) audioManager->PlaySfx("Button", 0.8f);
    ShopScreens* ui = Through<ShopScreens>(uiManager);
    if (!shopUIPrefab || !ui) return;
    engine::GameObject* screen = engine::Instantiate(*shopUIPrefab, &ui->Canvas(), true);
    activeUiController = screen->GetComponent<ShopUIController>();
}

// Copies ownership from the store into the records. An empty store first gets the basic items and
// is saved, so a new player owns something to wear. Flags are only ever raised here, so a record
// the scene marks unlocked stays so without being stored.
void ShopManager::LoadOwnership() {
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    std::vector<ShopItem> owned = prefs.GetSavedItems();
    if (owned.empty()) {
        owned.assign(std::begin(CharEquipment::BASIC_ITEMS), std::end(CharEquipment::BASIC_ITEMS));
        prefs.SaveItems(owned);
    }
    // Stored items the catalogue does not hold are kept in the store and ignored here.
    for (ItemType type : kItemTypes)
        for (GameAvailableItem& record : GetAvailableItemsFor(type))
            for (const ShopItem& item : owned)
                if (item.itemType == record.itemType && item.uid == record.itemUID)
                    record.itemUnlocked = true;
    if (ShopScreens* ui = Through<ShopScreens>(uiManager)) ui->UpdateShop();
}

const std::string& ShopManager::QualityName(ItemQuality quality) const {
    switch (quality) {
        case ItemQuality::Legendary:
            return legendaryQualityName;
        case ItemQuality::Epic:
            return epicQualityName;
        case ItemQuality::Rare:
            return rareQualityName;
        case ItemQuality::Common:
            break;
    }
    return commonQualityName;
}

// Gives the list itself, not a copy, so Awake's erasing and the unlock flags act on the catalogue.
// Whatever is not a hat is looked up among the skins.
std::vector<ShopManager::GameAvailableItem>& ShopManager::GetAvailableItemsFor(ItemType type) {
    return type == ItemType::Hat ? availableHatItems : availableSkinItems;
}

// The pointer goes into the catalogue's vector, so it holds only while that list is neither
// resized nor reordered. After Awake uids are distinct within a type, so the first match is the
// only one.
ShopManager::GameAvailableItem* ShopManager::GetItemInfo(const std::optional<ShopItem>& item) {
    if (!item) return nullptr;
    for (GameAvailableItem& record : GetAvailableItemsFor(item->itemType))
        if (record.itemUID == item->uid) return &record;
    return nullptr;
}

engine::Asset<engine::Sprite> ShopManager::GetItemIcon(const std::optional<ShopItem>& item) {
    const GameAvailableItem* record = GetItemInfo(item);
    return record ? record->itemIcon : engine::Asset<engine::Sprite>{};
}

engine::Asset<engine::GameObject> ShopManager::GetItemObj(const std::optional<ShopItem>& item) {
    const GameAvailableItem* record = GetItemInfo(item);
    return record ? record->itemPrefab : engine::Asset<engine::GameObject>{};
}

std::string ShopManager::GetItemName(const std::optional<ShopItem>& item) {
    const GameAvailableItem* record = GetItemInfo(item);
    return record ? record->itemName : std::string{};
}

// Also empty for a screen that is open but has not built its first tab, since activeTab itself is
// still empty then.
std::optional<ItemType> ShopManager::GetActiveShopType() const {
    if (const ShopUIController* screen = activeUiController.get()) return screen->activeTab;
    return std::nullopt;
}

// Ownership is tested before the source, so a rewarded item that is already owned is worn instead
// of being offered again. Price plays no part for a rewarded item.
void ShopManager::ShopItemClicked(const ShopItem& item) {
    const GameAvailableItem* record = GetItemInfo(item);
    if (!record) return;
    if (record->itemUnlocked) {
        Wear(item);
        return;
    }
    if (record->itemSource == ItemSource::Rewarded) {
        if (ShopOffers* ads = Through<ShopOffers>(adManager)) ads->OfferShopUnlock(item);
        return;
    }
    TryBuyItem(item);
}

// Expects a locked item; ShopItemClicked sends owned ones to Wear before coming here.
void ShopManager::TryBuyItem(const ShopItem& item) {
    const GameAvailableItem* record = GetItemInfo(item);
    if (!record) return;
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    const int balance = prefs.coins();
    // The coins and the item reach the store together or not at all.
    PlayerPreferences::Action purchase;
    // An exact balance is enough: 4000 coins buy a Rare item and leave 0. With 3999 the event and
    // the shaken cell are all that happens, and neither coins nor ownership change.
    if (balance < record->itemPrice) {
        engine::EventTrace::Emit("shop_refused", {{"type", TypeName(item.itemType)},
                                                  {"uid", item.uid},
                                                  {"price", record->itemPrice},
                                                  {"coins", balance}});
        if (ShopScreens* ui = Through<ShopScreens>(uiManager)) ui->TriggerShopCellNegativity(item);
        return;
    }
    // Cannot go below zero after the test above: 4500 coins less a Rare item's 4000 leaves 500.
    // `purchase` is still in scope, so it spans ItemBought's writes too.
    prefs.UpdateCoins(balance - record->itemPrice);
    ItemBought(item, false);
}

// Takes no coins itself: TryBuyItem has done so already, and an item unlocked externally costs
// none. Call it once for an item not yet owned, since the item is appended to the saved list as it
// comes.
void ShopManager::ItemBought(const ShopItem& item, bool isUnlockedExternally) {
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    // Owning, wearing and the next unlock item are stored as one.
    PlayerPreferences::Action bought;
    std::vector<ShopItem> owned = prefs.GetSavedItems();
    owned.emplace_back(item.uid, item.itemType);
    prefs.SaveItems(owned);
    // Raised before Wear, which asks for the item's cell to be refreshed.
    if (GameAvailableItem* record = GetItemInfo(item)) record->itemUnlocked = true;
    engine::EventTrace::Emit("shop_bought", {{"type", TypeName(item.itemType)},
                                             {"uid", item.uid},
                                             {"coins", prefs.coins()},
                                             {"external", isUnlockedExternally}});

    Wear(item);
    if (ShopScreens* ui = Through<ShopScreens>(uiManager)) ui->UpdateCoinText(prefs.coins());
    if (audioManager) audioManager->PlaySfx("ShopBought", 1.0f);

    if (ShopUIController* screen = activeUiController.get())
        if (engine::Text* label = screen->shopCoinText.get()) {
            // The running count is ended before the label is read, so that two counts never write
            // to it in turn. If the label shows "5,300" and the balance is now 1300, the new count
            // runs from 5300 to 1300. A label that holds no number starts at the balance itself.
            engine::Tween::Kill(*label);
            const long long to = prefs.coins();
            const long long from = ShownNumber(label->text).value_or(to);
            engine::Tween::Count(
                *label, [](engine::Text& t, std::string_view text) { t.text = text; }, from, to,
                1.0f, true);
        }

    if (ShopOffers* ads = Through<ShopOffers>(adManager))
        ads->ItemOwned(item, isUnlockedExternally);
}

// Dresses the character and the queue first, then refreshes cells, so the choice takes effect even
// without an interface. Without a gameplay manager or equipment only the item's own cell is
// refreshed.
void ShopManager::Wear(const ShopItem& item) {
    CharEquipment* equipment = gameplayManager ? gameplayManager->equipment.get() : nullptr;
    std::optional<ShopItem> replaced;
    if (equipment) {
        // The item put off is the one of the worn item's own kind, whichever tab is open.
        replaced = equipment->GetEquippedItemFor(item.itemType);
        equipment->EquipItem(item);
    }
    // The queue on screen wears the choice now, not from the next level on.
    if (gameplayManager) gameplayManager->DressQueue(item);
    ShopScreens* ui = Through<ShopScreens>(uiManager);
    if (!ui) return;
    ui->UpdateSingleShopCell(item);
    if (replaced) ui->UpdateSingleShopCell(*replaced);
}

RAILLEAP_COMPONENT(ShopManager);

}  // namespace game
