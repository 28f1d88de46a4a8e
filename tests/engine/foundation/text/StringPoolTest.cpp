#include "engine/foundation/text/StringPool.h"
#include "engine/foundation/text/const_string_ref.h"

#include <gtest/gtest.h>

#include <cstring>

#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace vek {
namespace {

TEST(StringPool, EmptyTextIsSharedAndNotStored)
{
    StringPool pool;
    EXPECT_EQ(pool.Intern(""), StringPool::EmptyText());
    EXPECT_EQ(pool.InternRange("abc", 0), StringPool::EmptyText());
    EXPECT_EQ(pool.GetStats().size, 0u);
    EXPECT_EQ(const_string_ref().c_str(), const_string_ref("").c_str());
    EXPECT_TRUE(const_string_ref(std::string()).empty());
}

TEST(StringPool, BothEntryPointsGiveTheSamePointer)
{
    StringPool pool;
    const char* a = pool.Intern("crew_member");
    const char* b = pool.InternRange("crew_member_x", 11);
    EXPECT_EQ(a, b);
    EXPECT_NE(pool.InternRange("crew", 4), a); // a prefix is a different text
    EXPECT_EQ(pool.GetStats().size, 2u);
}

TEST(StringPool, ArenaAndLongTextBoundaries)
{
    StringPool pool;
    pool.Intern(std::string(256, 'a').c_str());
    EXPECT_EQ(pool.GetStats().arenaCount, 1u);
    EXPECT_EQ(pool.GetStats().longTextCount, 0u);
    pool.Intern(std::string(257, 'b').c_str());
    EXPECT_EQ(pool.GetStats().longTextCount, 1u);
    EXPECT_EQ(pool.GetStats().arenaCount, 1u);
}

TEST(StringPool, TextThatDoesNotFitOpensANewArena)
{
    StringPool pool;
    // 15 texts of 257 bytes fill 3855 bytes; the 16th would pass 4096.
    for (int i = 0; i < 16; ++i)
        pool.Intern((std::string(255, 'x') + static_cast<char>('A' + i)).c_str());
    EXPECT_EQ(pool.GetStats().arenaCount, 2u);
    pool.Intern("short"); // fits into the second arena
    EXPECT_EQ(pool.GetStats().arenaCount, 2u);
}

// Texts stored on their own are allocated to their length: comparing a longer text with one must stop at
// its end (the address sanitizer sees the overread otherwise).
TEST(StringPool, LookupsNeverReadPastAStoredText)
{
    StringPool pool;
    std::vector<const char*> stored;
    for (int i = 0; i < 2000; ++i)
        stored.push_back(pool.Intern((std::to_string(i) + std::string(300, 's')).c_str()));
    for (int i = 0; i < 2000; ++i)
        EXPECT_NE(pool.Intern((std::to_string(i) + std::string(1000, 's')).c_str()), stored[i]);
    EXPECT_EQ(pool.Intern((std::to_string(7) + std::string(300, 's')).c_str()), stored[7]);
}

// A slot's length byte is exact only below 255: texts at and past it are found through their full length.
TEST(StringPool, TextsAroundTheLongestExactLengthAreFoundAgain)
{
    StringPool pool;
    for (const size_t length : {253u, 254u, 255u, 256u, 257u, 300u}) {
        const std::string text(length, static_cast<char>('a' + length % 26));
        const std::string longer = text + text;
        const char* pooled = pool.Intern(text.c_str());
        EXPECT_EQ(pool.InternRange(longer.data(), length), pooled) << length;
        EXPECT_NE(pool.InternRange(longer.data(), length + 1), pooled) << length;
        EXPECT_NE(pool.InternRange(longer.data(), length - 1), pooled) << length;
        EXPECT_EQ(pool.Intern(text.c_str()), pooled) << length;
    }
    static const std::string literal(255, 'L');
    EXPECT_EQ(pool.InternLiteral(literal.c_str()), literal.c_str());
    EXPECT_EQ(pool.Intern(std::string(255, 'L').c_str()), literal.c_str());
    EXPECT_EQ(pool.GetStats().size, 6u * 3u + 1u);
}

TEST(StringPool, ATextBehindAnotherOfTheSameHomeAndTagIsFoundAgain)
{
    // Each pair shares its home slot in the starting table and its slot tag, so a lookup of the second
    // text meets the first one's slot first and must look on rather than take the text for new.
    const std::pair<const char*, const char*> pairs[] = {{"Weapon_134731", "Weapon_161973"},
                                                         {"Weapon_155329", "Weapon_164805"}};
    for (const auto& [first, second] : pairs) {
        StringPool pool;
        const char* a = pool.Intern(first);
        const char* b = pool.Intern(second);
        EXPECT_NE(a, b);
        EXPECT_EQ(pool.InternRange(second, std::strlen(second)), b) << second;
        EXPECT_EQ(pool.InternRange(first, std::strlen(first)), a) << first;
        EXPECT_EQ(pool.GetStats().size, 2u);
    }
}

TEST(StringPool, GrowthKeepsEveryPointer)
{
    StringPool pool;
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    for (int i = 0; i < 11246; ++i) {
        texts.push_back("text_" + std::to_string(i));
        pointers.push_back(pool.Intern(texts.back().c_str()));
        if (i == 11244) {
            EXPECT_EQ(pool.GetStats().bucketCount, 14057u);
        }
    }
    EXPECT_EQ(pool.GetStats().bucketCount, 24593u);
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(pool.InternRange(texts[i].data(), texts[i].size()), pointers[i]) << texts[i];
    EXPECT_EQ(pool.GetStats().size, 11246u);
}

TEST(StringPool, InterningAllAtOnceGivesWhatOneAtATimeGives)
{
    StringPool pool;
    const char* existing = pool.Intern("hull");
    // A repeat and an empty text inside the batch, and enough new texts to grow the table during it.
    std::vector<std::string> words = {"hull", "", "deck", "deck"};
    for (int i = 0; i < 12000; ++i)
        words.push_back("crew_" + std::to_string(i));
    std::vector<HashedText> texts;
    for (const std::string& word : words)
        texts.emplace_back(word);
    std::vector<const_string_ref> names(texts.size());
    pool.InternAll(texts, names);

    EXPECT_EQ(names[0].c_str(), existing);
    EXPECT_EQ(names[1].c_str(), StringPool::EmptyText());
    EXPECT_EQ(names[2], names[3]);
    EXPECT_GT(pool.GetStats().bucketCount, 14057u);
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(names[i].c_str(), pool.Intern(words[i].c_str())) << words[i];
    EXPECT_EQ(pool.GetStats().size, words.size() - 2);

    std::vector<const_string_ref> tooFew(1);
    EXPECT_ANY_THROW(pool.InternAll(texts, tooFew));
}

TEST(StringPool, LongRunsNeverOverflowTheProbeByte)
{
    // Many texts in a tiny span of home slots would need distances past 254 without the guard.
    StringPool pool;
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    for (int i = 0; i < 40000; ++i) {
        texts.push_back(std::to_string(i * 14057));
        pointers.push_back(pool.Intern(texts.back().c_str()));
    }
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(pool.Intern(texts[i].c_str()), pointers[i]);
    EXPECT_EQ(pool.GetStats().size, texts.size());
}

TEST(StringPool, TextsSharingAHomeSlotNeverOverflowTheProbeByte)
{
    // 300 names picked to share one home slot of the starting table: without the distance guard their run
    // outgrows a probe byte, and lookups then miss texts that are there.
    const size_t startingBuckets = StringPool().GetStats().bucketCount;
    const auto home = [startingBuckets](const std::string& name) {
        return detail::HomeSlot(detail::HashText(name.data(), name.size()), startingBuckets);
    };
    const size_t shared = home("Weapon_0");
    std::vector<std::string> texts;
    for (int i = 0; texts.size() < 300; ++i) {
        std::string name = "Weapon_" + std::to_string(i);
        if (home(name) == shared)
            texts.push_back(std::move(name));
    }
    StringPool pool;
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(pool.Intern(text.c_str()));
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(pool.InternRange(texts[i].data(), texts[i].size()), pointers[i]) << texts[i];
    EXPECT_EQ(pool.GetStats().size, texts.size());
    EXPECT_GT(pool.GetStats().bucketCount, startingBuckets) << "the guard grew the table";
}

TEST(StringPool, NamesDifferingInTheirLastBytesStayInAnOrdinaryTable)
{
    // Their text hashes lie close together; home slots taken straight from them made runs that no table
    // size shortens, so the pool grew until memory ran out.
    StringPool pool;
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const char text[] = {'Z', 'Z', static_cast<char>(a), static_cast<char>(b), '\0'};
            pool.Intern(text);
        }
    }
    const StringPool::Stats stats = pool.GetStats();
    EXPECT_EQ(stats.size, 255u * 255u);
    EXPECT_LT(stats.bucketCount, 2 * stats.size);
}

