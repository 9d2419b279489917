/*
 * Checks that toggling leaves the language at English and that a text comes back unchanged,
 * including multi-byte and empty ones.
 */
#include <gtest/gtest.h>

#include "engine/util/lang.h"

TEST(Lang, EnglishIsTheOnlyLanguageAndTextsComeBackAsGiven) {
    EXPECT_EQ(Corvala::Lang::current, Corvala::Lang::ID::EN);
    Corvala::Lang::ToggleLanguage();
    EXPECT_EQ(Corvala::Lang::current, Corvala::Lang::ID::EN);
    EXPECT_EQ(Corvala::Lang::Get("Lucky Clover ×2 — «bonus»"), "Lucky Clover ×2 — «bonus»");
    EXPECT_EQ(Corvala::Lang::Get(""), "");
}
