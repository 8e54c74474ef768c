/*
 * Builds the screen where the player dresses a driver and picks the police car's paint. The 3D
 * stand, driver and car come first, since the interface needs pointers to them and to the shared
 * paint material. One loop over the category table then creates, for each item, a hidden preview
 * on the driver, a button in the same colour and an Item record that ties them together.
 * PlayerSelectionListner receives those records, the starting unlock flags and the button presses,
 * while changematerial handles the paint buttons. OutfitMaterial gives other code the same item
 * materials by category and item number.
 */
#include "scenes/PlayerSelectionScene.h"

#include <array>
#include <string>

#include "frontend/MaterialSelection.h"
#include "frontend/PlayerSelectionListner.h"
#include "world/models/ModelBuilder.h"
#include "frontend/changematerial.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "world/Kit.h"

namespace velmorin {

namespace {

using namespace kit;
namespace ui = engine::ui;

// Sizes the colour tables, the item loops and the unlock flags alike. If it grows, the colour
// tables still compile, but items without a listed colour get Color's default; if it drops below
// the listed colours, compilation fails. The button grid in the build function also assumes two
// lines of seven.
constexpr int kItems = kOutfitItems;
constexpr Color kCover{0.02f, 0.03f, 0.06f, 0.70f};

// Outfit colours, one per item of a row.
constexpr std::array<Color, kItems> kShirtColors{{
    {0.85f, 0.85f, 0.88f, 1}, {0.12f, 0.22f, 0.50f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.70f, 0.12f, 0.12f, 1},
    {0.15f, 0.50f, 0.25f, 1}, {0.95f, 0.75f, 0.15f, 1}, {0.45f, 0.25f, 0.60f, 1}, {0.95f, 0.45f, 0.10f, 1},
    {0.25f, 0.65f, 0.85f, 1}, {0.55f, 0.35f, 0.20f, 1}, {0.90f, 0.40f, 0.60f, 1}, {0.35f, 0.40f, 0.20f, 1},
    {0.20f, 0.75f, 0.70f, 1}, {0.60f, 0.60f, 0.62f, 1},
}};
// The position in a colour table is the item number, which also picks the unlock flag, price and
// material name. Inserting a colour in the middle therefore moves the look of every item after it.
constexpr std::array<Color, kItems> kPantColors{{
    {0.15f, 0.20f, 0.40f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.45f, 0.40f, 0.30f, 1}, {0.30f, 0.30f, 0.32f, 1},
    {0.25f, 0.35f, 0.60f, 1}, {0.35f, 0.25f, 0.15f, 1}, {0.20f, 0.35f, 0.20f, 1}, {0.60f, 0.55f, 0.45f, 1},
    {0.50f, 0.10f, 0.10f, 1}, {0.80f, 0.80f, 0.80f, 1}, {0.40f, 0.20f, 0.45f, 1}, {0.15f, 0.45f, 0.50f, 1},
    {0.70f, 0.60f, 0.20f, 1}, {0.05f, 0.15f, 0.25f, 1},
}};
constexpr std::array<Color, kItems> kCapColors{{
    {0.10f, 0.18f, 0.45f, 1}, {0.80f, 0.15f, 0.15f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.95f, 0.95f, 0.95f, 1},
    {0.20f, 0.55f, 0.25f, 1}, {0.95f, 0.70f, 0.10f, 1}, {0.55f, 0.30f, 0.65f, 1}, {0.95f, 0.50f, 0.15f, 1},
    {0.30f, 0.70f, 0.90f, 1}, {0.45f, 0.30f, 0.20f, 1}, {0.95f, 0.45f, 0.65f, 1}, {0.40f, 0.45f, 0.25f, 1},
    {0.20f, 0.80f, 0.75f, 1}, {0.55f, 0.55f, 0.58f, 1},
}};
constexpr std::array<Color, kItems> kGlassesColors{{
    {0.05f, 0.05f, 0.05f, 1}, {0.35f, 0.20f, 0.10f, 1}, {0.75f, 0.60f, 0.15f, 1}, {0.70f, 0.72f, 0.75f, 1},
    {0.80f, 0.10f, 0.10f, 1}, {0.10f, 0.35f, 0.80f, 1}, {0.10f, 0.60f, 0.30f, 1}, {0.95f, 0.40f, 0.70f, 1},
    {0.95f, 0.85f, 0.20f, 1}, {0.50f, 0.20f, 0.60f, 1}, {0.15f, 0.70f, 0.80f, 1}, {0.95f, 0.55f, 0.10f, 1},
    {0.95f, 0.95f, 0.95f, 1}, {0.25f, 0.25f, 0.30f, 1},
}};

// One row of the outfit screen. The name and the material prefix are kept apart because they can
// differ: pants use "Pants" for objects but "Pant" for materials.
struct CategorySpec {
    const char* name;     // row and tab name
    const char* caption;  // tab text
    const char* material;  // per-item material prefix, shared with the transport scene's driver
    const std::array<Color, kItems>* colors;
    // Counts from the first item: with 4, items 0 to 3 are open and item 4 is the first locked
    // one.
    int openAtStart;  // first-run open items (the rest open by videos)
};

// The position here is the category number used throughout: by OutfitMaterial, by the switch in
// Preview, by the tab presses and by the switch that hands over the unlock flags. Reordering the
// entries means changing both switches too.
constexpr CategorySpec kCategories[4] = {
    {"Shirt", "SHIRT", "Shirt", &kShirtColors, 4},
    {"Pants", "PANTS", "Pant", &kPantColors, 4},
    {"Cap", "CAP", "Cap", &kCapColors, 3},
    {"Glasses", "GLASSES", "Glasses", &kGlassesColors, 3},
};

// Builds the material name from prefix and number, so category 1, item 2 gives "Pant2" in the
// third pants colour. It does no range check: the build loop stays within bounds by itself, and
// outside callers go through OutfitMaterial.
std::shared_ptr<engine::Material> ItemMaterial(int category, int i) {
    const CategorySpec& kind = kCategories[category];
    return Material(std::string(kind.material) + std::to_string(i), (*kind.colors)[static_cast<size_t>(i)]);
}

// The preview of item i of a category on the driver.
GameObject& Preview(engine::Engine& e, GameObject& driver, int category, int i,
                    const std::shared_ptr<engine::Material>& material) {
    // The object name uses the category name, not the material prefix, so pants item 2 is the
    // object "Pants2" wearing the material "Pant2".
    const std::string n = kCategories[category].name + std::to_string(i);
    // Positions are relative to the driver, so clothes follow its place and turn. The shirt
    // reaches down to 1.32 - 0.40 = 0.92 and the pants up to 0.50 + 0.43 = 0.93, a small overlap
    // that leaves no gap at the waist. Change one size and the other has to follow.
    switch (category) {
        case 0: return Prop(e, n, engine::Mesh::Box({0.72f, 0.80f, 0.38f}), material, {0, 1.32f, 0}, {}, &driver);
        case 1: return Prop(e, n, engine::Mesh::Box({0.62f, 0.86f, 0.32f}), material, {0, 0.50f, 0}, {}, &driver);
        case 2: {
            // The radius of 0.27 is just over the head's 0.26, so the cap's side encloses the head
            // instead of cutting into it.
            GameObject& cap = Prop(e, n, engine::Mesh::Cylinder(0.27f, 0.16f, 20), material, {0, 2.02f, 0}, {}, &driver);
            // The brim is a child of the cap, so showing or hiding the cap covers both. It points
            // to negative z, the side the camera looks from.
            Prop(e, "Brim", engine::Mesh::Box({0.42f, 0.04f, 0.26f}), material, {0, -0.06f, -0.26f}, {}, &cap);
            return cap;
        }
        default: {
            GameObject& glasses =
                Prop(e, n, engine::Mesh::Box({0.44f, 0.10f, 0.04f}), material, {0, 1.86f, -0.25f}, {}, &driver);
            return glasses;
        }
    }
}

// Makes only the head, neck, arms and shoes. The torso and legs are the shirt and pants previews,
// so without one of each showing the figure has a gap in the middle.
GameObject& Driver(engine::Engine& e, GameObject& root) {
    GameObject& driver = e.CreateObject("Driver", &root);
    // The stand is 0.3 high and centred at 0.15, so its top is at 0.3, where the driver's origin
    // is placed.
    driver.transform().localPosition = {0.f, 0.3f, 0.f};
    driver.transform().SetLocalEulerAngles({0.f, -20.f, 0.f});
    auto skin = Material("DriverSkin", {0.93f, 0.74f, 0.58f, 1.f});
    auto shoes = Material("DriverShoes", {0.12f, 0.10f, 0.08f, 1.f});
    Prop(e, "Head", engine::Mesh::Sphere(0.26f, 20), skin, {0, 1.88f, 0}, {}, &driver);
    Prop(e, "Neck", engine::Mesh::Cylinder(0.09f, 0.12f, 12), skin, {0, 1.74f, 0}, {}, &driver);
    Prop(e, "ArmL", engine::Mesh::Capsule(0.09f, 0.78f, 12), skin, {-0.46f, 1.28f, 0}, {0, 0, -8}, &driver);
    Prop(e, "ArmR", engine::Mesh::Capsule(0.09f, 0.78f, 12), skin, {0.46f, 1.28f, 0}, {0, 0, 8}, &driver);
    Prop(e, "ShoeL", engine::Mesh::Box({0.22f, 0.12f, 0.36f}), shoes, {-0.16f, 0.04f, -0.04f}, {}, &driver);
    Prop(e, "ShoeR", engine::Mesh::Box({0.22f, 0.12f, 0.36f}), shoes, {0.16f, 0.04f, -0.04f}, {}, &driver);
    return driver;
}

// The paint argument is not read, but passing it makes the caller create the material before the
// model that looks it up by name.
void PoliceCar(engine::Engine& e, const std::shared_ptr<engine::Material>& paint) {
    GameObject& car = e.CreateObject("PoliceCar");
    car.transform().localPosition = {4.6f, 0.f, 3.6f};
    car.transform().SetLocalEulerAngles({0.f, -35.f, 0.f});
    // The model wears the run-wide paint this screen changes (its recipe names the same material).
    (void)paint;
    // The wheels are empty objects that only mark positions; the model builder receives them to
    // work with. Their order is fixed by the loops: z 1.3 with x -0.78 then 0.78, followed by the
    // same pair at z -1.3.
    std::vector<GameObject*> wheels;
    for (float z : {1.3f, -1.3f})
        for (float x : {-0.78f, 0.78f}) {
            GameObject& w = e.CreateObject("Wheel", &car);
            w.transform().localPosition = {x, 0.36f, z};
            wheels.push_back(&w);
        }
    models::BuildModel(e, "police_car", car, wheels, "Bodywork");
}

GameObject& LoadingPanel(GameObject& canvas) {
    GameObject& panel = Backdrop(canvas, "LoadingPanel", {0.02f, 0.04f, 0.09f, 0.97f});
    Label(panel, "Text", "LOADING...", Place::At({0, 20}, {800, 90}), 64, ui::TextAnchor::MiddleCenter, look::kGold);
    Label(panel, "Hint", "Buckle up, officer!", Place::At({0, -60}, {800, 60}), 32);
    // Hidden once its labels are in place; they are children, so one switch on the panel shows or
    // hides everything.
    panel.SetActive(false);
    return panel;
}

}  // namespace

// The checked way in for code that holds stored numbers: any category outside 0 to 3 or item
// outside the row gives null, so callers must test the result. A valid pair yields the same name
// and colour as the preview on this screen.
std::shared_ptr<engine::Material> OutfitMaterial(int category, int item) {
    if (category < 0 || category >= 4 || item < 0 || item >= kItems) return nullptr;
    return ItemMaterial(category, item);
}

void BuildPlayerSelectionScene(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);

