/*
 * Runs the real machine scene without a window, frame by frame, and checks the item shop in it:
 * buying, opening and closing, the mascot's talk, and where keys and clicks go. ShopGame loads the
 * scene and waits for the machine to be idle; a test then acts on the shop or ledger directly, or
 * through simulated input, and runs frames until the effect is due. Purchases are looked at in the
 * ledger, in the shop and in the preference store, since the three have to agree. The last tests
 * make the store refuse commits to see that they still do.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/game/tesk.h"
#include "themed/popups/popup_effects.h"
#include "themed/save/saved_state.h"
#include "themed/item_shop/tesk_shop.h"
#include "themed/item_shop/tesk_symbol.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::Progress;
using Corvala::Slot::TeskEffectBalloon;
using Corvala::Slot::TeskShop;
using Corvala::Slot::TeskShopItem;
using Corvala::Slot::TeskSound;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
constexpr double kDt = 1.0 / 60.0;

// The game's machine scene with the shipped shop, on an in-memory store that
// a test may fill first, past the machine's intro.
struct ShopGame {
    Platform::Runtime runtime{13};

    explicit ShopGame(const std::function<void(Platform::PreferenceStore&)>& fill = {}) {
        // Comes before the scene loads, so the machine starts from what the test stored. The
        // default function is empty, and calling an empty one would throw.
        if (fill) fill(*runtime.prefs);
        Corvala::Slot::RegisterMachineScene(runtime.scenes, kMachineFile);
        runtime.scenes.Register("Lobby", [](Platform::Scene& scene) { scene.world().CreateObject("Lobby"); });
        runtime.scenes.Load("Machine");
        Frames(2);
        // Gives up after 600 frames, 10 seconds of game time, so an intro that does not end cannot
        // hang the run.
        for (int i = 0; i < 600 && !machine().isIdle(); ++i) Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(kDt);
    }
    // Adds a half before cutting to a whole number, which rounds to the nearest frame: 0.9 seconds
    // is 54 frames even if the division comes out a hair below 54.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
    Corvala::Slot::Tesk& tesk() { return *runtime.world.FindComponent<Corvala::Slot::Tesk>(); }
    Corvala::Slot::TeskUI& ui() { return *runtime.world.FindComponent<Corvala::Slot::TeskUI>(); }
    TeskShop& shop() { return *ui().itemShop; }
    RavvelFramework::Ravvel& machine() { return *tesk().slot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    // Counts plays since the runtime started, not since the last call, so tests compare totals. A
    // sound not played yet has no entry and counts as 0. The cast is unchecked and relies on the
    // runtime having the silent audio output.
    int Plays(TeskSound sound) {
        auto& audio = static_cast<Platform::SilentAudio&>(*runtime.audio);
        auto it = audio.plays.find(Corvala::Slot::TeskSoundName(sound));
        return it == audio.plays.end() ? 0 : it->second;
    }
    // Reads a new record from the store rather than asking the running game, so it shows what was
    // really written.
    Progress Stored() {
        Progress p;
        Corvala::Slot::Load(*runtime.prefs, p);
        return p;
    }
    // Follows the card pointer without a check, so the shop has to be opened before this is used.
    TeskShopItem& Card(std::size_t i) { return *shop().items.at(i).actor; }
    // Balloons under the mascot saying `text` (its "#" as line breaks).
    std::vector<TeskEffectBalloon*> Balloons(std::string text) {
        // The catalogue marks line breaks with "#" while a balloon holds real ones; converting
        // here lets tests pass the catalogue's text as it is.
        std::replace(text.begin(), text.end(), '#', '\n');
        std::vector<TeskEffectBalloon*> found;
        for (TeskEffectBalloon* b : shop().mascot->GetComponentsInChildren<TeskEffectBalloon>())
            if (b->textMain && b->textMain->text == text) found.push_back(b);
        return found;
    }
    // Held for one frame and up for one, so two presses of the same key in a row count as two. A
    // press therefore costs two frames of game time.
    void Press(Platform::Key key) {
        runtime.input.Press(key);
        Frames(1);
        runtime.input.Release(key);
        Frames(1);
    }
    // Down and up fall in separate frames, as with a key, at the same point.
    void Click(glm::vec2 at) {
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
    }
    Platform::Selectable* Selected() { return runtime.world.FindComponent<Platform::EventSystem>()->currentSelected(); }
    // Opened, and past the backdrop's fade.
    void Open() {
        shop().Activate();
        // The extra tenth of a second is a margin, so that checks after this do not land on the
        // fade's last frame.
        Seconds(TeskShop::kOpenFade + 0.1);
    }
};

TEST(TeskShop, BuysAtExactlyTheBalanceAndRefusesACoinMore) {
    struct Case {
        int cost;
        bool bought;
    };
    // A new game for each price, so that coins, beeps and stored items do not carry over from one
    // case to the other.
    for (const Case& c : {Case{100, true}, Case{101, false}}) {
        ShopGame game;
        game.Open();
        // Set straight on the ledger, which saves nothing by itself: the refused case still finds
        // 1000 in the store further down.
        game.ledger().balance = 100;
        // A copy, so the changed price goes to Buy without altering the shop's own list.
        TeskShop::ShopItemData item = game.shop().items.front();
        item.cost = c.cost;
        game.shop().Buy(item);
        EXPECT_EQ(game.ledger().balance, c.bought ? 0 : 100) << c.cost;
        // The beep is the sign of a refusal: none when 100 coins pay a price of 100, one when the
        // price is 101.
        EXPECT_EQ(game.Plays(TeskSound::Beep), c.bought ? 0 : 1) << c.cost;
        EXPECT_EQ(game.shop().Owns(item.id), c.bought) << c.cost;
        // Kept at once, the coins and the item together.
        EXPECT_EQ(game.Stored().balance, c.bought ? 0 : 1000) << c.cost;
        EXPECT_EQ(Corvala::Slot::StoredItems(*game.runtime.prefs),
                  c.bought ? std::vector<std::string>{item.id} : std::vector<std::string>{})
            << c.cost;
    }
}

TEST(TeskShop, AnOwnedItemIsShownSoAndNotSoldAgain) {
    ShopGame game;
    game.Open();
    game.ledger().balance = 5000;
    const TeskShop::ShopItemData fish = game.shop().items.at(1);
    // The shelf is hidden as a whole while nothing is owned.
    EXPECT_FALSE(game.shop().shelf->activeSelf()) << "nothing on it yet";
    game.shop().Buy(fish);
    // Stops the test if the first purchase failed, since the second one then would not be a
    // repeat.
    ASSERT_EQ(game.ledger().balance, 5000 - fish.cost);
    game.shop().Buy(fish);
    EXPECT_EQ(game.ledger().balance, 5000 - fish.cost);
    // The repeat is refused with a beep and takes no coins; the first purchase made none.
    EXPECT_EQ(game.Plays(TeskSound::Beep), 1);
    EXPECT_TRUE(game.Card(1).ownedBadge->activeSelf());
    EXPECT_FALSE(game.Card(1).button->interactable);
    EXPECT_FALSE(game.Card(0).ownedBadge->activeSelf());
    EXPECT_TRUE(game.Card(0).button->interactable);
    // On the shelf beside the mascot: the fish alone.
    std::vector<std::string> shelved;
    // The search includes the shelf itself, so its own picture is left out by name and only the
    // items' icons are compared.
    for (Platform::Image* icon : game.shop().shelf->GetComponentsInChildren<Platform::Image>())
        if (icon->gameObject().name() != "Shelf") shelved.push_back(icon->sprite);
    EXPECT_EQ(shelved, std::vector<std::string>{"shop_item_fish"});
}

// A purchase through the card's button, the coins that leave, and every card
// showing what the rest still pays for, again when the balance changes.
TEST(TeskShop, CardsShowTheirItemAndWhatTheBalancePays) {
    ShopGame game;
    game.ledger().balance = 1000;
    game.Open();
    // Reads from each card's price colour whether it is shown as payable, giving one flag per item
    // in shop order.
    const auto affordable = [&] {
        std::vector<bool> pays;
        for (std::size_t i = 0; i < game.shop().items.size(); ++i)
            pays.push_back(game.Card(i).textCost->color == game.Card(i).colorValid);
        return pays;
    };
    std::vector<bool> expected;
    // Worked out from the prices themselves, so the test still holds when the catalogue's prices
    // change. A price of exactly 1000 counts as payable.
    for (const TeskShop::ShopItemData& item : game.shop().items) expected.push_back(item.cost <= 1000);
    EXPECT_EQ(affordable(), expected);
    const TeskShopItem& first = game.Card(0);
    EXPECT_EQ(first.textName->text, game.shop().items[0].name_EN);
    EXPECT_EQ(first.textHint->text, game.shop().items[0].hint_EN);
    EXPECT_EQ(first.textCost->text, std::to_string(game.shop().items[0].cost));
    EXPECT_EQ(first.icon->sprite, "shop_item_" + game.shop().items[0].id);
    // Four digits are shown without a separator, while the 100000 below becomes "100,000".
    EXPECT_EQ(game.shop().textBalance->text, "1000");

    // 1000 and 99000 make 100000, enough for each card. No frame runs before the check, so the
    // cards have to follow the change at once.
    game.ledger().AddBalance(99000, nullptr);
    expected.assign(expected.size(), true);
    EXPECT_EQ(affordable(), expected) << "the balance changed while the shop is open";
    EXPECT_EQ(game.shop().textBalance->text, "100,000");

    // Lowered without AddBalance, so the new colours checked below have to come from the purchase
    // itself.
    game.ledger().balance = 1000;
    game.Card(1).button->Click();  // the fish, 800
    EXPECT_EQ(game.ledger().balance, 1000 - game.shop().items[1].cost);
    // Compared with what is left, not with the 1000 before: after a price of 800, a card at 300 is
    // out of reach with 200 coins.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = game.shop().items[i].cost <= game.ledger().balance;
    expected[1] = true;  // owned: not shown as out of reach
    EXPECT_EQ(affordable(), expected) << "after the purchase";
}

TEST(TeskShop, ClosingWaitsForTheOpeningThenFadesAndHides) {
    ShopGame game;
    TeskShop& shop = game.shop();
    EXPECT_FALSE(shop.isOpen());
    shop.Activate();
    EXPECT_TRUE(shop.isOpen());
    EXPECT_EQ(game.Plays(TeskSound::Click), 1);
    // Looked at before a frame has run: the window has to start at its full height right away, not
    // on the first update.
    EXPECT_EQ(shop.window->transform().localPosition().y, TeskShop::kDropHeight);
    game.Seconds(0.9);
    // 0.9 seconds after opening, this close is ignored without a click sound, and the opening goes
    // on to its end.
    shop.Deactivate();
    EXPECT_EQ(game.Plays(TeskSound::Click), 1) << "ignored within the first second";
    game.Seconds(0.3);
    // 1.2 seconds after opening, the window has landed, with one impact sound and the backdrop at
    // its full strength.
    EXPECT_EQ(game.Plays(TeskSound::Impact), 1);
    EXPECT_NEAR(shop.background->color.a, TeskShop::kBackdropAlpha, 1e-4f);
    EXPECT_NEAR(shop.window->transform().localPosition().y, 0.f, 1e-3f);

    shop.Deactivate();
    EXPECT_EQ(game.Plays(TeskSound::Click), 2);
    // Still shown 0.4 seconds into the closing, which is what lets the next call arrive in the
    // middle of it.
    game.Seconds(0.4);
    EXPECT_TRUE(shop.isOpen());
    shop.Deactivate();  // a second close while the first runs
    EXPECT_EQ(game.Plays(TeskSound::Click), 2);
    // Makes 0.85 seconds since the first close. The second call must neither have restarted the
    // closing nor played another click.
    game.Seconds(0.45);
    EXPECT_FALSE(shop.isOpen());
    // The window falls on through: it enters from kDropHeight, rests at 0 and leaves to the same
    // distance below.
    EXPECT_NEAR(shop.window->transform().localPosition().y, -TeskShop::kDropHeight, 1e-3f);
    EXPECT_EQ(shop.background->color.a, 0.f);
}

// Opened again while it closes, the shop stays: the old fade cannot hide it.
TEST(TeskShop, ReopeningWhileItClosesKeepsItOpen) {
    ShopGame game;
    TeskShop& shop = game.shop();
    game.Open();
    shop.Deactivate();
    game.Seconds(0.4);
    shop.Activate();
    // Far longer than a closing takes, so a fade left over from the one cut short would have
    // hidden the shop by now.
    game.Seconds(2.5);
    EXPECT_TRUE(shop.isOpen());
    EXPECT_NEAR(shop.background->color.a, TeskShop::kBackdropAlpha, 1e-4f);
    EXPECT_NEAR(shop.window->transform().localPosition().y, 0.f, 1e-3f);
    // The mascot moves apart from the window, so its return to rest is checked as well.
    EXPECT_NEAR(shop.mascot->transform().localPosition().y, 0.f, 1e-3f);
}

TEST(TeskShop, OpeningTwiceBuildsTheCardsOnce) {
    ShopGame game;
    TeskShop& shop = game.shop();
    // With eight items, the count below is eight cards and the template, nine in all; building
    // them again on the second opening would give 17.
    ASSERT_EQ(shop.items.size(), 8u);
    // The second round opens a shop that already has its cards, the case where doubles would
    // appear.
    for (int i = 0; i < 2; ++i) {
        game.Open();
        shop.Deactivate();
        game.Seconds(1.0);
    }
    // The template stays, hidden, beside one card per item.
    EXPECT_EQ(shop.layoutItems->gameObject().GetComponentsInChildren<TeskShopItem>(true).size(), 9u);
    EXPECT_FALSE(shop.itemMold->gameObject().activeSelf());
    for (std::size_t i = 0; i < shop.items.size(); ++i) {
        ASSERT_TRUE(shop.items[i].actor);
        // Object names count from 1 while the list counts from 0, so items[0] is "Button Item 1".
        // Scripts find buttons by such names, so the numbering matters.
        EXPECT_EQ(shop.items[i].actor->button->gameObject().name(), "Button Item " + std::to_string(i + 1));
    }
}

TEST(TeskShop, ThePurchaseLineShowsUnderTheMascotAfterATenthForFourSeconds) {
    ShopGame game;
    game.Open();
    game.ledger().balance = 1000;
    const std::string line = game.shop().talks.bought_EN;
    game.shop().Buy(game.shop().items.front());
    double waited = 0.0;
    // Steps one frame at a time to time the balloon, and stops after a second so that one that
    // does not come fails the limits below instead of looping on.
    while (game.Balloons(line).empty() && waited < 1.0) {
        game.Frames(1);
        waited += kDt;
    }
    // The small allowance covers rounding from adding up frame times; the upper limit grants two
    // frames, about 0.033 seconds.
    EXPECT_GE(waited, TeskShop::kBoughtDelay - 1e-6);
    EXPECT_LE(waited, TeskShop::kBoughtDelay + 2 * kDt);
    ASSERT_EQ(game.Balloons(line).size(), 1u);
    TeskEffectBalloon& balloon = *game.Balloons(line).front();
    EXPECT_EQ(balloon.transform().parent(), &game.shop().mascot->transform());
    EXPECT_NEAR(balloon.transform().localPosition().x, 0.f, 1e-4f);
    EXPECT_NEAR(balloon.transform().localPosition().y, 100.f, 2.f);
    // Tells whether the balloon still exists. The plain reference above must not be used once its
    // time has run out, so the checks from here on go through this.
    Platform::Weak<TeskEffectBalloon> alive(&balloon);
    game.Seconds(TeskShop::kTalkTime - 0.1);
    EXPECT_TRUE(alive);
    // Together the two waits end 0.05 seconds past the talk time, so the balloon has to go close
    // to its due time.
    game.Seconds(0.15);
    EXPECT_FALSE(alive);
}

// The mascot says one thing at a time: a purchase while it welcomes the
// player, or a tap on it, takes over the balloon instead of stacking a second.
TEST(TeskShop, TheMascotSaysOneThingAtATime) {
    ShopGame game;
    game.Open();
    game.ledger().balance = 1000;
    // Counts balloons whatever they say, so one with the wrong text is noticed too.
    const auto balloons = [&game] { return game.shop().mascot->GetComponentsInChildren<TeskEffectBalloon>().size(); };
    game.Seconds(TeskShop::kWelcomeDelay + 0.2);
    ASSERT_EQ(game.Balloons(game.shop().talks.welcome_EN).size(), 1u);
    game.shop().Buy(game.shop().items.front());
    // Looks at each frame of a whole second, because two balloons might overlap for only a few
    // frames around the purchase line's delay.
    for (int frame = 0; frame < 60; ++frame) {
        game.Frames(1);
        EXPECT_LE(balloons(), 1u) << "frame " << frame;
    }
    EXPECT_EQ(game.Balloons(game.shop().talks.bought_EN).size(), 1u);
}

// Beaming after a purchase, then talking while its balloon shows, then idle.
TEST(TeskShop, TheMascotsPoseFollowsPurchaseAndTalk) {
    ShopGame game;
    game.Open();
    // Without this wait the welcome's balloon would still be up and the first pose would be the
    // talking one.
    game.Seconds(TeskShop::kTalkTime + 0.5);  // the welcome said
    const auto pose = [&] { return game.shop().mascotPicture->sprite; };
    EXPECT_EQ(pose(), TeskShop::kPoseIdle);
    game.ledger().balance = 1000;
    game.shop().Buy(game.shop().items.front());
    // The pose is worked out during a frame, so one has to run before it is read.
    game.Frames(1);
    EXPECT_EQ(pose(), TeskShop::kPoseHappy);
    // The happy pose gives way while the balloon is still up, which leaves talking as the pose
    // until the balloon goes as well.
    game.Seconds(TeskShop::kHappyTime + 0.1);
    EXPECT_EQ(pose(), TeskShop::kPoseTalk);
    game.Seconds(TeskShop::kTalkTime);
    EXPECT_EQ(pose(), TeskShop::kPoseIdle);
}

TEST(TeskShop, StoredItemsShowOwnedAndJunkIsLoggedOnce) {
    // Has to start before the game is built, as the stored items may be read while the scene
    // loads.
    Platform::Log::Capture log;
    ShopGame game([](Platform::PreferenceStore& store) {
        // The middle entry does not have the form of an id, with its capital, spaces and mark. It
        // is dropped, and the good ones on both sides keep their order.
        store.SetString(Corvala::Slot::SavedKeys::ItemsOwned.name, "crown,Not an id!,fish");
    });
    game.Open();
    const std::vector<std::string> owned{"crown", "fish"};
    EXPECT_EQ(game.shop().owned(), owned);
    for (std::size_t i = 0; i < game.shop().items.size(); ++i) {
        const bool isOwned = std::find(owned.begin(), owned.end(), game.shop().items[i].id) != owned.end();
        EXPECT_EQ(game.Card(i).ownedBadge->activeSelf(), isOwned) << game.shop().items[i].id;
    }
    // Opening the shop and building its cards must not report the same junk again, so the lines
    // naming the key have to come to exactly one.
    int lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("items_owned") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// While the shop is shown the machine beneath takes no click, and the
// arrows, Space and the back key stay with the shop.
TEST(TeskShop, InputStaysWithTheShop) {
    ShopGame game;
    game.ledger().balance = 1000;
    game.Open();
    const int balance = game.ledger().balance;
    game.Click({60.f, 60.f});  // the backdrop, off every button
    // Aims at the spin button's place, which the shop covers: the click must end there and not
    // start a round.
    game.Click(Platform::WorldRect(game.ui().buttonPlay->transform()).center());
    game.Seconds(0.5);
    EXPECT_TRUE(game.machine().isIdle());
    EXPECT_EQ(game.ledger().balance, balance);

    // A focus on nothing counts as outside the shop, so losing the focus fails as well.
    const auto inShop = [&] {
        Platform::Selectable* s = game.Selected();
        return s && s->transform().IsChildOf(game.shop().transform());
    };
    EXPECT_EQ(game.Selected(), game.shop().closeButton.Get());
    // Moves from the close button down to the cards, where the walk starts. The focus is checked
    // after each step of it, also when a direction may lead nowhere.
    game.Press(Platform::Key::Down);
    for (Platform::Key key : {Platform::Key::Right, Platform::Key::Down, Platform::Key::Down, Platform::Key::Left,
                              Platform::Key::Left, Platform::Key::Left, Platform::Key::Up, Platform::Key::Up,
                              Platform::Key::Up, Platform::Key::Right, Platform::Key::Right}) {
        game.Press(key);
        EXPECT_TRUE(inShop()) << game.Selected()->gameObject().name();
    }
    game.Press(Platform::Key::Up);
    EXPECT_EQ(game.Selected(), game.shop().closeButton.Get()) << "up from the top row";

    // Space buys the card in focus; the focus then moves on, in the shop.
    game.runtime.world.FindComponent<Platform::EventSystem>()->SetSelectedGameObject(game.Card(0).button.Get());
    game.Press(Platform::Key::Space);
    EXPECT_TRUE(game.shop().Owns(game.shop().items[0].id));
    // Buying turns the focused card's button off, so the focus has to move to one that can still
    // be pressed, and not out to the machine beneath.
    EXPECT_TRUE(inShop());
    EXPECT_TRUE(game.Selected()->interactable);

    game.Seconds(1.0);
    game.Press(Platform::Key::Escape);
    // Stops here if the machine scene is gone, as shop() and ui() below would then follow a null
    // pointer.
    ASSERT_NE(game.runtime.world.FindComponent<Corvala::Slot::Tesk>(), nullptr)
        << "the back key closes the shop, not the machine";
    game.Seconds(1.0);
    EXPECT_FALSE(game.shop().isOpen());
    EXPECT_EQ(game.Selected(), game.ui().buttonPlay.Get());
}

// The item shop and the pay table open over each other either way: the back
// key closes the top one only, then the other, and the machine stays.
TEST(TeskShop, TheBackKeyClosesTheTopOfTheShopAndThePayTableFirst) {
    // Runs both orders, because the back key must go by which was opened last and not by a fixed
    // rank between the two.
    for (const bool shopOnTop : {true, false}) {
        ShopGame game;
        if (shopOnTop) {
            game.ui().TogglePayTable();
            game.Frames(1);
            game.Open();
        } else {
            game.Open();
            game.ui().TogglePayTable();
            game.Frames(1);
        }
        ASSERT_TRUE(game.shop().isOpen() && game.ui().payTableOpen()) << shopOnTop;
        game.Press(Platform::Key::Escape);
        game.Seconds(1.0);
        // With the shop opened last, the first press closes it and leaves the pay table; in the
        // other order the results swap.
        EXPECT_EQ(game.shop().isOpen(), !shopOnTop) << shopOnTop;
        EXPECT_EQ(game.ui().payTableOpen(), shopOnTop) << shopOnTop;
        game.Press(Platform::Key::Escape);
        game.Seconds(1.0);
        EXPECT_FALSE(game.shop().isOpen()) << shopOnTop;
        EXPECT_FALSE(game.ui().payTableOpen()) << shopOnTop;
        EXPECT_NE(game.runtime.world.FindComponent<Corvala::Slot::Tesk>(), nullptr) << "the machine stays";
    }
}

// The spin key spins in the machine, whatever has the focus: a player who
// opened the shop with the keys and closed it buys nothing by spinning.
TEST(TeskShop, TheSpinKeyNeverBuysWhatThePlayerDidNotChoose) {
    ShopGame game;
    game.ledger().balance = 1000;
    // Puts the focus on the shop's button as a player using the arrows would, so that Enter opens
    // the shop through it.
    game.runtime.world.FindComponent<Platform::EventSystem>()->SetSelectedGameObject(game.shop().openButton.Get());
    game.Press(Platform::Key::Enter);
    game.Seconds(TeskShop::kOpenFade + 0.1);
    ASSERT_TRUE(game.shop().isOpen()) << "Enter presses the focused item-shop button";
    EXPECT_EQ(game.Selected(), game.shop().closeButton.Get()) << "no card has the focus the player did not give it";
    // Inside the shop Space does press what has the focus, which at this point closes it.
    game.Press(Platform::Key::Space);  // on the close button
    game.Seconds(1.0);
    ASSERT_FALSE(game.shop().isOpen());
    EXPECT_EQ(game.Selected(), game.ui().buttonPlay.Get()) << "the focus goes back to the spin button";

    // Puts the focus back on the shop's button, the worst case: Space would reopen the shop if it
    // went to the focus instead of the machine.
    game.runtime.world.FindComponent<Platform::EventSystem>()->SetSelectedGameObject(game.shop().openButton.Get());
    const int rounds = game.ledger().roundsCompleted;
    for (int press = 0; press < 6; ++press) {
        game.Press(Platform::Key::Space);
        // Waits for each round to end before the next press, so six presses make six rounds. The
        // limit is 1200 frames, or 20 seconds, a round.
        for (int i = 0; i < 1200 && !game.machine().isIdle(); ++i) game.Frames(1);
    }
    EXPECT_FALSE(game.shop().isOpen()) << "Space spins, not the focused shop button";
    EXPECT_EQ(game.ledger().roundsCompleted, rounds + 6);
    for (const auto& item : game.shop().items) EXPECT_FALSE(game.shop().Owns(item.id)) << item.id;
}

// Scripts click the first active object of a name: the pay table's close
// button is hidden while the shop is shown.
TEST(TeskShop, AScriptOpensAndClosesItByName) {
    ShopGame game;
    // Script frames count from the start of the run.
    const std::int64_t now = game.runtime.time.frameCount();
    // The two clicks are 90 frames, 1.5 seconds, apart, because a close in the shop's first second
    // would be ignored.
    const std::string text =
        std::to_string(now + 10) + " click Button Item Shop\n" + std::to_string(now + 100) + " click Button Close\n";
    std::string error;
    auto script = Platform::InputScript::Parse(text, "shop.txt", error);
    // Stops with the parser's message, since the script is dereferenced on the next line.
    ASSERT_TRUE(script) << error;
    game.runtime.SetInputScript(std::make_shared<const Platform::InputScript>(std::move(*script)));
    game.Frames(20);
    EXPECT_TRUE(game.shop().isOpen());
    // 110 frames since the script was set, so the second click, at 100, has been made and the
    // closing has begun.
    game.Frames(90);
    EXPECT_FALSE(game.ui().payTableOpen());
    game.Seconds(1.0);
    EXPECT_FALSE(game.shop().isOpen());
    EXPECT_FALSE(game.runtime.quitStatus()) << "every click found its object";
}

TEST(TeskSymbol, AnEmptyListMewsAndLinesAreDrawnEvenly) {
    Platform::Runtime runtime{5};
    Platform::SceneObject& object = runtime.world.CreateObject("Cat");
    auto& symbol = *object.AddComponent<Corvala::Slot::TeskSymbol>();
    // A symbol without lines still answers with this fixed text, so callers do not have to test
    // for an empty list.
    EXPECT_EQ(symbol.GetRandomTalk(), "Mew mew?");
    symbol.talksEN = {"a", "b", "c"};
    std::map<std::string, int> drawn;
    // 3000 draws over three lines give about 1000 each, with a spread of about 26, so the
    // allowance of 100 leaves room for chance but not for a favoured line.
    for (int i = 0; i < 3000; ++i) ++drawn[symbol.GetRandomTalk()];
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [line, count] : drawn) EXPECT_NEAR(count, 1000, 100) << line;
}

// The machine's symbols are the theme's, with the catalogue's lines; a pat on
// the mascot says one of them.
TEST(TeskSymbol, TheMachinesSymbolsChatThroughTheMascot) {
    ShopGame game;
    std::vector<std::string> lines;
    for (RavvelFramework::Symbol* symbol : game.machine().symbolManager->symbols) {
        // The machine keeps its symbols by their base type; a null here means that one was built
        // without the theme's lines.
        auto* talking = dynamic_cast<Corvala::Slot::TeskSymbol*>(symbol);
        ASSERT_NE(talking, nullptr) << symbol->name();
        EXPECT_FALSE(talking->talksEN.empty()) << symbol->name();
        // Gathers the lines of all the symbols, since the pat may draw from whichever of them.
        lines.insert(lines.end(), talking->talksEN.begin(), talking->talksEN.end());
    }
    game.Open();
    // Once the welcome has gone, the one balloon found below can only be the answer to the pat.
    game.Seconds(TeskShop::kTalkTime + 0.5);  // the welcome said
    game.Click(Platform::WorldRect(game.shop().mascot->transform()).center());
    game.Frames(2);
    std::vector<TeskEffectBalloon*> said = game.shop().mascot->GetComponentsInChildren<TeskEffectBalloon>();
    ASSERT_EQ(said.size(), 1u);
    std::string text = said.front()->textMain->text;
    // The reverse of what Balloons does: the shown line breaks go back to "#" so that the text can
    // be found among the catalogue's lines.
    std::replace(text.begin(), text.end(), '\n', '#');
    EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
}

}  // namespace

// A store that refuses commits, as a full disk does: what the machine holds
// changes only with what reached the store.
namespace {

struct Refusing {
    bool on = true;
    void Install(Platform::PreferenceStore& store) {
        // The store asks this at each commit, so changing `on` takes effect at once and the hook
        // need not be installed again.
        store.SetCommitFault([this] { return on; });
    }
};

}  // namespace

TEST(TeskCommitRefused, AnItemIsNeitherOwnedNorPaidForUntilItsCommitIsKept) {
    ShopGame game;
    game.Open();
    const TeskShop::ShopItemData item = game.shop().items.front();
    Refusing refusing;
    refusing.Install(*game.runtime.prefs);
    game.shop().Buy(item);
    game.Frames(2);
    // The ledger must not be charged ahead of the commit: with the store refusing, the coins, the
    // ownership and the card's badge all stay as before.
    EXPECT_EQ(game.ledger().balance, 1000);
    EXPECT_FALSE(game.shop().Owns(item.id));
    EXPECT_FALSE(game.Card(0).ownedBadge->activeSelf());
    EXPECT_GE(game.Plays(TeskSound::Beep), 1);
    refusing.on = false;
    // Commits work again here, yet the store still has the old balance and no item, so the refused
    // purchase left no half of itself behind.
    EXPECT_EQ(game.Stored().balance, 1000);
    EXPECT_TRUE(Corvala::Slot::StoredItems(*game.runtime.prefs).empty());
    // Bought once the store takes it again, and once only.
    game.shop().Buy(item);
    game.Frames(2);
    // Charged once over both tries: the refused one cost nothing, and it does not stop the same
    // item from being bought now.
    EXPECT_EQ(game.ledger().balance, 1000 - item.cost);
    EXPECT_EQ(game.Stored().balance, 1000 - item.cost);
    EXPECT_EQ(Corvala::Slot::StoredItems(*game.runtime.prefs), std::vector<std::string>{item.id});
}

TEST(TeskCommitRefused, ARefusedSaveIsNotTakenForDoneAndIsTriedAgain) {
    ShopGame game;
    Refusing refusing;
    refusing.Install(*game.runtime.prefs);
    // Unlike a purchase, a plain balance change stays in the ledger when its save is refused: 1000
    // becomes 950 there while the store keeps 1000.
    game.machine().updateBalance(-50);
    game.Frames(2);
    EXPECT_EQ(game.ledger().balance, 950);
    refusing.on = false;
    EXPECT_EQ(game.Stored().balance, 1000);
    // Nothing else happens: the machine tries the save again by itself.
    game.Seconds(Corvala::Slot::Tesk::kRetryTime * 2);
    // Two retry times have passed with nothing else going on, so the 950 can only have arrived
    // through the machine's own new try.
    EXPECT_EQ(game.Stored().balance, 950);
    // And the same record asked again is kept, not skipped as saved before.
    refusing.on = true;
    // Takes 950 to 900 while the store refuses. No frame runs after this, so the machine has no
    // chance to try again before Save is called.
    game.machine().updateBalance(-50);
    refusing.on = false;
    // The record is the same as the one just refused. If the refused try had been remembered as
    // saved, this call would skip it and the store would stay at 950.
    game.tesk().Save();
    EXPECT_EQ(game.Stored().balance, 900);
}
