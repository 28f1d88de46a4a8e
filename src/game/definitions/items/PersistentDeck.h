#pragma once

#include <string>
#include <vector>

namespace vek {

class Random;

// A deck of cards kept, with its remaining cards, from mission to mission and saved with the campaign, so
// that over a run the outcomes follow the proportions of the data. The card drawn next is the last one.
class PersistentDeck
{
public:
    virtual ~PersistentDeck() = default;

    // Replaces the cards by a full, freshly shuffled deck.
    virtual void Fill(Random& random) = 0;

    const std::vector<std::string>& GetCards() const { return m_cards; }

protected:
    PersistentDeck() = default;
    PersistentDeck(const PersistentDeck&) = default;
    PersistentDeck& operator=(const PersistentDeck&) = default;

    std::vector<std::string> m_cards;
};

} // namespace vek
