#pragma once
// How an error message of the structure names the deck card that caused it.

#include <string>

namespace orvo {

// " on card <card>" to append to a message, or nothing when card is empty.
// The caller composes the label, for example "NO. 3 EX".
inline std::string OnCard(const std::string& card) {
    return card.empty() ? card : " on card " + card;
}

}  // namespace orvo
