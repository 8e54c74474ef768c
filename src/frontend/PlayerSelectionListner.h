#pragma once
// The outfit screen: four categories of driver outfit (shirt, pants, cap, glasses), items opened by
// watching rewarded videos, the coin balance with a free-coins offer, and Play / Back.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class MediationHandler;

/// One item button of a category row.
struct Item {
    /// The item's preview on the displayed driver.
    engine::Ref<engine::GameObject> item;
    engine::Ref<engine::GameObject> itemBarHover;
    engine::Ref<engine::GameObject> itemLock;
    /// Rewarded videos needed to open the item.
    int Unlockaftervideo = 1;
    /// Shown while the item is locked (never charged).
    int Price = 0;
};

struct ItemCategory {
    std::string Name;
    std::vector<Item> Category;
};

class PlayerSelectionListner : public engine::Component {
public:
    engine::Ref<MediationHandler> mediation;
    // Open flags per category; the scene's values are the first-run defaults.
    std::vector<bool> ShirtUnlocked;
    std::vector<bool> PantUnlocked;
    std::vector<bool> CapUnlocked;
    std::vector<bool> GlassesUnlocked;
    std::vector<engine::Ref<engine::GameObject>> Customizationbg;
    std::vector<engine::Ref<engine::GameObject>> CustomizationHovers;
    std::vector<ItemCategory> CustomizationData;
    engine::Ref<engine::ui::Button> unlockVehicle;
    engine::Ref<engine::ui::Button> play;
    engine::Ref<engine::GameObject> lockPanel;
    engine::Ref<engine::ui::Text> ItemPriceText;
    engine::Ref<engine::ui::Text> TotalEarning;
    engine::Ref<engine::ui::Text> VideoCounter;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> spawnedGunObj;
    engine::Ref<engine::GameObject> HexaGone;
    int curCategoryitem = 0;
    int curItemIndex = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void onpress_Category(int _index);
    void ShowItem(int _index);
    void ShowVehicle(int _itemindex);
    void SetButtonState(int _itemindex);
    void InitGunsButtonsState();
    int Get_LastUnlockedGuns(int index);
    void Updatestatscoin();

    void On_presswatchvideo();
    void GrantRewards();
    void RewardunlockItem();
    void WatchvideoGetcoins();
    void Rewardcoins();
    void GrantRewardCoins();

    void OnPress_Play();
    void OnPress_Back();
    void GameplayScene();
    void SelectionScene();

private:
    std::vector<bool>* Unlocks(int category);
    bool IsOpen(int category, int item);
    bool ValidItem(int category, int item) const;
    void StoreArrays();
    void ShowVideoCount(int item);
    void LoadOrStay(const char* scene);
};

}  // namespace velmorin