TEST(StringPool, LongKeysNeverReadPastShorterTexts)
{
    // Long keys probe through slots of short texts that end at the edge of their arena or buffer; under
    // AddressSanitizer a comparison over the key's length reads past them.
    StringPool pool;
    for (int i = 0; i < 200000; ++i)
        pool.Intern(std::to_string(i).c_str());
    std::vector<const char*> pointers;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = std::to_string(i) + std::string(300 - std::to_string(i).size(), 'x');
        pointers.push_back(pool.InternRange(text.data(), text.size()));
        ASSERT_EQ(std::strlen(pointers.back()), 300u);
    }
    EXPECT_EQ(pool.GetStats().size, 220000u);
    EXPECT_EQ(pool.Intern((std::string("7") + std::string(299, 'x')).c_str()), pointers[7]);
    EXPECT_EQ(pool.InternRange("7", 1), pool.Intern("7"));
}

TEST(StringPool, ALongerTextIsComparedWithAStoredOneOnlyUpToItsEnd)
{
    // Stored long texts sit in allocations of their own, so the sanitizer sees a read past one.
    StringPool pool;
    for (int i = 0; i < 1000; ++i)
        pool.Intern((std::string(300, 's') + std::to_string(i)).c_str());
    for (int i = 0; i < 1000; ++i) {
        const std::string longer = std::string(600, 's') + std::to_string(i);
        EXPECT_EQ(pool.Intern(longer.c_str()), pool.Intern(longer.c_str()));
    }
    EXPECT_EQ(pool.GetStats().size, 2000u);
}

