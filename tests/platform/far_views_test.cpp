// Far constants (segment << 16 + offset) cost nothing until the program
// touches them: after the boot no segment view is mapped and the BIOS data
// area has no copy to keep in step; the first touch, from any thread, makes
// the one it lies in, and from then on it reads and writes the PC's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bios_data_area.h"
#include "far_views.h"
#include "headless.h"
#include "pc.h"

namespace {

volatile uint8_t* far_constant(uint16_t seg, uint16_t off) {
    return reinterpret_cast<volatile uint8_t*>((uintptr_t(seg) << 16) + off);
}

// Whether some mapping of this process starts at host address `at`.
bool mapping_starts_at(uintptr_t at) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (std::stoull(line.substr(0, line.find('-')), nullptr, 16) == at) return true;
    return false;
}

// A 32-bit host maps the video memory's views at the boot (its address
// space could fill up before the first touch); it has no others.
constexpr bool video_views_at_boot = sizeof(void*) < 8;

// Two views of the same bytes: hi:0012 is lo:8012. Under AddressSanitizer
// the views from segment 8000h up lie in its shadow and are left out, so
// the tests use two below it there.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint16_t view_hi = 0x5800, view_lo = 0x5000;
constexpr bool views_at_boot = false;
#else
constexpr uint16_t view_hi = 0xB800, view_lo = 0xB000;
constexpr bool views_at_boot = video_views_at_boot;
#endif

TEST(FarViews, NoneIsMappedBeforeTheProgramTouchesIt) {
    pc_boot_headless();
    for (uint16_t seg : {0x0040, 0xA000, 0xB000, 0xB800, 0x1000}) {
        const bool at_boot = video_views_at_boot && seg >= 0xA000;
        EXPECT_EQ(far_view_mapped(seg), at_boot) << std::hex << seg;
        EXPECT_EQ(mapping_starts_at(uintptr_t(seg) << 16), at_boot) << std::hex << seg;
    }
}

TEST(FarViews, FirstTouchMapsOnlyItsOwnView) {
    pc_boot_headless();
    pc_pokeb(view_hi, 0x0010, 'Q');
    EXPECT_EQ(*far_constant(view_hi, 0x0010), 'Q');  // a load first
    *far_constant(view_hi, 0x0012) = 'R';
    EXPECT_EQ(pc_peekb(view_hi, 0x0012), 'R');
    EXPECT_TRUE(far_view_mapped(view_hi));
    EXPECT_EQ(far_view_mapped(view_lo), views_at_boot);
    EXPECT_FALSE(far_view_mapped(0x0040));
    // The other view, made now, shows the same bytes at lo:8012.
    EXPECT_EQ(*far_constant(view_lo, 0x8012), 'R');
    EXPECT_TRUE(far_view_mapped(view_lo));
}

TEST(FarViews, ThreadsTouchingOneViewAtOnceAllReachThePc) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer takes the mapping of the view for a write, which the
    // threads that find it made (without a fault, so without waiting on the
    // one that made it) race in its eyes.
    GTEST_SKIP() << "not under ThreadSanitizer";
#endif
    pc_boot_headless();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] { *far_constant(view_lo, uint16_t(t)) = uint8_t(0x40 + t); });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(pc_peekb(view_lo, uint16_t(t)), 0x40 + t) << t;
}

TEST(FarViews, BiosDataAreaCopyIsMadeAtFirstTouchAndKeptInStep) {
    pc_boot_headless();
    EXPECT_FALSE(far_view_mapped(bda::segment));
    EXPECT_EQ(*far_constant(bda::segment, bda::video_mode), 3);  // made now, with the PC's bytes
    EXPECT_TRUE(far_view_mapped(bda::segment));
    EXPECT_EQ(*far_constant(bda::segment, bda::memory_kb), 640 & 0xFF);
    // The program's store reaches the BIOS at its next call: Caps Lock on.
    volatile uint8_t* shift = far_constant(bda::segment, bda::shift_state);
    *shift = uint8_t(*shift | 0x40);
    Regs r{};
    r.h.ah = 0x02;  // the shift flags
    pc_int86(0x16, &r, &r);
    EXPECT_EQ(r.h.al & 0x40, 0x40);
    // And what the BIOS writes shows in the copy once the call is back.
    r.h.ah = 0x02;
    r.h.dh = 5;
    r.h.dl = 7;
    r.h.bh = 0;
    pc_int86(0x10, &r, &r);  // the cursor to row 5, column 7
    EXPECT_EQ(*far_constant(bda::segment, bda::cursor_pos), 7);
    EXPECT_EQ(*far_constant(bda::segment, bda::cursor_pos + 1), 5);
}

TEST(FarViews, RebootStartsWithNothingMappedAgain) {
    pc_boot_headless();
    *far_constant(view_hi, 0) = 'x';
    (void)*far_constant(bda::segment, 0);
    pc_boot_headless();
    EXPECT_EQ(far_view_mapped(view_hi), views_at_boot);
    EXPECT_FALSE(far_view_mapped(bda::segment));
    EXPECT_EQ(*far_constant(view_hi, 0), pc_peekb(view_hi, 0));
}

}  // namespace
