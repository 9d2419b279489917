/*
 * Keeps completed purchases as text records in the preference store and hands the pending ones to
 * the most recently installed handler. Complete writes a pending record and queues the purchase,
 * Deliver takes it off the queue, reads the record again and calls the handler, and MarkCredited
 * turns the record to credited. The store decides what is owed; waiting_ is only this run's queue,
 * refilled from the pending records on construction. A purchase that its handler leaves unmarked
 * therefore waits for the next service made on that store.
 */
#include "platform/purchase/purchase_service.h"

#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace Platform {

// The service owns this and each Handling holds it weakly, so a handle never keeps handlers alive.
// The back of the stack is the current handler.
struct PurchaseService::Handling::Handlers {
    std::vector<std::pair<std::uint64_t, Handler>> stack;
    std::uint64_t lastId = 0;
};

namespace {

std::string RecordKey(std::string_view transactionId) {
    return std::string(PurchaseService::kRecordPrefix) + std::string(transactionId);
}

}  // namespace

// No comma passes, which is what lets a record be split on commas without any escaping.
bool IsPurchaseId(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '.' && c != '-') return false;
    }
    return true;
}

std::string FormatPurchaseRecord(const PurchaseService::Record& record) {
    return fmt::format("{},{},{}", record.credited ? PurchaseService::kCredited : PurchaseService::kPending,
                       record.purchase.productId, record.purchase.coins);
}

// In "pending,coins_small,1000" the commas are at 7 and 19, so the product is the 11 characters
// from 8 and the coins are read from 20 on.
std::optional<PurchaseService::Record> ParsePurchaseRecord(std::string_view transactionId, std::string_view text) {
    const std::size_t first = text.find(',');
    // A missing first comma carries npos into second, so the one check below covers both.
    const std::size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view state = text.substr(0, first);
    const std::string_view product = text.substr(first + 1, second - first - 1);
    const std::string_view digits = text.substr(second + 1);
    PurchaseService::Record record;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), record.purchase.coins);
    // The number must use up the rest of the text: "1000x" or a further comma stops early, an
    // empty field or an overflow sets error, and all are refused.
    if (error != std::errc{} || end != digits.data() + digits.size() || record.purchase.coins < 0) return std::nullopt;
    if ((state != PurchaseService::kPending && state != PurchaseService::kCredited) || !IsPurchaseId(product) ||
        !IsPurchaseId(transactionId))
        return std::nullopt;
    record.credited = state == PurchaseService::kCredited;
    record.purchase.transactionId = std::string(transactionId);
    record.purchase.productId = std::string(product);
    return record;
}

