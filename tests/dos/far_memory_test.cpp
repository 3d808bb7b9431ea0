// Far pointers made by MK_FP read and write the PC's memory, and the heap
// and copy routines work on it.
#include <gtest/gtest.h>

#include "headless.h"
#include "pc.h"

#include "alloc.h"
#include "dos.h"
#include "mem.h"

namespace {

TEST(FarMemory, VideoMemoryThroughMkFp) {
    HeadlessHost& host = pc_boot_headless();
    char far* v = static_cast<char*>(MK_FP(0xB800, 0));
    v[0] = 'A';
    v[1] = 0x1E;
    EXPECT_EQ(host.char_at(1, 1), 'A');
    EXPECT_EQ(host.attr_at(1, 1), 0x1E);
    // Arithmetic within the segment: row 2, column 3.
    char far* p = v + (80 + 2) * 2;
    *p++ = 'z';
    *p = 0x4F;
    EXPECT_EQ(pc_peekb(0xB800, 164), 'z');
    EXPECT_EQ(pc_peekb(0xB800, 165), 0x4F);
    EXPECT_EQ(host.attr_at(3, 2), 0x4F);
    // And the other way: what the PC wrote, read through the pointer.
    pc_pokeb(0xB800, 4, 'Q');
    EXPECT_EQ(v[4], 'Q');
}

TEST(FarMemory, AddressesWrapAtOneMebibyte) {
    pc_boot_headless();
    // FFFF:0010 is linear 100000h, which an 8086 reads as 00000h.
    EXPECT_EQ(MK_FP(0xFFFF, 0x0010), MK_FP(0x0000, 0x0000));
    unsigned char far* top = static_cast<unsigned char*>(MK_FP(0xFFFF, 0x000F));
    pc_pokeb(0x0000, 0x0005, 0x5A);
    EXPECT_EQ(top[6], 0x5A);  // a pointer run on past the end reaches the start
    top[7] = 0xA5;
    EXPECT_EQ(pc_peekb(0, 6), 0xA5);
}

TEST(FarMemory, SegmentAndOffsetAreNormalised) {
    pc_boot_headless();
    void far* p = MK_FP(0xB800, 0x0123);
    EXPECT_EQ(FP_SEG(p), 0xB812);
    EXPECT_EQ(FP_OFF(p), 0x3);
    EXPECT_EQ(MK_FP(FP_SEG(p), FP_OFF(p)), p);
}

TEST(FarMemory, PeekAndPoke) {
    pc_boot_headless();
    poke(0x2000, 0x10, 0xB800);
    EXPECT_EQ(peek(0x2000, 0x10), 0xB800);  // 0..65535, not negative
    EXPECT_EQ(pc_peekw(0x2000, 0x10), 0xB800);
    pokeb(0x2000, 0x12, char(0x80));
    EXPECT_EQ(peekb(0x2000, 0x12), char(0x80));
    EXPECT_EQ(peek(0x40, 0x13), 640);  // memory size in KiB from the BIOS data area
    pokeb(0xF000, 0, 1);               // ROM
    EXPECT_EQ(pc_peekb(0xF000, 0), 0);
}

TEST(FarMemory, HeapBlocksLieInThePcsMemory) {
    pc_boot_headless();
    unsigned long before = farcoreleft();
    EXPECT_GT(before, 100000ul);
    unsigned char far* a = static_cast<unsigned char*>(farmalloc(1000));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FP_OFF(a), 0);
    a[999] = 0x77;
    EXPECT_EQ(pc_peekb(FP_SEG(a), 999), 0x77);
    EXPECT_LT(farcoreleft(), before);
    EXPECT_EQ(farmalloc(0x100000), nullptr);
    unsigned char far* z = static_cast<unsigned char*>(farcalloc(10, 10));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z[99], 0);
    farfree(z);
    farfree(a);
    EXPECT_EQ(farcoreleft(), before);
    farfree(nullptr);
}

TEST(FarMemory, MovedataCopiesBetweenFarAddresses) {
    pc_boot_headless();
    for (int i = 0; i < 4; ++i) pc_pokeb(0x3000, uint16_t(0xFFFE + i), uint8_t('a' + i));
    movedata(0x3000, 0xFFFE, 0xB800, 0, 4);  // the source offset wraps within its segment
    EXPECT_EQ(pc_peekb(0xB800, 0), 'a');
    EXPECT_EQ(pc_peekb(0xB800, 1), 'b');
    EXPECT_EQ(pc_peekb(0xB800, 2), pc_peekb(0x3000, 0));
}

}  // namespace
