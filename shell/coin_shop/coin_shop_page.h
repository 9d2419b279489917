#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class AudioSource;
class Button;
class Image;
class SceneObject;
class Selectable;
class Text;
}  // namespace Platform

class shop;

// What the "Shop" scene does: a product's buy button asks for a
// confirmation that names the sandbox (a real store shows its own), the
// confirmation buys through the purchase service, and each credit shows
// "+N coins" with the purchase sound and updates the balance read-out.
// Escape, the pad's B and the back key close the confirmation first, else
// the shop. With keys or a pad the focus stays among the shop's own buttons.
class CoinShopPage : public Platform::Component {
public:
    static constexpr float kOpenTime = 0.25f;
    static constexpr float kBackdropAlpha = 0.6f;
    static constexpr float kCreditShowTime = 1.6f;
    static constexpr float kCreditRise = 70.f;

    struct Product {
        std::string id;
        Platform::Weak<Platform::Button> button;
    };

    Platform::Weak<shop> coinShop;
    std::vector<Product> products;
    Platform::Weak<Platform::Button> closeButton;
    Platform::Weak<Platform::Image> backdrop;
    Platform::Weak<Platform::SceneObject> panel;
    Platform::Weak<Platform::Text> balanceText;
    // Why the game opened the shop by itself ("Not enough coins for a 2000 spin"); empty otherwise.
    Platform::Weak<Platform::Text> reasonText;
    Platform::Weak<Platform::Text> creditText;
    // The dark plate the credit line rises on, so it reads over the cards' coins; the line is its child.
    Platform::Weak<Platform::Image> creditPlate;
    Platform::Weak<Platform::AudioSource> purchaseSound;
    // The confirmation: the whole dialog (with its own backdrop), its line
    // about the product, and its two buttons.
    Platform::Weak<Platform::SceneObject> dialog;
    Platform::Weak<Platform::Text> dialogText;
    Platform::Weak<Platform::Button> confirmButton;
    Platform::Weak<Platform::Button> cancelButton;

    // A product's buy button: the confirmation in the sandbox, else the store's own flow.
    void Choose(std::size_t product);
    void Confirm();
    void Cancel();
    // Closes the shop (shop::Exit), the focus going to "Button Play".
    void Close();
    // The back key: the confirmation if open, else the shop.
    void Back();
    bool confirming() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void ShowCredit(int coins);
    void RefreshBalance();
    void LinkNavigation();
    std::vector<Platform::Selectable*> Reachable() const;
    void Select(Platform::Selectable* selectable);

    // The product the confirmation is about.
    std::size_t chosen_ = 0;
    // Closed: it unloads at the frame's end, and the focus has gone to the scene beneath.
    bool closing_ = false;
    // Where "+N coins" starts its rise.
    // What rises and fades: the plate, or the line alone without one.
    Platform::SceneObject* CreditObject() const;
    glm::vec3 creditRest_{0.f};
    Platform::Connections connections_;
};