    // ---- 3D: the display stand, the driver and the police car under a day sky
    kit::Camera(e, "Main Camera", {0.f, 1.8f, -5.6f}, {8.f, 0.f, 0.f});
    Sun(e);
    auto floor = Material("SelectionFloor", {0.55f, 0.58f, 0.62f, 1.f});
    Prop(e, "Floor", engine::Mesh::Plane({40.f, 40.f}), floor, {0, 0, 0});
    auto standMat = Material("DisplayStand", {0.20f, 0.24f, 0.32f, 1.f});
    // Six segments turn the cylinder into a hexagonal plate.
    GameObject& stand = Prop(e, "HexaGone", engine::Mesh::Cylinder(1.1f, 0.3f, 6), standMat, {1.7f, 0.15f, 0.f});
    // The driver hangs under this separate object at the stand's x, not under the stand itself, so
    // moving or turning either one leaves the other alone.
    GameObject& showcase = e.CreateObject("Showcase");
    showcase.transform().localPosition = {1.7f, 0.f, 0.f};
    GameObject& driver = Driver(e, showcase);
    // Police blue until the player picks a paint; the transport scene draws the car with the same material.
    auto paint = Material(kPoliceCarPaint, {0.10f, 0.20f, 0.55f, 1.f});
    PoliceCar(e, paint);

