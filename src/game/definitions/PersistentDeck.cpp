/*
 * Shuffles the deck in place with a Fisher-Yates pass, drawing from the caller's Random once per
 * card.
 */
#include "game/definitions/PersistentDeck.h"

#include "engine/foundation/Random.h"

#include <utility>

namespace vek {

void PersistentDeck::Shuffle(Random& random)
{
    const int count = static_cast<int>(m_cards.size());
    for (int i = 0; i < count; ++i)
        std::swap(m_cards[i], m_cards[random.RangeInt(i, count)]);
}

} // namespace vek
