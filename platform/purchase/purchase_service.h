#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class PreferenceStore;

// A coin pack as the store sells it.
struct CoinProduct {
    std::string id;
    std::string title;
    int coins = 0;
    // The price as the store words it ("$0.99", "1,09 €"); the game never computes with it.
    std::string price;
    // The picture shown on the product's card.
    std::string picture;
};

// A purchase the store has completed: the coins are owed until a handler credits them.
struct CompletedPurchase {
    std::string transactionId;
    std::string productId;
    int coins = 0;
    bool operator==(const CompletedPurchase&) const = default;
};

// The platform's in-app purchase service, as far as the game needs it: the
// coin products, a purchase flow started by product id, and for every
// completed purchase one delivery to the game's handler on the main thread.
//
// Coins are credited exactly once, across crashes too: a completed purchase
// is first recorded in the preference store as pending, in a commit of its
// own, and only then delivered. The handler credits the coins and calls
// MarkCredited inside one store transaction, so the file holds either both
// or neither. A purchase still pending when the service is made (the game
// died in between) is delivered again, once, as soon as a handler is there.
//
// A store back end derives from this, sells its products and, when its own
// flow reports success, calls Complete from the main thread.
class PurchaseService {
public:
    using Handler = std::function<void(const CompletedPurchase&)>;

    // Where the records live: "purchase_" + transaction id, a text
    // "<state>,<product id>,<coins>" with the state "pending" or "credited".
    static constexpr std::string_view kRecordPrefix = "purchase_";
    static constexpr std::string_view kPending = "pending";
    static constexpr std::string_view kCredited = "credited";

    // Reads the store's pending purchases, to be delivered again. `store`
    // must outlive the service.
    explicit PurchaseService(PreferenceStore& store);
    virtual ~PurchaseService();
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;

    // What the store sells, in the order it shows them.
    virtual const std::vector<CoinProduct>& Products() const = 0;
    // Starts buying `productId`; false (and nothing happens) when it is not sold.
    virtual bool Purchase(std::string_view productId) = 0;
    // True where no real money changes hands: the game then says so before a purchase.
    virtual bool IsSandbox() const = 0;

    const CoinProduct* FindProduct(std::string_view productId) const;

    // While the returned handle lives, deliveries go to `handler`: the
    // handler installed last gets them, and when its handle goes the one
    // before takes over. With none, completed purchases wait.
    class Handling {
    public:
        Handling() = default;
        Handling(Handling&&) noexcept = default;
        Handling& operator=(Handling&&) noexcept;
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;
        ~Handling();
        void Release();

    private:
        friend class PurchaseService;
        struct Handlers;
        Handling(std::weak_ptr<Handlers> handlers, std::uint64_t id) : handlers_(std::move(handlers)), id_(id) {}
        std::weak_ptr<Handlers> handlers_;
        std::uint64_t id_ = 0;
    };
    [[nodiscard]] Handling Handle(Handler handler);

    // Hands every waiting purchase that is still pending in the store to the
    // current handler; the runtime calls it once a frame, after the update.
    void Deliver();

    // Marks the purchase credited (from inside the credit's store
    // transaction); false, with a log line, when it is not pending.
    bool MarkCredited(std::string_view transactionId);

    // The purchase's record, or none when the store has no readable one.
    struct Record {
        CompletedPurchase purchase;
        bool credited = false;
    };
    std::optional<Record> Find(std::string_view transactionId) const;
    // Every readable record in transaction id order; a damaged one is left out with a log line.
    std::vector<Record> Records() const;
    std::size_t waiting() const { return waiting_.size(); }

protected:
    // A store's flow succeeded: records the purchase as pending (its own
    // commit) and queues it for the handler. False, with a log line, when
    // the record could not be written (the store keeps no purchase it did
    // not record) or the transaction id was used before.
    bool Complete(const CompletedPurchase& purchase);

    PreferenceStore& store() const { return store_; }

private:
    void Write(const Record& record);

    PreferenceStore& store_;
    std::shared_ptr<Handling::Handlers> handlers_;
    std::vector<CompletedPurchase> waiting_;
};

// The record text of `record` ("pending,coins_small,1000") and back; none for a text that is no record.
std::string FormatPurchaseRecord(const PurchaseService::Record& record);
std::optional<PurchaseService::Record> ParsePurchaseRecord(std::string_view transactionId, std::string_view text);

// A product or transaction id: 1 to 64 ASCII letters, digits and "_", ".", "-".
bool IsPurchaseId(std::string_view text);

}  // namespace Platform
