// Bulk access to the PC's memory through memory_access.h: runs of any
// alignment and length wrap at 1 MiB and leave the ROM alone exactly as the
// same bytes moved one at a time through pc_peekb/pc_pokeb would, and a
// host thread can copy memory while the program writes it. (Single bytes
// and words are covered through the public calls in memory_test.cpp.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "headless.h"
#include "memory_access.h"
#include "pc.h"

namespace {

uint8_t peek_linear(uint32_t linear) {
    linear &= 0xFFFFF;
    return pc_peekb(uint16_t(linear >> 4), uint16_t(linear & 0xF));
}

void poke_linear(uint32_t linear, uint8_t value) {
    linear &= 0xFFFFF;
    pc_pokeb(uint16_t(linear >> 4), uint16_t(linear & 0xF), value);
}

uint8_t pattern(uint32_t i) { return uint8_t(i * 37 + 11); }

// Runs that start and end at every alignment, cross the end of the 1 MiB,
// the start of the ROM, or both.
struct MemoryRun {
    uint32_t linear;
    size_t n;
};

const MemoryRun runs[] = {
    {0x20000, 1},         {0x20001, 7},        {0x20003, 64},       {0x20008, 33},
    {0xFFFF0, 0x10},      {0xFFFF3, 0x25},     {0xFFFFF, 2},        {0xEFFF5, 0x20},
    {0xEFFFF, 1},         {0xEFFFF, 2},        {0xE0000, 0x30000},  {0x1FFFFF, 3},
};

class BulkAccess : public ::testing::TestWithParam<MemoryRun> {
protected:
    void SetUp() override {
        pc_boot_headless();
        // Something other than zero in every byte the runs can reach below the ROM.
        for (uint32_t a = 0xDFF00; a < 0xF0000; ++a) poke_linear(a, pattern(a));
        for (uint32_t a = 0; a < 0x40100; ++a) poke_linear(a, pattern(a));
    }
};

TEST_P(BulkAccess, CopyOutReadsWhatPeeksRead) {
    const MemoryRun r = GetParam();
    std::vector<uint8_t> got(r.n, 0xEE);
    pcmem::copy_out(r.linear, got.data(), r.n);
    for (size_t i = 0; i < r.n; ++i)
        ASSERT_EQ(got[i], peek_linear(r.linear + uint32_t(i))) << "byte " << i;
}

TEST_P(BulkAccess, CopyInWritesWhatPokesWrite) {
    const MemoryRun r = GetParam();
    // The memory as byte-by-byte pokes leave it, for every byte the run reaches.
    std::vector<uint8_t> expected(r.n);
    std::vector<uint8_t> src(r.n);
    for (size_t i = 0; i < r.n; ++i) src[i] = uint8_t(~pattern(uint32_t(i)));
    for (size_t i = 0; i < r.n; ++i) {
        const uint32_t a = (r.linear + uint32_t(i)) & 0xFFFFF;
        expected[i] = a >= 0xF0000 ? peek_linear(a) : src[i];
    }
    const uint8_t before = peek_linear(r.linear - 1);
    const uint8_t after = peek_linear(r.linear + uint32_t(r.n));
    pcmem::copy_in(r.linear, src.data(), r.n);
    for (size_t i = 0; i < r.n; ++i)
        ASSERT_EQ(peek_linear(r.linear + uint32_t(i)), expected[i]) << "byte " << i;
    if (r.n < 0x100000) {
        EXPECT_EQ(peek_linear(r.linear - 1), before) << "the byte before the run";
        EXPECT_EQ(peek_linear(r.linear + uint32_t(r.n)), after) << "the byte after the run";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, BulkAccess, ::testing::ValuesIn(runs));

TEST(BulkAccessInside, CopyMovesOverlappingRunsAsMemmove) {
    pc_boot_headless();
    for (uint32_t a = 0x30000; a < 0x30400; ++a) poke_linear(a, pattern(a));
    // Up by 3 and down by 5, across more than one internal chunk.
    pcmem::copy(0x30003, 0x30000, 0x300);
    for (uint32_t i = 0; i < 0x300; ++i) ASSERT_EQ(peek_linear(0x30003 + i), pattern(0x30000 + i)) << i;
    for (uint32_t a = 0x30000; a < 0x30400; ++a) poke_linear(a, pattern(a));
    pcmem::copy(0x30000, 0x30005, 0x300);
    for (uint32_t i = 0; i < 0x300; ++i) ASSERT_EQ(peek_linear(0x30000 + i), pattern(0x30005 + i)) << i;
}

TEST(BulkAccessInside, CopyBetweenRunsOfEveryAlignment) {
    pc_boot_headless();
    for (uint32_t a = 0x50000; a < 0x50200; ++a) poke_linear(a, pattern(a));
    for (uint32_t from_misalign = 0; from_misalign < 8; ++from_misalign) {
        for (uint32_t to_misalign = 0; to_misalign < 8; ++to_misalign) {
            for (size_t n : {size_t(3), size_t(15), size_t(16), size_t(42), size_t(161)}) {
                const uint32_t from = 0x50000 + from_misalign;
                const uint32_t to = 0x60000 + to_misalign;
                for (uint32_t a = to - 1; a < to + n + 1; ++a) poke_linear(a, 0xEE);
                pcmem::copy(to, from, n);
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(peek_linear(to + uint32_t(i)), pattern(from + uint32_t(i)))
                        << "from +" << from_misalign << " to +" << to_misalign << " n " << n << " byte " << i;
                EXPECT_EQ(peek_linear(to - 1), 0xEE) << "before the run";
                EXPECT_EQ(peek_linear(to + uint32_t(n)), 0xEE) << "after the run";
            }
        }
    }
}

TEST(BulkAccessInside, CopyAndFillLeaveTheRomAlone) {
    pc_boot_headless();
    const uint8_t model = peek_linear(0xFFFFE);
    const uint8_t rom_first = peek_linear(0xF0000);
    pcmem::fill(0xEFFFE, 0xAB, 4);
    EXPECT_EQ(peek_linear(0xEFFFE), 0xAB);
    EXPECT_EQ(peek_linear(0xEFFFF), 0xAB);
    EXPECT_EQ(peek_linear(0xF0000), rom_first);
    // A copy into the top of the ROM that runs on into the bottom of memory.
    for (uint32_t a = 0x40000; a < 0x40010; ++a) poke_linear(a, pattern(a));
    pcmem::copy(0xFFFF8, 0x40000, 0x10);
    EXPECT_EQ(peek_linear(0xFFFFE), model);
    for (uint32_t i = 8; i < 0x10; ++i) EXPECT_EQ(peek_linear(i - 8), pattern(0x40000 + i)) << i;
}

TEST(Snapshot, AnotherThreadCopiesWhileTheProgramWrites) {
    pc_boot_headless();
    constexpr uint32_t video = 0xB8000;
    constexpr size_t bytes = 80 * 25 * 2;
    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::thread reader([&] {
        std::vector<uint8_t> frame(bytes);
        while (!stop.load()) {
            if (pcmem::snapshot(video, frame.data(), bytes)) copies.fetch_add(1);
        }
    });
    // Pokes, and the video BIOS's own writers: scrolling, teletype, repeated characters.
    for (int round = 0; round < 200 || copies.load() == 0; ++round) {
        for (uint32_t i = 0; i < bytes; ++i) pc_pokeb(0xB800, uint16_t(i), uint8_t(round + i));
        Regs r{};
        r.h.ah = 0x06;  // scroll the whole screen up one line
        r.h.al = 1;
        r.h.bh = 0x1E;
        r.h.dh = 24;
        r.h.dl = 79;
        pc_int86(0x10, &r, &r);
        r.h.ah = 0x0E;
        r.h.al = 'x';
        pc_int86(0x10, &r, &r);
        r.h.ah = 0x09;
        r.h.bl = 0x4F;
        r.x.cx = 100;
        pc_int86(0x10, &r, &r);
    }
    stop.store(true);
    reader.join();
    EXPECT_GT(copies.load(), 0);
    // Once the writes are over, a snapshot sees them all.
    std::vector<uint8_t> frame(bytes);
    ASSERT_TRUE(pcmem::snapshot(video, frame.data(), bytes));
    for (uint32_t i = 0; i < bytes; ++i) ASSERT_EQ(frame[i], peek_linear(video + i)) << i;
    // And it wraps at 1 MiB like every other access.
    uint8_t ends[2];
    ASSERT_TRUE(pcmem::snapshot(0xFFFFF, ends, 2));
    EXPECT_EQ(ends[0], peek_linear(0xFFFFF));
    EXPECT_EQ(ends[1], peek_linear(0));
}

}  // namespace
