/*
 * Checks that a purchase is paid out once, even when the game stops halfway, using the sandbox
 * service over a real store file. Purchase puts a pending record in the store and leaves the
 * purchase waiting, Deliver hands it to the newest live handler, and MarkCredited changes the
 * record to credited. A new service over the same store takes up the pending records again and
 * leaves the credited ones alone. A handler stays registered only while the Handling returned by
 * Handle is alive.
 */
#include "platform/purchase/purchase_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/purchase/sandbox_purchase_service.h"
#include "platform/store/preference_store.h"
#include "platform/time/local_clock.h"
#include "fixtures/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Platform::CompletedPurchase;
using Platform::PreferenceStore;
using Platform::PurchaseService;
using Platform::SandboxPurchaseService;

fs::path StoreFile() { return TestScratchDir() / "prefs.db"; }

const std::vector<Platform::CoinProduct> kProducts = {{"small", "Pouch", 100, "$0.99", "coin_pack_1"},
                                                      {"big", "Chest", 5000, "$9.99", "coin_pack_2"}};

// A store file, the sandbox over it, and what its handler was given.
struct Sandbox {
    // The order of these members matters. The store is opened from file, and the service, which
    // works on store and clock, comes after both, so it is destroyed before them.
    fs::path file = StoreFile();
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file);
    Platform::LocalClock clock;
    std::unique_ptr<SandboxPurchaseService> service;
    std::vector<CompletedPurchase> delivered;

    Sandbox() {
        // One fixed moment, so nothing in these tests can depend on time passing.
        clock.Set(1'700'000'000);
        Restart();
    }
    // As the next run of the game: a new service over the same store.
    void Restart() {
        // Ends the old service before the new one is built; the assignment alone would have both
        // alive over one store for a moment.
        service.reset();
        service = std::make_unique<SandboxPurchaseService>(*store, clock, kProducts);
    }
    // Notes deliveries without crediting them, so their records stay pending. The handler keeps a
    // pointer to this Sandbox, so the Handling must not outlive it.
    PurchaseService::Handling Collect() {
        return service->Handle([this](const CompletedPurchase& p) { delivered.push_back(p); });
    }
    // What a shop does with a delivery.
    PurchaseService::Handling Credit() {
        return service->Handle([this](const CompletedPurchase& p) {
            // The coins and the credited mark go into one transaction, so both are stored or
            // neither is. Stored separately, a stop between them would either pay again at the
            // next start or never pay.
            store->Transaction([&] {
                store->SetInt("game1_balance", store->GetInt("game1_balance") + p.coins);
                service->MarkCredited(p.transactionId);
            });
            delivered.push_back(p);
        });
    }
};

TEST(PurchaseService, APurchaseIsOnFileAsPendingBeforeItsHandlerRuns) {
    Sandbox sandbox;
    std::optional<PurchaseService::Record> seen;
    bool committed = false;
    // The handler looks the record up while it runs, which shows the state at the moment of
    // delivery and not afterwards.
    auto handling = sandbox.service->Handle([&](const CompletedPurchase& p) {
        seen = sandbox.service->Find(p.transactionId);
        // Another connection sees only what is committed.
        committed =
            PreferenceStore::Open(sandbox.file)->HasKey(PurchaseService::kRecordPrefix.data() + p.transactionId);
    });
    ASSERT_TRUE(sandbox.service->Purchase("big"));
    EXPECT_FALSE(seen) << "delivered on the frame's delivery, not inside Purchase";
    sandbox.service->Deliver();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->credited);
    EXPECT_EQ(seen->purchase.productId, "big");
    EXPECT_EQ(seen->purchase.coins, 5000);
    EXPECT_TRUE(committed);
    // The record holds state, product and coins in that order; the transaction id is found only in
    // the key.
    EXPECT_EQ(sandbox.store->GetString("purchase_" + seen->purchase.transactionId), "pending,big,5000");
}

TEST(PurchaseService, TheLastHandlerGetsThePurchaseAndNoneMakesItWait) {
    Sandbox sandbox;
    std::vector<std::string> got;
    sandbox.service->Purchase("small");
    sandbox.service->Deliver();
    EXPECT_EQ(sandbox.service->waiting(), 1u) << "no handler yet";
    // No delivery runs between this registration and the shop's, so the first purchase is still
    // waiting when the shop takes over.
    auto lobby = sandbox.service->Handle([&](const CompletedPurchase&) { got.push_back("lobby"); });
    {
        auto shop = sandbox.service->Handle([&](const CompletedPurchase&) { got.push_back("shop"); });
        sandbox.service->Deliver();
        sandbox.service->Purchase("small");
        sandbox.service->Deliver();
    }
    // The shop's Handling ended with its scope, so the earlier handler is the newest live one
    // again.
    sandbox.service->Purchase("small");
    sandbox.service->Deliver();
    EXPECT_EQ(got, (std::vector<std::string>{"shop", "shop", "lobby"}));
}

