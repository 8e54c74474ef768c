/*
 * Both answers play the click and hide the panel; Yes then also asks the device layer to quit the
 * application.
 */
#include "frontend/QuitListner.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/device/Device.h"
#include "state/SoundsManager.h"

namespace velmorin {

void QuitListner::OnPress_Yes() {
    PlayButtonSound();
    gameObject().SetActive(false);
    engine::Device::Quit();
}

void QuitListner::OnPress_No() {
    PlayButtonSound();
    gameObject().SetActive(false);
}

}  // namespace velmorin