    GameObject& looksObject = e.CreateObject("SceneLook");
    auto& sceneLook = looksObject.AddComponent<MaterialSelection>();
    sceneLook.Envoirment = {floor};
    sceneLook.Day = {"asphalt"};
    sceneLook.Night = {"asphalt_night"};
    sceneLook.skyboxday = engine::Materials::Define("SkyDay", "Skybox/Gradient", [](engine::Material& m) {
        m.SetColor(engine::kSkyTopProperty, {0.22f, 0.48f, 0.88f, 1.f});
        m.SetColor(engine::kSkyHorizonProperty, {0.78f, 0.88f, 0.97f, 1.f});
        m.SetColor(engine::kSkyBottomProperty, {0.50f, 0.50f, 0.48f, 1.f});
    });

    // ---- interface
    GameObject& canvas = kit::Canvas(e, "Canvas");
    // Created early so that the listner can point to it, which leaves it below the screen in
    // sibling order until the last line of the build.
    GameObject& loading = LoadingPanel(canvas);
    GameObject& screen = Rect(canvas, "Outfit", Place::Stretch());
    auto& listner = screen.AddComponent<PlayerSelectionListner>();
    listner.LoadingPanel = &loading;
    listner.spawnedGunObj = &driver;
    listner.HexaGone = &stand;

