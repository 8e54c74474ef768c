#pragma once
// The rate-us panel: stars 0 to the given rating are lit; a low rating gets a thank-you button, a
// high one the button that opens the game's store page.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class RateUs : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> ThanksBtn;
    engine::Ref<engine::GameObject> VisitBtn;
    /// The rating last given, as a 0-based star index.
    int rating = 0;
    /// The game's store page.
    std::string RateUsLink;

    void Start() override;
    void GiveRating(int r);
    void Visit();
};

}  // namespace velmorin