TEST(StringPool, ConcurrentInterningAgreesAcrossAGrowth)
{
    StringPool pool;
    constexpr int kThreads = 6;
    constexpr int kTexts = 12000; // past the first growth at 11,246 texts
    std::vector<std::vector<const char*>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&pool, &results, t] {
            for (int i = 0; i < kTexts; ++i)
                results[t].push_back(
                    pool.Intern(("shared_" + std::to_string((i * (t + 1)) % kTexts)).c_str()));
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < kTexts; ++i)
        EXPECT_EQ(pool.Intern(("shared_" + std::to_string(i)).c_str()), results[0][i]);
    for (int t = 1; t < kThreads; ++t)
        for (int i = 0; i < kTexts; ++i)
            ASSERT_EQ(results[t][i], results[0][(i * (t + 1)) % kTexts]);
    EXPECT_EQ(pool.GetStats().size, static_cast<size_t>(kTexts));
    EXPECT_GT(pool.GetStats().bucketCount, 14057u);
}

TEST(ConstStringRef, LiteralBecomesCanonicalOnlyWhenFirst)
{
    static const char literal[] = "only_ever_seen_as_a_literal_4711";
    const mapped_const_string_ref first(literal);
    EXPECT_EQ(first.c_str(), literal);
    EXPECT_EQ(const_string_ref("only_ever_seen_as_a_literal_4711").c_str(), literal);

    const const_string_ref pooled(std::string("interned_before_the_literal_4712"));
    static const char later[] = "interned_before_the_literal_4712";
    const mapped_const_string_ref second(later);
    EXPECT_EQ(second.c_str(), pooled.c_str());
    EXPECT_NE(second.c_str(), later);
    EXPECT_TRUE(second == pooled);
}