    Label(screen, "Title", "DRESS YOUR DRIVER", Place::Anchored(kTop, {0, -50}, {480, 70}), 40,
          ui::TextAnchor::MiddleCenter, look::kGold);
    kit::WayBack(Button(screen, "Back", "BACK", Place::Anchored(kTopLeft, {120, -56}, {200, 90}), look::kStop,
           Call(listner, &PlayerSelectionListner::OnPress_Back), 34));
    GameObject& coins = Panel(screen, "Coins", Place::Anchored(kTopRight, {-300, -56}, {180, 84}), look::kPanel);
    Label(coins, "Icon", "\u25CF", Place::Anchored(kLeft, {34, 0}, {50, 60}), 40, ui::TextAnchor::MiddleCenter, look::kGold);
    listner.TotalEarning = &Label(coins, "Value", "0", Place::Anchored(kRight, {-70, 0}, {120, 70}), 40,
                                  ui::TextAnchor::MiddleRight);
    Button(screen, "FreeCoins", "+100 FREE", Place::Anchored(kTopRight, {-110, -56}, {200, 84}), look::kGo,
           Call(listner, &PlayerSelectionListner::WatchvideoGetcoins), 30);

    // Category tabs and their item rows.
    GameObject& tabs = Rect(screen, "Tabs", Place::Anchored(kTopLeft, {340, -150}, {640, 90}));
    GameObject& rows = Panel(screen, "Items", Place::Anchored(kTopLeft, {340, -330}, {640, 250}), look::kPanel);
    for (int c = 0; c < 4; ++c) {
        const CategorySpec& params = kCategories[c];
        // The centres are -240, -80, 80 and 240, which leaves 10 units between tabs 150 wide and
        // fits four into the 640 strip. A fifth would fall outside it.
        auto& tab = Button(tabs, params.name, params.caption, Place::At({-240.f + 160.f * c, 0}, {150, 80}), look::kCalm,
                           Call(listner, &PlayerSelectionListner::onpress_Category, c), 28);
        GameObject& hover = Panel(tab.gameObject(), "Hover", Place::Anchored(kBottom, {0, 5}, {140, 10}), look::kGold, "");
        hover.SetActive(false);
        // Hovers, rows and item categories are each appended once per pass, so the same index c
        // finds the matching entry in all three lists.
        listner.CustomizationHovers.push_back(&hover);

        GameObject& row = Rect(rows, std::string(params.name) + "Items", Place::Stretch());
        // Rows lie on top of each other in one panel, so only the shirts may be visible at the
        // start.
        row.SetActive(c == 0);
        listner.Customizationbg.push_back(&row);

        ItemCategory category;
        category.Name = params.name;
        std::vector<bool> open(kItems, false);
        for (int i = 0; i < kItems; ++i) {
            const Color color = (*params.colors)[static_cast<size_t>(i)];
            auto material = ItemMaterial(c, i);
            GameObject& preview = Preview(e, driver, c, i, material);
            // Every preview sits on the driver from the start and is hidden; the Item record below
            // lets the listner show the chosen one.
            preview.SetActive(false);

            // Two lines of seven: item 9 is in column 2, so x = -255 + 170 = -85, and y = -55 puts
            // it on the lower line. An item 14 would land exactly on item 7.
            const float x = -255.f + 85.f * static_cast<float>(i % 7);
            const float y = i < 7 ? 55.f : -55.f;
            // The press passes only the item number, so item 3 makes the same call in every row.
            // The listner has to know the open category from elsewhere, and the tab press is what
            // carries it.
            auto& button = Button(row, "Item" + std::to_string(i), "", Place::At({x, y}, {76, 96}), color,
                                  Call(listner, &PlayerSelectionListner::ShowItem, i));
            GameObject& itemHover = Panel(button.gameObject(), "Hover", Place::Anchored(kBottom, {0, 4}, {68, 8}),
                                          look::kGold, "");
            itemHover.SetActive(false);
            // The cover is 70 percent opaque, so the item's colour still shows through it. Neither
            // it nor its text catches touches, so pressing a locked item still reaches the button
            // and the item can be looked at.
            GameObject& lock = Panel(button.gameObject(), "Lock", Place::Stretch(), kCover, "rounded:28");
            auto& lockText = Label(lock, "Text", "LOCK", Place::Stretch(2.f), 20);
            lockText.raycastTarget = false;
            lock.GetComponent<ui::Image>()->raycastTarget = false;

            Item item;
            item.item = &preview;
            item.itemBarHover = &itemHover;
            item.itemLock = &lock;
            // The videos needed cycle through 1, 2, 3 along the row while the price climbs by 250:
            // item 4 needs 1 + 1 = 2 videos and costs 1500. Items that are open at the start get
            // these values too.
            item.Unlockaftervideo = 1 + i % 3;
            item.Price = 500 + 250 * i;
            category.Category.push_back(item);
            open[static_cast<size_t>(i)] = i < params.openAtStart;
        }
        listner.CustomizationData.push_back(std::move(category));
        // The listner keeps a separate flag list for each category, so the number has to be mapped
        // by hand. The default branch takes the glasses; a further category without its own case
        // would overwrite their flags.
        switch (c) {
            case 0: listner.ShirtUnlocked = open; break;
            case 1: listner.PantUnlocked = open; break;
            case 2: listner.CapUnlocked = open; break;
            default: listner.GlassesUnlocked = open; break;
        }
    }

