#pragma once
// The runner's car shop: the player spends the coins the runner paid out to unlock a car, and
// chooses which unlocked car the runner uses ("CurrentPlayer").
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace velmorin {

/// One car on sale: its button (with a child "TextPrice"), whether it is bought (0 locked, 1 or
/// more unlocked), its price and the key that stores its lock state.
struct ShopItem {
    engine::Ref<engine::GameObject> itemButton;
    int lockState = 0;
    int costToUnlock = 10000;
    std::string unlockKey = "Van1Unlock";
};

class KRTShop final : public engine::Component {
public:
    int moneyLeft = 0;
    engine::Ref<engine::GameObject> moneyText;
    std::string moneyTextSuffix = "$";
    std::string moneyPreferenceKey = "Money";
    std::vector<ShopItem> shopItems;
    int currentItem = 0;
    std::string selectionKey = "CurrentPlayer";
    engine::Color unselectedColor{0.6f, 0.6f, 0.6f, 1.f};
    engine::Color selectedColor{1.f, 1.f, 1.f, 1.f};

    void Start() override;
    /// Reads the coins again each time the shop opens: a run may have paid out since it last
    /// showed, and buying from an old balance would write those coins away.
    void OnEnable() override;

    void BuyItem(int itemNumber);
    void SelectItem(int itemNumber);
    void UpdateItems();

private:
    void Choose(int itemNumber);
    void ShowMoney();
};

}  // namespace velmorin
