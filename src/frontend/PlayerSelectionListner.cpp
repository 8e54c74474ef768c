/*
 * Runs the outfit screen, where the player browses items by category, unlocks them by watching
 * videos and leaves for another scene. OnEnable loads the unlock flags from the preferences, draws
 * locks and highlights from them, then shows the worn items. Browsing goes from ShowItem through
 * ShowVehicle to SetButtonState, all working on curCategoryitem and curItemIndex. Finished videos
 * reach RewardunlockItem or GrantRewardCoins after a short delay, and both exits end in
 * LoadOrStay.
 */
#include "frontend/PlayerSelectionListner.h"

#include <array>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "state/Constants.h"
#include "state/PreferenceArrays.h"
#include "state/SoundsManager.h"

namespace velmorin {

namespace {

// Both tables are indexed by category in the order Unlocks uses: 0 shirt, 1 pant, 2 cap, 3
// glasses. Reordering one of the three without the others would store flags under the wrong key.
constexpr std::array<const char*, 4> kUnlockKeys{"ShirtUnlocked", "PantUnlocked", "CapUnlocked", "GlassesUnlocked"};
constexpr std::array<const char*, 4> kWornKeys{Constants::lastselectedshirt, Constants::lastselectedpent,
                                               Constants::lastselectedcap, Constants::lastselectedGlasses};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Overload for component references: it switches the whole owning object, not just the component.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

std::string VideoKey(int item) { return std::string(Constants::ItemPurchasebyvideo) + std::to_string(item); }

}  // namespace

// Returns a pointer to the member itself, so callers change the flags in place. A category outside
// 0 to 3 gives null.
std::vector<bool>* PlayerSelectionListner::Unlocks(int category) {
    switch (category) {
        case 0: return &ShirtUnlocked;
        case 1: return &PantUnlocked;
        case 2: return &CapUnlocked;
        case 3: return &GlassesUnlocked;
        default: return nullptr;
    }
}

// An index past the end of the flags counts as locked, so a stored array shorter than the row is
// fine: with two flags, item 2 is simply closed.
bool PlayerSelectionListner::IsOpen(int category, int item) {
    const auto* flags = Unlocks(category);
    return flags && item >= 0 && static_cast<size_t>(item) < flags->size() && (*flags)[static_cast<size_t>(item)];
}

// Checks against the scene's rows, not the unlock flags, so a valid item may still have no flag.
// Code that indexes CustomizationData with a selected category and item relies on this check.
bool PlayerSelectionListner::ValidItem(int category, int item) const {
    return category >= 0 && static_cast<size_t>(category) < CustomizationData.size() && item >= 0 &&
           static_cast<size_t>(item) < CustomizationData[static_cast<size_t>(category)].Category.size();
}

void PlayerSelectionListner::StoreArrays() {
    for (int c = 0; c < 4; ++c) PreferenceArrays::SetBoolArray(kUnlockKeys[static_cast<size_t>(c)], *Unlocks(c));
}

// The order matters: the flags must be loaded before InitGunsButtonsState reads them, and the worn
// items come after it because it shows the last unlocked item of each row.
void PlayerSelectionListner::OnEnable() {
    mediation = engine::Ref<MediationHandler>(MediationHandler::Find());
    SetShown(HexaGone, true);
    curItemIndex = Constants::Getprefs(Constants::LastselectedCategory);

    auto* store = engine::PrefStore::Current();
    for (int c = 0; c < 4; ++c) {
        const char* key = kUnlockKeys[static_cast<size_t>(c)];
        auto& flags = *Unlocks(c);
        if (store && store->HasKey(key)) {
            auto stored = PreferenceArrays::GetBoolArray(key);
            // An empty result counts as unreadable only when the scene has defaults to fall back
            // on; those are written back, so the next run finds a good value.
            if (stored.empty() && !flags.empty()) {
                // An unreadable value was logged by the decoder; the scene's defaults take its place.
                engine::LogWarning(std::string(key) + " could not be read, using the first-run outfit");
                PreferenceArrays::SetBoolArray(key, flags);
            } else {
                flags = std::move(stored);
                engine::Log(std::string(key) + " read from the store");
            }
        } else {
            PreferenceArrays::SetBoolArray(key, flags);
            engine::Log(std::string(key) + " not stored yet, stored the first-run outfit");
        }
    }

    InitGunsButtonsState();
    Updatestatscoin();

    // Bounded by both the scene's rows and the four preference keys, since either may be the
    // smaller.
    for (int c = 0; c < static_cast<int>(CustomizationData.size()) && c < 4; ++c) {
        const int w = Constants::Getprefs(kWornKeys[static_cast<size_t>(c)]);
        if (!ValidItem(c, w)) {
            engine::Log(std::string(kWornKeys[static_cast<size_t>(c)]) + " " + std::to_string(w) +
                        " is not an item of " + CustomizationData[static_cast<size_t>(c)].Name + ", skipped");
            // The row keeps the item that InitGunsButtonsState has already shown.
            continue;
        }
        // Clears the row first, because the last unlocked item is showing and may differ from the
        // worn one.
        for (auto& it : CustomizationData[static_cast<size_t>(c)].Category) SetShown(it.item, false);
        SetShown(CustomizationData[static_cast<size_t>(c)].Category[static_cast<size_t>(w)].item, true);
    }
    // The range is checked before the key table is indexed; ShowVehicle checks the item number
    // itself.
    if (curCategoryitem >= 0 && curCategoryitem < 4)
        ShowVehicle(Constants::Getprefs(kWornKeys[static_cast<size_t>(curCategoryitem)]));
    onpress_Category(curCategoryitem);
}

void PlayerSelectionListner::Start() {
    Updatestatscoin();
    if (!CustomizationHovers.empty()) SetShown(CustomizationHovers[0], true);
}

void PlayerSelectionListner::OnDisable() {
    CancelInvoke();
    StopAllRoutines();
    StoreArrays();
}

// Redraws every row from the flags. With flags true, false, true, false, items 1 and 3 show locks,
// and item 2, the last unlocked, gets the highlight and is the only one displayed.
void PlayerSelectionListner::InitGunsButtonsState() {
    for (int c = 0; c < static_cast<int>(CustomizationData.size()); ++c) {
        const int last = Get_LastUnlockedGuns(c);
        auto& items = CustomizationData[static_cast<size_t>(c)].Category;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            auto& it = items[static_cast<size_t>(i)];
            SetShown(it.itemBarHover, false);
            SetShown(it.itemLock, !IsOpen(c, i));
            SetShown(it.item, false);
            // Runs after the general settings above so that it overrides them for this one item.
            if (i == last) {
                SetShown(it.itemBarHover, true);
                SetShown(it.itemLock, false);
                SetShown(it.item, true);
            }
        }
    }
}

