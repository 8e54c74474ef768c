#pragma once
// Paint colours for a vehicle: copies one of five colour materials into the shared paint material,
// so every object drawn with it changes at once. The choice is tied to a rewarded-video offer.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class changematerial : public engine::Component {
public:
    /// The shared paint material the vehicle is drawn with.
    std::shared_ptr<engine::Material> orignalmaterial;
    std::shared_ptr<engine::Material> grey_material;
    std::shared_ptr<engine::Material> green_material;
    std::shared_ptr<engine::Material> red_material;
    std::shared_ptr<engine::Material> orange_material;
    std::shared_ptr<engine::Material> blue_material;
    /// The colour chosen last.
    int index = 0;

    /// A colour button: 0 grey, 1 orange, 2 blue, 3 green, 4 red, anything else grey.
    void On_presswatchvideochangecolor(int _index);
    void Set_colors(int _Index);
    void Grey();
    void Orange();
    void Blue();
    void Green();
    void Red();
    void Video();
    void reward();

private:
    void Paint(const std::shared_ptr<engine::Material>& from);
};

}  // namespace velmorin
