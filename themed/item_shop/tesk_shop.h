#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace Platform {
class Button;
class CameraShake;
class GridLayoutGroup;
class Image;
class SceneObject;
class Text;
}  // namespace Platform

namespace Corvala::Slot {

class Tesk;
class TeskShopItem;

// The mascot's lines in the shop.
struct QuibbTalk {
    std::string welcome_EN;  // said as the window lands
    std::string bought_EN;   // said after a purchase
};

// The item shop of the machine scene: a window that drops in over a dimmed
// screen beside the mascot, with one card per item; buying takes the cost
// from the machine's ledger, keeps the item for good (the store's
// "items_owned") and has the mascot say its purchase line. While the shop is
// shown, the focus stays among its buttons and the backdrop takes every
// click meant for the machine beneath.
class TeskShop : public Platform::Component {
public:
    struct ShopItemData {
        std::string id;
        std::string name_EN;
        std::string hint_EN;
        int cost = 0;
        std::string sprite;
        // The card made for this item, once the cards are built.
        Platform::Weak<TeskShopItem> actor;
    };

    static constexpr float kDropHeight = 1200.f;
    static constexpr float kBackdropAlpha = 0.5f;
    static constexpr float kOpenFade = 1.f, kWindowDrop = 1.f, kMascotDrop = 2.f;
    static constexpr float kLandingAt = 0.35f;
    static constexpr float kCloseTime = 0.8f;
    static constexpr float kTalkTime = 4.f;
    static constexpr float kBoughtDelay = 0.1f;
    // The welcome line waits for the mascot's first bounce.
    static constexpr float kWelcomeDelay = 1.f;
    // The mascot's balloons rise a little above its head.
    static constexpr float kBalloonRise = 60.f;
    // How long the mascot beams after a purchase.
    static constexpr float kHappyTime = 1.2f;
    static constexpr const char* kPoseIdle = "mascot_idle";
    static constexpr const char* kPoseTalk = "mascot_talk";
    static constexpr const char* kPoseHappy = "mascot_happy";

    Platform::Weak<Tesk> tesk;
    Platform::Weak<Platform::GridLayoutGroup> layoutItems;
    Platform::Weak<Platform::SceneObject> window;
    Platform::Weak<Platform::Image> background;
    Platform::Weak<Platform::SceneObject> mascot;
    Platform::Weak<TeskShopItem> itemMold;
    int minCheatBalance = 0;
    QuibbTalk talks;
    std::vector<ShopItemData> items;

    // Wired by the scene too: the close button and the mascot, wired here
    // on waking; the button that opens the shop (the machine view wires it),
    // and the machine's spin button, which has the focus back after closing
    // (else the opening button); the mascot's picture,
    // which changes with its pose; the balance in the window's header; the
    // shelf of owned items beside the mascot; what the landing shakes.
    Platform::Weak<Platform::Button> closeButton;
    Platform::Weak<Platform::Button> openButton;
    Platform::Weak<Platform::Button> spinButton;
    // The mascot: a press has it chat.
    Platform::Weak<Platform::Button> mascotButton;
    Platform::Weak<Platform::Image> mascotPicture;
    Platform::Weak<Platform::Text> textBalance;
    Platform::Weak<Platform::SceneObject> shelf;
    Platform::Weak<Platform::CameraShake> shake;

    void Activate();
    // Ignored while the backdrop still fades (opening or closing).
    void Deactivate();
    void _Deactivate();
    // Refused with the beep when the balance does not pay or the item is owned.
    void Buy(const ShopItemData& item);
    // Builds the cards once, then shows on each its item, whether the balance
    // pays for it and whether it is owned.
    void Refresh();
    void Talk(const std::string& en, float delay);
    // A chat line about one of the machine's symbols, unless the mascot is talking.
    void Chat();

    // Shown: opening, open or closing.
    bool isOpen() const;
    bool Owns(std::string_view id) const;
    // The ids bought, in the order bought; read from the store the first time.
    const std::vector<std::string>& owned() const;
    bool isTalking() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    int balance() const;
    bool keepsOwned() const;
    void BuildViews();
    void RefreshViews();
    void LinkNavigation();
    // The first card that can still be bought, else the close button.
    void Say(const std::string& en);
    void Select(Platform::Button* button);
    void KillMotion();

    // The shelf's picture of each item, in the order of items.
    std::vector<Platform::Weak<Platform::SceneObject>> shelfIcons_;
    mutable std::vector<std::string> owned_;
    mutable bool ownedLoaded_ = false;
    float happyLeft_ = 0.f;
    Platform::Tween landing_;
    Platform::Connections connections_;
};

// One item's card: name, hint, picture and cost, its buy button, and a
// badge once the item is owned.
class TeskShopItem : public Platform::Component {
public:
    Platform::Weak<Platform::Text> textName;
    Platform::Weak<Platform::Text> textHint;
    Platform::Weak<Platform::Text> textCost;
    Platform::Weak<Platform::Image> icon;
    TeskShop::ShopItemData data;
    Platform::Weak<Platform::Button> button;
    Platform::Weak<Platform::Image> bg;
    glm::vec4 colorValid{1.f};
    glm::vec4 colorInvalid{1.f, 0.35f, 0.3f, 1.f};
    Platform::Weak<Platform::SceneObject> ownedBadge;
    Platform::Weak<Platform::Text> textButton;

    // Binds the card to `record` (which then names the card as its actor);
    // its button buys the item.
    void ApplyData(TeskShop::ShopItemData& record, TeskShop& shop);
    void Refresh(bool canAfford, bool owned = false);

protected:
    void RemapReferences(const Platform::CloneMap& map) override;
    void OnDestroy() override;

private:
    Platform::Connections connections_;
};

}  // namespace Corvala::Slot
