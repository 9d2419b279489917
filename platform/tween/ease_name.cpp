/*
 * Translates between Ease values and their names, in both directions, by scanning one shared
 * table. The names differ even when case is ignored, so a name from EaseName reads back as the
 * same ease.
 */
#include "platform/tween/ease_name.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Platform {

namespace {

// Every ease and its name; its length follows the rows.
constexpr std::pair<Ease, std::string_view> kNames[] = {
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},           {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},     {Ease::InOutFlash, "InOutFlash"},
};

// The four-iterator std::equal also compares lengths, so "InOut" does not match "InOutSine". The
// characters are taken as unsigned char because std::tolower is undefined for negative values
// other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

// The view points at a string literal, so it stays valid after the call. A value outside the table
// gives an empty view.
std::string_view EaseName(Ease ease) {
    for (const auto& [e, name] : kNames)
        if (e == ease) return name;
    return {};
}

// "outquad" gives Ease::OutQuad, but spaces are not trimmed, so " OutQuad" gives nullopt, as does
// an empty name. "Unset" is a match and comes back as Ease::Unset, not as the default ease it
// stands for.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [e, known] : kNames)
        if (SameIgnoringCase(name, known)) return e;
    return std::nullopt;
}

}  // namespace Platform