// A writable array could change or go away under the pool; a local array is refused by the compiler too.
static_assert(!std::is_constructible_v<mapped_const_string_ref, char (&)[6]>);
static_assert(std::is_constructible_v<mapped_const_string_ref, const char (&)[6]>);

TEST(ConstStringRef, EqualTextsAreEqualHandles)
{
    const std::string built = std::string("weap") + "on";
    EXPECT_EQ(const_string_ref("weapon"), const_string_ref(built));
    EXPECT_EQ(const_string_ref("weapon"), const_string_ref(const_string_range("weapons", 6)));
    EXPECT_NE(const_string_ref("weapon"), const_string_ref("Weapon"));
    EXPECT_EQ(const_string_ref("weapon").size(), 6u);
    std::set<const_string_ref> names{"a", "b", "a"};
    EXPECT_EQ(names.size(), 2u);
}

struct RangeSearchCase
{
    const char* text;
    const char* operation;
    const char* argument;
    size_t position;
    size_t expected;
};

class ConstStringRangeSearch : public ::testing::TestWithParam<RangeSearchCase>
{
};

TEST_P(ConstStringRangeSearch, FindsAsDocumented)
{
    const RangeSearchCase& c = GetParam();
    const const_string_range range(c.text);
    const std::string operation = c.operation;
    size_t result = 0;
    if (operation == "find")
        result = range.find(c.argument, std::strlen(c.argument), c.position);
    else if (operation == "rfind")
        result = range.rfind(c.argument[0], c.position);
    else if (operation == "find_last_of")
        result = range.find_last_of(c.argument, c.position);
    else
        result = range.find_last_not_of(c.argument, c.position);
    EXPECT_EQ(result, c.expected) << c.operation << "(" << c.text << ", " << c.argument << ")";
}

constexpr size_t npos = const_string_range::npos;

INSTANTIATE_TEST_SUITE_P(Table, ConstStringRangeSearch,
                         ::testing::Values(RangeSearchCase{"a/b/c", "find", "/", 0, 1},
                                           RangeSearchCase{"a/b/c", "find", "/", 2, 3},
                                           RangeSearchCase{"a/b/c", "find", "/", 4, npos},
                                           RangeSearchCase{"a/b/c", "find", "b/c", 0, 2},
                                           RangeSearchCase{"a/b/c", "find", "c/", 0, npos},
                                           RangeSearchCase{"a/b/c", "find", "/", 99, npos},
                                           RangeSearchCase{"a/b/c", "rfind", "/", npos, 3},
                                           RangeSearchCase{"a/b/c", "rfind", "/", 2, 1},
                                           RangeSearchCase{"a/b/c", "rfind", "a", 0, 0},
                                           RangeSearchCase{"", "rfind", "a", npos, npos},
                                           RangeSearchCase{"", "find_last_of", "a", npos, npos},
                                           RangeSearchCase{"x.y.z", "find_last_of", "./", 100, 3},
                                           RangeSearchCase{"x.y.z", "find_last_of", "q", 100, npos},
                                           RangeSearchCase{"abc  ", "find_last_not_of", " ", npos, 2},
                                           RangeSearchCase{"   ", "find_last_not_of", " ", npos, npos},
                                           RangeSearchCase{"", "find_last_not_of", " ", npos, npos}));

} // namespace
} // namespace vek
