/*
 * Compares the random source and the no-repeat sound picker with a small model generator. The
 * source and the used flags are globals that outlive a test, so the fixture reseeds and clears
 * them under a fake clock. A draw is predicted by running the model from the same seed, or by
 * drawing from a copy of the source, which leaves the real one where it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "audio/random_source.h"
#include "audio/sound_choice.h"
#include "platform/system/clock.h"

namespace {

// The generator the random source must reproduce, draw for draw.
struct ReferenceLcg {
    // Unsigned, so the multiplication wraps modulo 2^32 instead of overflowing.
    uint32_t state;
    int Draw() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

class SoundChoiceTest : public testing::Test {
protected:
    void SetUp() override {
        // The clock comes first because Reseed takes its seed from it.
        plat::SetTimeSource(&clock);
        RandomSource.Reseed();
        std::fill(std::begin(aUsed), std::end(aUsed), 0);
    }
    void TearDown() override { plat::SetTimeSource(nullptr); }

    plat::TestClock clock{5'000'000};  // timeGetTime() = 5000
};

TEST_F(SoundChoiceTest, RangeIsTheClassicGeneratorSeededFromTheClock) {
    ReferenceLcg ref{5000};
    for (int i = 0; i < 50; ++i) {
        int expected = 1 + ref.Draw() % 34;
        ASSERT_EQ(RandomSource.Range(1, 34), expected) << "draw " << i;
    }
}

TEST_F(SoundChoiceTest, RangeFrom32767UpCombinesTwoDraws) {
    ReferenceLcg ref{5000};
    int high = ref.Draw();
    int low = ref.Draw();
    // Two 15-bit draws fill 30 bits, the first one on top, so a span of 2^30 needs no remainder.
    EXPECT_EQ(RandomSource.Range(0, (1 << 30) - 1), high << 15 | low);
    EXPECT_EQ(RandomSource.nDraws, 1) << "one call counts as one draw";
    int next = ref.Draw();
    EXPECT_EQ(RandomSource.Range(10, 32766), 10 + next % 32757) << "below 32767: one draw";
}

TEST_F(SoundChoiceTest, RangeStaysWithinItsBounds) {
    for (int i = 0; i < 5000; ++i) {
        int r = RandomSource.Range(1, 34);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 34);
    }
}

TEST_F(SoundChoiceTest, The1001stDrawReseedsFirst) {
    for (int i = 0; i < 1000; ++i) RandomSource.Range(0, 32766);
    EXPECT_EQ(RandomSource.nDraws, 1000);
    clock.AdvanceMs(777);
    ReferenceLcg ref{5777};
    EXPECT_EQ(RandomSource.Range(0, 32766), ref.Draw() % 32767);
    // The draw that reseeds leaves the count at 0, not 1, which is why 1000 more fit before the
    // next reseed.
    EXPECT_EQ(RandomSource.nDraws, 0);
    // After that the seed serves the draw that triggered it and 1000 more.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomSource.Range(0, 32766), ref.Draw() % 32767);
    clock.AdvanceMs(1);
    EXPECT_EQ(RandomSource.Range(0, 32766), ReferenceLcg{5778}.Draw() % 32767);
}

TEST_F(SoundChoiceTest, ThirtyFourPicksPlayEverySoundOnceThenANewCycleBegins) {
    std::set<int> seen;
    for (int i = 0; i < 34; ++i) {
        int id = PickUnusedSound(1, 34);
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 34);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 34u);
    EXPECT_EQ(aUsed[0], 0);

    // The 35th call draws first, finds everything used, clears the flags and
    // returns a fresh draw other than that first one.
    RANDOM_SOURCE copy = RandomSource;
    int firstDraw = copy.Range(1, 34);
    int id = PickUnusedSound(1, 34);
    EXPECT_NE(id, firstDraw);
    // A sum of 1 shows that the old flags went and the new pick was marked.
    EXPECT_EQ(std::accumulate(std::begin(aUsed), std::end(aUsed), 0), 1);
    EXPECT_EQ(aUsed[id], 1);
}

TEST_F(SoundChoiceTest, UsedDrawTakesTheNextFreeSoundAboveItWrappingTo1) {
    RANDOM_SOURCE copy = RandomSource;
    int draw = copy.Range(1, 34);
    // Seed 5000 draws 16366, and 1 + 16366 % 34 is 13. With 13 to 34 and 1 marked, the search
    // wraps past 1 to 2; a draw of 1 or 2 would mark 2 itself.
    ASSERT_GT(draw, 2);
    for (int i = draw; i <= 34; ++i) aUsed[i] = 1;
    aUsed[1] = 1;
    EXPECT_EQ(PickUnusedSound(1, 34), 2);
    EXPECT_EQ(aUsed[2], 1);
}

}  // namespace