// Scans from the end, so the highest open index wins: true, true, false gives 1. Zero is also the
// answer for no open item or an unknown category, so it does not prove that item 0 is open.
int PlayerSelectionListner::Get_LastUnlockedGuns(int index) {
    const auto* flags = Unlocks(index);
    if (!flags) return 0;
    for (int i = static_cast<int>(flags->size()) - 1; i >= 0; --i)
        if ((*flags)[static_cast<size_t>(i)]) return i;
    return 0;
}

void PlayerSelectionListner::onpress_Category(int _index) {
    for (auto& bg : Customizationbg) SetShown(bg, false);
    for (auto& hover : CustomizationHovers) SetShown(hover, false);
    curCategoryitem = _index;
    // The two lists are checked separately because they may differ in length. An index outside
    // both just leaves everything unhighlighted.
    if (_index >= 0 && static_cast<size_t>(_index) < Customizationbg.size())
        SetShown(Customizationbg[static_cast<size_t>(_index)], true);
    if (_index >= 0 && static_cast<size_t>(_index) < CustomizationHovers.size())
        SetShown(CustomizationHovers[static_cast<size_t>(_index)], true);
}

// An invalid index keeps the previous selection. curItemIndex is what the video reward and
// OnPress_Play work on later, so it is set only after the check.
void PlayerSelectionListner::ShowItem(int _index) {
    if (!ValidItem(curCategoryitem, _index)) return;
    curItemIndex = _index;
    ShowVehicle(_index);
}

void PlayerSelectionListner::ShowVideoCount(int item) {
    if (!VideoCounter || !ValidItem(curCategoryitem, item)) return;
    const auto& it = CustomizationData[static_cast<size_t>(curCategoryitem)].Category[static_cast<size_t>(item)];
    // Shows watched against needed, such as "2 / 5".
    VideoCounter->text = std::to_string(Constants::Getprefs(VideoKey(item))) + " / " + std::to_string(it.Unlockaftervideo);
}

// Previews an item of the current category with its price, video count and buttons. Nothing is
// stored here, so browsing does not change what is worn.
void PlayerSelectionListner::ShowVehicle(int _itemindex) {
    if (!ValidItem(curCategoryitem, _itemindex)) return;
    auto& items = CustomizationData[static_cast<size_t>(curCategoryitem)].Category;
    for (auto& it : items) SetShown(it.item, false);
    const auto& it = items[static_cast<size_t>(_itemindex)];
    SetShown(it.item, true);
    ShowVideoCount(_itemindex);
    if (ItemPriceText) ItemPriceText->text = std::to_string(it.Price);
    SetButtonState(_itemindex);
}

void PlayerSelectionListner::SetButtonState(int _itemindex) {
    const bool open = IsOpen(curCategoryitem, _itemindex);
    // The highlight moves only to open items; while a locked one is previewed it stays where it
    // was.
    if (open && ValidItem(curCategoryitem, _itemindex)) {
        auto& items = CustomizationData[static_cast<size_t>(curCategoryitem)].Category;
        for (auto& it : items) SetShown(it.itemBarHover, false);
        SetShown(items[static_cast<size_t>(_itemindex)].itemBarHover, true);
    }
    SetShown(play, open);
    SetShown(unlockVehicle, !open);
    SetShown(lockPanel, !open);
    SetShown(ItemPriceText, !open);
}

