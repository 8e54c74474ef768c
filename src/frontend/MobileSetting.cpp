/*
 * Switches the referenced object on or off; an unset reference is ignored.
 */
#include "frontend/MobileSetting.h"

namespace velmorin {

void MobileSetting::EnableMobile() {
    if (mobile) mobile->SetActive(true);
}

void MobileSetting::DisableMobile() {
    if (mobile) mobile->SetActive(false);
}

}  // namespace velmorin
