/*
 * Checks what CoinCatalogue makes of JSON text and of files: a list of products plus a list of
 * error lines. A fault inside one product costs only that product, while a fault in the document
 * or in the length of the list leaves no products at all. Error texts are compared by substring
 * for Parse and in full for Load, so rewording a message in the catalogue means changing the
 * tables here.
 */
#include "shell/coin_shop/coin_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Has the id "good", which a row below repeats to provoke the duplicate error; that error points
// at /products/0 because this product comes first.
const std::string kGood = R"({"id": "good", "title": "Good", "coins": 10, "price": "$1", "picture": "coin_pack_1"})";

// A catalogue of one faulty product between two good ones.
std::string Around(const std::string& product) {
    // The tested product lands at index 1, hence /products/1 in the expected errors. The last
    // product has a folder in its picture name, so a slash alone is accepted while "../p.svg" is
    // refused.
    return R"({"products": [)" + kGood + ", " + product + R"(, {"id": "last", "title": "Last", "coins": 20,
        "price": "$2", "picture": "coinshop/coin_pack_2"}]})";
}

// Nine copies of one id: the length error has to come first, ahead of any complaint about repeated
// ids.
std::string NineProducts() {
    std::string list;
    for (int i = 0; i < 9; ++i) list += (i ? ", " : "") + kGood;
    return R"({"products": [)" + list + "]}";
}

std::vector<std::string> Ids(const CoinCatalogue& catalogue) {
    std::vector<std::string> ids;
    for (const auto& product : catalogue.products) ids.push_back(product.id);
    return ids;
}

TEST(CoinCatalogue, TheShippedCatalogueSellsFourPacksCheapestFirst) {
    const CoinCatalogue catalogue = CoinCatalogue::Load(std::filesystem::path(TESK_SOURCE_DIR) / "data/coins.json");
    ASSERT_TRUE(catalogue.errors.empty()) << catalogue.errors.front();
    ASSERT_EQ(catalogue.products.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(catalogue.products[i].picture, "coin_pack_" + std::to_string(i + 1));
        // Order is judged by coins, which must rise strictly, since the price is only display
        // text.
        if (i) {
            EXPECT_GT(catalogue.products[i].coins, catalogue.products[i - 1].coins);
        }
    }
}

TEST(CoinCatalogue, AFaultyProductIsLeftOutWithOneLineAndTheOthersStay) {
    struct Case {
        std::string product;
        std::string error;
    };
    // 2147483648 is one above the largest 32-bit int. Without an id the message cannot name the
    // product, so that row expects the path straight after the file name.
    const Case cases[] = {
        {R"({"id": "a", "title": "A", "coins": 0, "price": "$1", "picture": "p"})",
         "coins.json: product \"a\": /products/1/coins: expected a whole number from 1 to 2147483647, got 0"},
        {R"({"id": "a", "title": "A", "coins": 2147483648, "price": "$1", "picture": "p"})",
         "coins.json: product \"a\": /products/1/coins: expected a whole number from 1 to 2147483647, got 2147483648"},
        {R"({"id": "a", "title": "A", "coins": 1.5, "price": "$1", "picture": "p"})",
         "/products/1/coins: expected a whole number"},
        {R"({"id": "a b", "title": "A", "coins": 1, "price": "$1", "picture": "p"})",
         "coins.json: product \"a b\": /products/1/id: expected a product id: 1 to 64 letters"},
        {R"({"title": "A", "coins": 1, "price": "$1", "picture": "p"})", "coins.json: /products/1/id: "},
        {R"({"id": "a", "title": "", "coins": 1, "price": "$1", "picture": "p"})",
         "product \"a\": /products/1/title: expected a title of 1 to 40 bytes, got \"\""},
        {R"({"id": "a", "title": "A", "coins": 1, "price": 0.99, "picture": "p"})",
         "product \"a\": /products/1/price: expected the price as shown"},
        {R"({"id": "a", "title": "A", "coins": 1, "price": "$1", "picture": "../p.svg"})",
         "product \"a\": /products/1/picture: expected a picture name"},
        {R"({"id": "a", "title": "A", "coins": 1, "price": "$1"})", "product \"a\": /products/1/picture: "},
        {R"({"id": "a", "title": "A", "coins": 1, "price": "$1", "picture": "p", "cost": 3})",
         "product \"a\": /products/1/cost: unknown key"},
        {R"({"id": "good", "title": "A", "coins": 1, "price": "$1", "picture": "p"})",
         "coins.json: product \"good\": /products/1/id: expected an id no other product has, got \"good\" again "
         "(first at /products/0)"},
        {R"("coins")", "coins.json: /products/1: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const CoinCatalogue catalogue = CoinCatalogue::Parse(Around(c.product), "coins.json");
        // The message is built only when the size is not 1, so errors[1] exists there whenever the
        // list is not empty.
        ASSERT_EQ(catalogue.errors.size(), 1u) << (catalogue.errors.empty() ? "" : catalogue.errors[1]);
        EXPECT_NE(catalogue.errors[0].find(c.error), std::string::npos) << catalogue.errors[0];
        // Both neighbours survive in file order, also when the faulty entry repeats the first
        // one's id: the later one is dropped.
        EXPECT_EQ(Ids(catalogue), (std::vector<std::string>{"good", "last"}));
    }
}

TEST(CoinCatalogue, AFileThatIsNoCatalogueSellsNothingWithOneLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // An empty text fails at its first character, so the line carries a position (1:1) in place of
    // a JSON path.
    const Case cases[] = {
        {"", "coins.json:1:1: "},
        {R"({"products": []})", "coins.json: /products: expected a list of 1 to 8 products, got []"},
        {R"({"products": {}})", "coins.json: /products: expected a list of 1 to 8 products"},
        {NineProducts(), "coins.json: /products: expected at most 8 entries, got 9"},
        {R"({})", "coins.json: /products: "},
        {R"([])", "coins.json: /: expected an object, got []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CoinCatalogue catalogue = CoinCatalogue::Parse(c.text, "coins.json");
        EXPECT_TRUE(catalogue.products.empty());
        ASSERT_FALSE(catalogue.errors.empty());
        EXPECT_NE(catalogue.errors[0].find(c.error), std::string::npos) << catalogue.errors[0];
    }
    // /dev/zero never ends, so Load must stop reading at its limit and not wait for the end of the
    // file.
    const std::pair<std::filesystem::path, std::string> unread[] = {
        {"/nonexistent/coins.json", ": cannot read the coin catalogue"},
        {TESK_SOURCE_DIR, ": is a folder; expected a coin catalogue"},
        {"/dev/zero", ": expected a coin catalogue of at most 64 KiB, got a larger file"},
    };
    // Compares whole vectors: exactly one line, starting with the path as it was passed.
    for (const auto& [file, line] : unread)
        EXPECT_EQ(CoinCatalogue::Load(file).errors, std::vector<std::string>{file.string() + line});
}

}  // namespace