    // The looked-at item: its videos, price and either Play or the unlock offer.
    GameObject& info = Panel(screen, "ItemPanel", Place::Anchored(kBottomLeft, {340, 120}, {640, 200}), look::kPanelLight);
    listner.VideoCounter = &Label(info, "VideoCounter", "0 / 1", Place::Anchored(kTopLeft, {110, -40}, {200, 60}), 36,
                                  ui::TextAnchor::MiddleCenter, look::kText);
    Label(info, "VideosCaption", "VIDEOS", Place::Anchored(kTopLeft, {110, -80}, {200, 40}), 24);
    GameObject& lockPanel = Panel(info, "LockPanel", Place::Anchored(kTop, {70, -42}, {300, 64}), look::kStop);
    Label(lockPanel, "Text", "LOCKED", Place::Stretch(4.f), 32).raycastTarget = false;
    listner.lockPanel = &lockPanel;
    listner.ItemPriceText = &Label(info, "Price", "0", Place::Anchored(kTopRight, {-80, -42}, {140, 64}), 36,
                                   ui::TextAnchor::MiddleCenter, look::kGold);
    // Unlock and Play share the same position and size, so only one of them should be visible at a
    // time. The listner holds both pointers for that purpose.
    listner.unlockVehicle = &Button(info, "Unlock", "WATCH VIDEO TO UNLOCK", Place::Anchored(kBottom, {0, 60}, {560, 96}),
                                    look::kCalm, Call(listner, &PlayerSelectionListner::On_presswatchvideo), 32);
    listner.play = &Button(info, "Play", "PLAY", Place::Anchored(kBottom, {0, 60}, {560, 96}), look::kGo,
                           Call(listner, &PlayerSelectionListner::OnPress_Play), 44);