void PlayerSelectionListner::Updatestatscoin() {
    if (TotalEarning) TotalEarning->text = std::to_string(Constants::Getprefs("Cash"));
}

void PlayerSelectionListner::On_presswatchvideo() {
    PlayButtonSound();
    if (!mediation) return;
    // The video can outlast this screen, so the callback tests the Ref before touching the
    // component.
    mediation->ShowRewardedWithLoading([self = engine::Ref<PlayerSelectionListner>(this)] {
        if (self) self->GrantRewards();
    });
}

void PlayerSelectionListner::GrantRewards() { Invoke(&PlayerSelectionListner::RewardunlockItem, 1.f); }

// Counts one watched video for the selected item and opens it once the count is reached. If three
// are needed, the first two calls store 1 and 2 and return; the third opens the item, marks it as
// worn and sets the count back to 0.
void PlayerSelectionListner::RewardunlockItem() {
    const int i = curItemIndex;
    const int c = curCategoryitem;
    const int watched = Constants::Getprefs(VideoKey(i)) + 1;
    Constants::SetPref(VideoKey(i), watched);
    // A selection that is not in the scene's rows needs a single video.
    const int needed = ValidItem(c, i) ? CustomizationData[static_cast<size_t>(c)].Category[static_cast<size_t>(i)].Unlockaftervideo : 1;
    if (VideoCounter) VideoCounter->text = std::to_string(watched) + " / " + std::to_string(needed);
    if (watched < needed) return;

    engine::Log("Unlock Item:" + std::to_string(i));
    // Non-null flags also prove that c is within 0 to 3, which makes the key lookups below valid.
    if (auto* flags = Unlocks(c); flags && i >= 0) {
        // A stored array shorter than the row grows to hold the new item.
        if (static_cast<size_t>(i) >= flags->size()) flags->resize(static_cast<size_t>(i) + 1, false);
        (*flags)[static_cast<size_t>(i)] = true;
        Constants::SetPref(kWornKeys[static_cast<size_t>(c)], i);
        PreferenceArrays::SetBoolArray(kUnlockKeys[static_cast<size_t>(c)], *flags);
    }
    ShowVehicle(i);
    // The locks are drawn from the flags, so this must follow the change above for the new item's
    // lock to disappear.
    InitGunsButtonsState();
    // Reset last: ShowVehicle has already written the full count, such as "3 / 3", and the label
    // keeps it until the next refresh.
    Constants::SetPref(VideoKey(i), 0);
}

void PlayerSelectionListner::WatchvideoGetcoins() {
    PlayButtonSound();
    if (!mediation) return;
    mediation->ShowRewardedWithLoading([self = engine::Ref<PlayerSelectionListner>(this)] {
        if (self) self->Rewardcoins();
    });
}

void PlayerSelectionListner::Rewardcoins() { Invoke(&PlayerSelectionListner::GrantRewardCoins, 1.f); }

void PlayerSelectionListner::GrantRewardCoins() {
    Constants::SetPref("Cash", Constants::Getprefs("Cash") + 100);
    // The label has no balance of its own and must be redrawn from the stored one after each
    // change.
    Updatestatscoin();
}

void PlayerSelectionListner::OnPress_Play() {
    PlayButtonSound();
    SetShown(HexaGone, false);
    Constants::SetPref(Constants::LastSelectedGun, curItemIndex);
    SetShown(spawnedGunObj, false);
    SetShown(LoadingPanel, true);
    // The load waits four seconds behind the panel; OnDisable cancels it if the screen closes
    // first.
    Invoke(&PlayerSelectionListner::GameplayScene, 4.f);
}

void PlayerSelectionListner::OnPress_Back() {
    PlayButtonSound();
    SetShown(HexaGone, false);
    SetShown(LoadingPanel, true);
    SetShown(spawnedGunObj, false);
    Invoke(&PlayerSelectionListner::SelectionScene, 4.f);
}

void PlayerSelectionListner::LoadOrStay(const char* scene) {
    auto& scenes = gameObject().engine().scenes();
    if (scenes.BuildIndexOf(scene) >= 0 && scenes.LoadScene(scene)) return;
    // A scene that is not in this build: stay on the outfit screen instead of hanging on the loader.
    engine::LogWarning(std::string("Scene '") + scene + "' is not in this build; staying on the outfit screen");
    // Undoes what both exit buttons did: they hid HexaGone and spawnedGunObj and raised the
    // loading panel.
    SetShown(LoadingPanel, false);
    SetShown(HexaGone, true);
    SetShown(spawnedGunObj, true);
}

void PlayerSelectionListner::GameplayScene() { LoadOrStay("PoliceCarTransportGameplay"); }

void PlayerSelectionListner::SelectionScene() { LoadOrStay("SelectionVelmorin"); }

}  // namespace velmorin
