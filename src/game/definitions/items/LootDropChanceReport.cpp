// The drop-chance report of the loot lookup.
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/LootTableLookup.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace vek {
namespace {

// Number of chance columns: target tiers 1 to 3 before a choice's bias. Offset minus one is the
// index into ReportRow::chance.
constexpr int kTierOffsets = 3;
const char* const kSeparator = "\n---------------------------\n";

// One line of a group's table. The chances are fractions of 1, summed over the choices and tiers
// that can give the item, and become percentages only when written.
struct ReportRow
{
    std::string item;
    std::set<std::string> tables;
    std::array<double, kTierOffsets> chance{};
};

// Rows in the order their items first appear.
class ReportRows
{
public:
    // Finds the item's row or appends one. The reference points into a vector, so it must not be
    // used after a later call that adds a row.
    ReportRow& Get(const std::string& item)
    {
        const auto found = m_index.find(item);
        if (found != m_index.end())
            return m_rows[found->second];
        // The size before the append is the new row's index, so this has to come before Add.
        m_index.emplace(item, m_rows.size());
        return Add(item);
    }
    // Appends without entering the row in the index: each call makes a separate row, and Get does
    // not find it.
    ReportRow& Add(const std::string& item)
    {
        m_rows.push_back({item, {}, {}});
        return m_rows.back();
    }
    const std::vector<ReportRow>& All() const { return m_rows; }

private:
    std::vector<ReportRow> m_rows;
    std::map<std::string, size_t> m_index;
};

bool HasIncludedEntry(const LootTierEntries& entries, const std::set<std::string, std::less<>>& excluded)
{
    for (const auto& entry : entries) {
        if (!excluded.contains(entry->GetName().view()))
            return true;
    }
    return false;
}

// Spreads the choice's share over the table's tiers around the target tier, halving per tier of distance.
void AddChoice(const LootTableChoice& choice, double share, const std::map<int32_t, LootTierEntries>& tiers,
               const std::set<std::string, std::less<>>& excluded, ReportRows& rows)
{
    for (int offset = 1; offset <= kTierOffsets; ++offset) {
        // Wide arithmetic: the bias and ranges come from files and may be anything.
        const int64_t target = int64_t(offset) + choice.tierBias;
        // With offset 2, bias 1, minimum range 1 and maximum range 2, the target is 3 and tiers 2
        // to 5 take part.
        const int64_t lowest = target - choice.tierMinRange;
        const int64_t highest = target + choice.tierMaxRange;
        std::vector<std::pair<const LootTierEntries*, double>> weighted;
        double total = 0.0;
        for (const auto& [tier, entries] : tiers) {
            // Tiers with no entry left to give are dropped before the weights are summed, so their
            // part goes to the remaining tiers.
            if (tier < lowest || tier > highest || !HasIncludedEntry(entries, excluded))
                continue;
            // Around target 3, tiers 2, 3 and 5 weigh 0.5, 1 and 0.25; of the total 1.75 the
            // target tier gets about 57 percent.
            const double weight = std::pow(0.5, double(std::llabs(tier - target)));
            weighted.emplace_back(&entries, weight);
            total += weight;
        }
        // When no tier qualified the list is empty, and the choice adds nothing to this column.
        for (const auto& [entries, weight] : weighted) {
            // A tier's part is split evenly over all its entries, excluded ones included. A share
            // of 0.5, half the total weight and 5 entries give 0.05 each.
            const double each = share * (weight / total) / double(entries->size());
            for (const auto& entry : *entries) {
                ReportRow& row = rows.Get(std::string(entry->GetName().view()));
                row.tables.insert(choice.name);
                // The same item may come from several tiers or choices of the group, so its
                // chances add up.
                row.chance[offset - 1] += each;
            }
        }
    }
}

void WriteGroup(std::ostringstream& out, size_t index, const ReportRows& rows,
                const std::set<std::string, std::less<>>& excluded)
{
    // The width of 27 matches the rows below, which use 26 for the name and one for the mark of an
    // excluded item.
    out << "Table " << index << "\n" << std::setw(27) << "-Item-";
    for (int offset = 1; offset <= kTierOffsets; ++offset)
        out << std::setw(11) << "Tier " << offset;
    out << "      Containers\n";
    for (const ReportRow& row : rows.All()) {
        out << std::setw(26) << row.item << (excluded.contains(row.item) ? "*" : " ");
        // A width holds for one output only, so it is set again for each value. Eleven plus the
        // percent sign matches the heading's eleven plus the digit.
        for (const double chance : row.chance)
            out << std::setw(11) << std::fixed << std::setprecision(3) << chance * 100.0 << "%";
        out << "      ";
        for (const std::string& table : row.tables)
            out << table << " ";
        out << "\n";
    }
}

} // namespace

// Works out each group into its own rows and then writes them, in the order of the loot table. It
// covers the loot content but not the fallback content, and it deals no cards, so asking for a
// report does not disturb any deck.
std::string LootTableLookup::ComposeDropChanceReport(const DefinitionTable<LootDefinition>& loot,
                                                     const std::set<std::string, std::less<>>& excluded) const
{
    std::ostringstream out;
    for (size_t i = 0; i < loot.GetCount(); ++i) {
        const LootDefinition& definition = *loot.GetAt(i);
        if (definition.lootContent.empty())
            continue;
        out << kSeparator << definition.GetName().view() << kSeparator;
        for (size_t index = 0; index < definition.lootContent.size(); ++index) {
            const LootContentGroup& group = definition.lootContent[index];
            double totalWeight = 0.0;
            for (const LootTableChoice& choice : group)
                totalWeight += choice.weight;
            // Skipping the group avoids a division by zero below. The index still advances, so the
            // printed table numbers stay the positions within the definition.
            if (totalWeight == 0.0)
                continue;
            ReportRows rows;
            for (const LootTableChoice& choice : group) {
                // Weights of 1 and 3 give shares of 0.25 and 0.75.
                const double share = choice.weight / totalWeight;
                if (choice.name.empty()) {
                    // Getting nothing does not depend on the tier, so the share goes into every
                    // column unchanged.
                    rows.Add("<nothing>").chance.fill(share);
                    continue;
                }
                // A table that the lookup does not have adds no rows, so a column can sum to less
                // than 100 percent.
                const auto tiers = m_tierTables.find(choice.name);
                if (tiers != m_tierTables.end())
                    AddChoice(choice, share, tiers->second, excluded, rows);
            }
            WriteGroup(out, index, rows, excluded);
        }
    }
    return out.str();
}

} // namespace vek