    // Paint colours of the police car.
    GameObject& paintPanel = Panel(screen, "Paint", Place::Anchored(kBottomRight, {-300, 90}, {540, 150}), look::kPanel);
    Label(paintPanel, "Title", "POLICE CAR PAINT", Place::Anchored(kTop, {0, -26}, {500, 44}), 30);
    auto& painter = paintPanel.AddComponent<changematerial>();
    // The painter works on the car's own material and not on a copy, which is how a choice made
    // here can reach whatever else wears it.
    painter.orignalmaterial = paint;
    painter.grey_material = Material("PaintGrey", {0.55f, 0.56f, 0.58f, 1.f});
    painter.orange_material = Material("PaintOrange", {0.96f, 0.52f, 0.10f, 1.f});
    painter.blue_material = Material("PaintBlue", {0.12f, 0.30f, 0.85f, 1.f});
    painter.green_material = Material("PaintGreen", {0.15f, 0.62f, 0.28f, 1.f});
    painter.red_material = Material("PaintRed", {0.85f, 0.12f, 0.12f, 1.f});
    // The position in this array is the number its button passes on, from 0 for grey to 4 for red.
    // The order therefore has to agree with the numbering changematerial uses.
    const std::shared_ptr<engine::Material> swatches[5] = {painter.grey_material, painter.orange_material,
                                                           painter.blue_material, painter.green_material,
                                                           painter.red_material};
    for (int i = 0; i < 5; ++i) {
        // The button takes its colour from the paint material itself, so swatch and paint cannot
        // drift apart and no caption is needed.
        auto& b = Button(paintPanel, "Paint" + std::to_string(i), "", Place::At({-200.f + 100.f * i, -22}, {84, 84}),
                         swatches[i]->color(), Call(painter, &changematerial::On_presswatchvideochangecolor, i));
        b.gameObject().GetComponent<ui::Image>()->sprite = "circle";
    }

    // Later siblings draw on top, so the loading panel has to be moved behind all the others in
    // order to cover the finished screen.
    loading.transform().SetAsLastSibling();
}

}  // namespace velmorin
