#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A count as the player reads it on every read-out and popup: as it is below
// 10,000 ("2822", "-950"), with a comma between the thousands from there on
// ("10,000", "2,147,483,647"); short numbers stay compact on small plates.
std::string GroupedNumber(std::int64_t value);

}  // namespace Platform