// The handler held so far is released first, or it would stay on the stack with no handle left to
// remove it.
PurchaseService::Handling& PurchaseService::Handling::operator=(Handling&& other) noexcept {
    if (this != &other) {
        Release();
        handlers_ = std::exchange(other.handlers_, {});
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

PurchaseService::Handling::~Handling() { Release(); }

// Removal goes by id, so handles may be released in any order, not just newest first. When the
// service is already gone the lock fails and nothing is left to remove; a second call does nothing
// for the same reason.
void PurchaseService::Handling::Release() {
    if (const auto handlers = handlers_.lock())
        std::erase_if(handlers->stack, [this](const auto& entry) { return entry.first == id_; });
    handlers_.reset();
}

PurchaseService::PurchaseService(PreferenceStore& store)
    : store_(store), handlers_(std::make_shared<Handling::Handlers>()) {
    // Reading records here relies on store_ being initialised before the body runs.
    for (const Record& record : Records())
        if (!record.credited) waiting_.push_back(record.purchase);
    if (!waiting_.empty())
        Log::Info(fmt::format("Purchases: {} completed but not credited yet, to be credited now", waiting_.size()));
}

PurchaseService::~PurchaseService() = default;

// The pointer leads into the vector Products() returns, so it lasts only as long as that vector is
// left unchanged.
const CoinProduct* PurchaseService::FindProduct(std::string_view productId) const {
    for (const CoinProduct& product : Products())
        if (product.id == productId) return &product;
    return nullptr;
}

PurchaseService::Handling PurchaseService::Handle(Handler handler) {
    // Ids start at 1, so the 0 of an empty or moved-from handle matches no entry.
    const std::uint64_t id = ++handlers_->lastId;
    handlers_->stack.emplace_back(id, std::move(handler));
    return Handling(handlers_, id);
}

void PurchaseService::Deliver() {
    // Both conditions are tested again each round, because a handler may release the last handler
    // or complete another purchase.
    while (!waiting_.empty() && !handlers_->stack.empty()) {
        const CompletedPurchase purchase = waiting_.front();
        // Taken off before the handler runs, so a purchase left pending cannot keep this loop
        // going for ever.
        waiting_.erase(waiting_.begin());
        // Another copy of the game on the same store may have credited it meanwhile.
        const std::optional<Record> record = Find(purchase.transactionId);
        if (!record || record->credited) continue;
        // A copy: the handler may install or release handlers.
        const Handler handler = handlers_->stack.back().second;
        handler(record->purchase);
    }
}

// Opens no transaction itself: the caller's must enclose both this write and the coin change for
// them to be kept together.
bool PurchaseService::MarkCredited(std::string_view transactionId) {
    std::optional<Record> record = Find(transactionId);
    if (!record || record->credited) {
        Log::Write(fmt::format("Purchases: transaction \"{}\" is not pending; nothing marked", transactionId));
        return false;
    }
    record->credited = true;
    Write(*record);
    return true;
}

// None stands for a missing key and for a damaged text alike.
std::optional<PurchaseService::Record> PurchaseService::Find(std::string_view transactionId) const {
    const std::string key = RecordKey(transactionId);
    if (!store_.HasKey(key)) return std::nullopt;
    return ParsePurchaseRecord(transactionId, store_.GetString(key));
}

std::vector<PurchaseService::Record> PurchaseService::Records() const {
    std::vector<Record> records;
    for (const std::string& key : store_.KeysStartingWith(kRecordPrefix)) {
        // A view into key, valid for this round only; the parser copies what it keeps.
        const std::string_view id = std::string_view(key).substr(kRecordPrefix.size());
        const std::string text = store_.GetString(key, "");
        if (std::optional<Record> record = ParsePurchaseRecord(id, text)) {
            records.push_back(std::move(*record));
        } else {
            Log::Write(
                fmt::format("Purchases: key \"{}\": expected \"pending\" or \"credited\", a product id and "
                            "the coins, such as \"pending,coins_small,1000\", got \"{}\"; left as it is",
                            key, text));
        }
    }
    return records;
}

bool PurchaseService::Complete(const CompletedPurchase& purchase) {
    // The same limits the parser applies, so whatever is written here can be read back. Zero coins
    // are accepted.
    if (!IsPurchaseId(purchase.transactionId) || !IsPurchaseId(purchase.productId) || purchase.coins < 0) {
        Log::Write(fmt::format("Purchases: refused a completion with transaction \"{}\", product \"{}\", {} coins",
                               purchase.transactionId, purchase.productId, purchase.coins));
        return false;
    }
    // Tests the key rather than calling Find, so even a damaged record keeps its transaction id
    // from being used again.
    if (store_.HasKey(RecordKey(purchase.transactionId))) {
        Log::Write(fmt::format("Purchases: transaction \"{}\" was completed before; not credited again",
                               purchase.transactionId));
        return false;
    }
    // Its own commit: the purchase is on file before anyone credits it.
    if (!store_.Transaction([&] { Write({purchase, false}); })) {
        Log::Write(fmt::format("Purchases: could not record transaction \"{}\"; not credited", purchase.transactionId));
        return false;
    }
    // Queued only after the commit succeeded; the handler runs in a later Deliver, not in this
    // call.
    waiting_.push_back(purchase);
    return true;
}

// Both states share one key, so crediting overwrites the pending text instead of adding a second
// record.
void PurchaseService::Write(const Record& record) {
    store_.SetString(RecordKey(record.purchase.transactionId), FormatPurchaseRecord(record));
}

}  // namespace Platform