TEST(PurchaseService, APendingPurchaseIsDeliveredOnceAtTheNextStartAndACreditedOneNever) {
    Sandbox sandbox;
    sandbox.service->Purchase("small");  // the game dies before delivering it
    sandbox.Restart();
    EXPECT_EQ(sandbox.service->waiting(), 1u);
    {
        auto handling = sandbox.Credit();
        sandbox.service->Deliver();
        // The second call has nothing left to hand over, so the balance is 100 and not 200.
        sandbox.service->Deliver();
    }
    ASSERT_EQ(sandbox.delivered.size(), 1u);
    EXPECT_EQ(sandbox.store->GetInt("game1_balance"), 100);
    EXPECT_TRUE(sandbox.service->Find(sandbox.delivered[0].transactionId)->credited);

    // A third run over the same store: the credited record must not come back as waiting.
    sandbox.Restart();
    auto handling = sandbox.Credit();
    sandbox.service->Deliver();
    EXPECT_EQ(sandbox.service->waiting(), 0u);
    EXPECT_EQ(sandbox.delivered.size(), 1u);
    EXPECT_EQ(sandbox.store->GetInt("game1_balance"), 100);
    EXPECT_FALSE(sandbox.service->MarkCredited(sandbox.delivered[0].transactionId)) << "credited already";
}

TEST(PurchaseService, AHandlerThatDoesNotCreditLeavesItPendingForTheNextStart) {
    Sandbox sandbox;
    {
        auto handling = sandbox.Collect();
        sandbox.service->Purchase("big");
        sandbox.service->Deliver();
        // A purchase that was delivered but not credited is not offered again in the same run,
        // only after a restart, and then with the same id, product and coins.
        sandbox.service->Deliver();
    }
    EXPECT_EQ(sandbox.delivered.size(), 1u) << "once a run";
    sandbox.Restart();
    auto handling = sandbox.Collect();
    sandbox.service->Deliver();
    ASSERT_EQ(sandbox.delivered.size(), 2u);
    EXPECT_EQ(sandbox.delivered[1], sandbox.delivered[0]);
}

TEST(SandboxPurchaseService, TransactionIdsNeverComeBackEvenWithTheClockStill) {
    Sandbox sandbox;
    auto handling = sandbox.Collect();
    std::set<std::string> ids;
    // Three runs of four purchases must give 12 different ids. The clock stands still, so neither
    // the time nor a count that restarts with the service would be enough.
    for (int run = 0; run < 3; ++run) {
        sandbox.Restart();
        // The previous Handling is let go only here, after its service is gone, so releasing one
        // must not need the service it came from.
        handling = sandbox.Collect();
        for (int i = 0; i < 4; ++i) sandbox.service->Purchase("small");
        sandbox.service->Deliver();
    }
    for (const CompletedPurchase& p : sandbox.delivered) ids.insert(p.transactionId);
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_THAT(sandbox.delivered.front().transactionId, testing::MatchesRegex("sandbox-[0-9a-f]{32}"));
}

TEST(SandboxPurchaseService, SellsOnlyItsProducts) {
    Sandbox sandbox;
    Platform::Log::Capture capture;
    // A refused purchase returns false, logs a line and leaves nothing waiting.
    EXPECT_FALSE(sandbox.service->Purchase("nothing"));
    EXPECT_TRUE(capture.Contains("the sandbox store sells no product \"nothing\""));
    EXPECT_EQ(sandbox.service->waiting(), 0u);
    EXPECT_TRUE(sandbox.service->IsSandbox());
    ASSERT_NE(sandbox.service->FindProduct("big"), nullptr);
    EXPECT_EQ(sandbox.service->FindProduct("big")->coins, 5000);
}

TEST(PurchaseService, ADamagedRecordIsLeftAsItIsWithOneLine) {
    Sandbox sandbox;
    // The first record lacks its coins and the second has a negative amount; only the third can be
    // read, which makes one waiting purchase.
    sandbox.store->SetString("purchase_sandbox-1-1", "pending,small");
    sandbox.store->SetString("purchase_sandbox-1-2", "pending,small,-5");
    sandbox.store->SetString("purchase_sandbox-1-3", "pending,small,100");
    Platform::Log::Capture capture;
    // The records are read while the new service is built, so the capture has to be in place
    // before this.
    sandbox.Restart();
    EXPECT_EQ(sandbox.service->waiting(), 1u);
    EXPECT_TRUE(capture.Contains("key \"purchase_sandbox-1-1\": expected \"pending\" or \"credited\""));
    EXPECT_TRUE(capture.Contains("got \"pending,small,-5\"; left as it is"));
    EXPECT_EQ(sandbox.store->GetString("purchase_sandbox-1-1"), "pending,small");
}

TEST(PurchaseRecord, ReadsBackWhatItWritesAndNothingElse) {
    // The amount is the largest a signed 32-bit integer holds; one more, 2147483648, is among the
    // refused texts below.
    const PurchaseService::Record record{{"sandbox-9-3", "coins.big_1", 2147483647}, true};
    EXPECT_EQ(Platform::FormatPurchaseRecord(record), "credited,coins.big_1,2147483647");
    // The id is passed in separately, because the text does not contain it.
    const auto back = Platform::ParsePurchaseRecord("sandbox-9-3", "credited,coins.big_1,2147483647");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->purchase, record.purchase);
    EXPECT_TRUE(back->credited);
    // Each text breaks one rule: a missing field, an unknown or capitalised state, an empty
    // product or one with a space, anything after the coins, or too large an amount.
    for (const char* text : {"", "pending", "pending,a", "done,a,1", "pending,,1", "pending,a,1,", "pending,a,1x",
                             "pending,a,2147483648", "pending,a b,1", "Pending,a,1"})
        EXPECT_FALSE(Platform::ParsePurchaseRecord("t", text)) << text;
}

}  // namespace
