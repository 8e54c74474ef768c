/*
 * Keeps the shop's coins, lock states and selection in step with the preference store. Opening the
 * shop reads the balance and selection, and UpdateItems reads each lock state and redraws the
 * buttons. A purchase writes the unlock and the new balance first, then goes through Choose, which
 * stores the selection and redraws.
 */
#include "runner/KRTShop.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/ui/Image.h"
#include "runner/RunnerShared.h"
#include "state/Constants.h"

namespace velmorin {

void KRTShop::Start() {
    engine::PrefStore& store = engine::Engine::Current().store();
    // The current field value is the fallback, so a key not stored yet keeps the value set on the
    // component.
    moneyLeft = store.GetInt(moneyPreferenceKey, moneyLeft);
    ShowMoney();
    currentItem = store.GetInt(selectionKey, currentItem);
    UpdateItems();
}

void KRTShop::OnEnable() { Start(); }

void KRTShop::ShowMoney() { runner::SetText(moneyText.Get(), std::to_string(moneyLeft) + moneyTextSuffix); }

void KRTShop::UpdateItems() {
    engine::PrefStore& store = engine::Engine::Current().store();
    for (size_t i = 0; i < shopItems.size(); ++i) {
        ShopItem& item = shopItems[i];
        item.lockState = store.GetInt(item.unlockKey, item.lockState);
        engine::GameObject* button = item.itemButton.Get();
        if (!button) continue;
        auto* image = button->GetComponent<engine::ui::Image>();
        if (image) image->color = unselectedColor;
        engine::Transform* price = button->transform().Find("TextPrice");
        if (item.lockState >= 1) {
            if (price) price->gameObject().SetActive(false);
            // The highlight needs both: a selected car that is still locked keeps the unselected
            // colour.
            if (image && static_cast<int>(i) == currentItem) image->color = selectedColor;
        } else if (price) {
            runner::SetText(&price->gameObject(), std::to_string(item.costToUnlock) + moneyTextSuffix);
        }
    }
}

void KRTShop::BuyItem(int itemNumber) {
    if (itemNumber < 0 || itemNumber >= static_cast<int>(shopItems.size())) {
        engine::LogWarning("KRTShop: there is no car " + std::to_string(itemNumber) + " in the shop");
        return;
    }
    ShopItem& item = shopItems[static_cast<size_t>(itemNumber)];
    if (item.lockState < 1) {
        // A price equal to the balance is accepted: 500 coins buy a 500 car and leave 0. A dearer
        // one returns before Choose, so the selection stays as it was. A car already unlocked
        // skips the payment and is just chosen.
        if (item.costToUnlock > moneyLeft) {
            UpdateItems();
            return;
        }
        item.lockState = 1;
        // Stored before Choose runs, because UpdateItems reads the lock state back from the store.
        Constants::SetPref(item.unlockKey, 1);
        moneyLeft -= item.costToUnlock;
        ShowMoney();
        Constants::SetPref(moneyPreferenceKey, moneyLeft);
    }
    Choose(itemNumber);
}

void KRTShop::Choose(int itemNumber) {
    currentItem = itemNumber;
    Constants::SetPref(selectionKey, currentItem);
    UpdateItems();
}

void KRTShop::SelectItem(int itemNumber) {
    currentItem = itemNumber;
    Constants::SetPref(selectionKey, currentItem);
}

}  // namespace velmorin
