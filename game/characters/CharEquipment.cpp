#include "game/characters/CharEquipment.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/EventTrace.h"
#include "game/characters/CharMovement.h"
#include "game/characters/ItemCatalogue.h"
#include "game/characters/QueueHost.h"
#include "game/data/PlayerPreferences.h"
#include "game/data/TransformExtensions.h"

namespace game {
namespace {

std::string Describe(const ShopItem& item) {
    return std::to_string(item.uid) + "-" + std::to_string(static_cast<int>(item.itemType));
}

}  // namespace

void CharEquipment::Start() {
    LoadManagers();
    LoadEquipPlaces();
    // The character the shop dresses stores too: without that, a pick made in the shop would
    // never reach the people of the next level, and the shop would not know what is worn.
    const QueueHost* gm = Through<const QueueHost>(gameplayManager);
    _isPlayer =
        gameObject().GetComponent<CharMovement>() != nullptr || (gm && gm->ShopCharacter() == this);
    if (_isPlayer) LoadActiveItemsFromSave();
}

void CharEquipment::LoadEquipPlaces() {
    _hatPlace = TransformExtensions::FindObjectWithName(transform(), "HatPlace");
    _playerRenderer = gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    _placesLoaded = true;
}

void CharEquipment::EquipBasicItems() {
    for (const ShopItem& item : BASIC_ITEMS)
        EquipItem(item);
}

void CharEquipment::LoadActiveItemsFromSave() {
    // One write of the whole outfit at the end, and none when it is what the store holds:
    // a list stored item by item would lose the skin to a kill after the hat.
    PlayerPreferences::Action dressing;
    const std::vector<ShopItem> stored = PlayerPreferences::Instance().GetSavedActiveItems();
    if (stored.empty()) {
        EquipBasicItems();
        return;
    }
    for (const ShopItem& item : stored)
        EquipItem(item);
    // A stored entry that named nothing the catalogue holds leaves its type bare: the basic
    // item stands in for it.
    for (const ShopItem& basic : BASIC_ITEMS)
        if (!GetEquippedItemFor(basic.itemType)) EquipItem(basic);
}

void CharEquipment::EquipItem(const ShopItem& item) {
    if (PutOn(item)) SaveActiveItems();
}

bool CharEquipment::PutOn(const ShopItem& item) {
    // The shop may dress a character in the frame it was made, before it has started.
    if (!_placesLoaded) {
        LoadManagers();
        LoadEquipPlaces();
    }
    ItemCatalogue* shop = Through<ItemCatalogue>(shopManager);
    if (!shop) return false;  // a scene without a shop has nothing to wear
    engine::Asset<engine::GameObject> prefab = shop->GetItemObj(item);
    if (!prefab) {
        engine::Log::Warning(gameObject().name + ": item " + Describe(item) +
                             " is not in the catalogue; nothing is put on");
        return false;
    }

    engine::Ref<engine::GameObject> copy;
    if (item.itemType == ItemType::Skin) {
        engine::SkinnedMeshRenderer* renderer = _playerRenderer.get();
        const auto* source = prefab->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        if (!renderer || !source || source->materials.empty() || !source->materials.front()) {
            engine::Log::Warning(gameObject().name + ": skin " + Describe(item) +
                                 " has no mesh or no material to go on");
            return false;
        }
        renderer->SetSharedMaterial(source->materials.front());
    } else {
        engine::GameObject* anchor = _hatPlace.get();
        if (!anchor) {
            engine::Log::Warning(gameObject().name + ": no \"HatPlace\" for hat " + Describe(item));
            return false;
        }
        copy = engine::Instantiate(*prefab, &anchor->transform(), true);
    }

    auto worn = std::find_if(_equippedItems.begin(), _equippedItems.end(),
                             [&](const ShopItem& e) { return e.itemType == item.itemType; });
    if (worn != _equippedItems.end()) {
        if (engine::GameObject* old = worn->gameObject.get()) {
            // Hidden now, gone at the end of the frame: the head never shows two hats.
            old->SetActive(false);
            if (engine::Scene* scene = gameObject().scene()) scene->Destroy(old);
        }
    } else {
        worn = _equippedItems.insert(_equippedItems.end(), ShopItem(item.uid, item.itemType));
    }
    *worn = ShopItem(item.uid, item.itemType);
    worn->gameObject = copy;

    engine::EventTrace::Emit("equip", {{"object", gameObject().name},
                                       {"type", item.itemType == ItemType::Hat ? "Hat" : "Skin"},
                                       {"uid", item.uid}});
    return true;
}

std::optional<ShopItem> CharEquipment::GetEquippedItemFor(ItemType type) const {
    for (const ShopItem& e : _equippedItems)
        if (e.itemType == type) return e;
    return std::nullopt;
}

bool CharEquipment::IsWearingItem(const ShopItem& item) const {
    std::optional<ShopItem> worn = GetEquippedItemFor(item.itemType);
    return worn && worn->uid == item.uid;
}

void CharEquipment::SaveActiveItems() {
    if (!_isPlayer) return;
    PlayerPreferences::Instance().SaveActiveItems(_equippedItems);
}

RAILLEAP_COMPONENT(CharEquipment);

}  // namespace game
