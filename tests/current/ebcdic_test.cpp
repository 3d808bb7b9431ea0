// The EBCDIC tables and the in-place translation of 2.10.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "quorvex.h"

namespace {

// The EBCDIC bytes the upper half of code page 437 maps to.
struct UpperHalf {
    uint8_t cp437, ebcdic;
};
constexpr UpperHalf upper_half[] = {
    {0x81, 0x80}, {0x82, 0x8D}, {0x84, 0xA0}, {0x85, 0x8C}, {0x86, 0x9B}, {0x8E, 0xE0}, {0x8F, 0xDB}, {0x91, 0x9D},
    {0x92, 0xDD}, {0x94, 0x90}, {0x99, 0xD0}, {0x9A, 0xC0}, {0x9C, 0x62}, {0x9F, 0xCC}, {0xAA, 0x5F}, {0xD8, 0x58},
    {0xE1, 0xA1}, {0xE3, 0xEC}, {0xE6, 0xCE}, {0xE8, 0x48}, {0xED, 0xDC}, {0xF1, 0x59}, {0xF8, 0x68}, {0xFE, 0xEE},
};

TEST(EbcdicTables, MappedBytesAreOneToOneAndRoundTrip) {
    std::set<uint8_t> images;
    int mapped = 0;
    for (int a = 0; a < 256; ++a) {
        const uint8_t e = ascii_to_ebcdic_table[a];
        if (e == 0x40 && a != 0x20) continue;
        ++mapped;
        EXPECT_TRUE(images.insert(e).second) << "two bytes map to " << int(e);
        EXPECT_EQ(ebcdic_to_ascii_table[e], a) << "byte " << a;
    }
    EXPECT_EQ(mapped, 114) << "the space and 113 further bytes";
}

TEST(EbcdicTables, PrintableAsciiFollowsCodePage037) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const uint8_t want[] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4,
                            0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9,
                            0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94,
                            0x95, 0x96, 0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
                            0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9};
    for (size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(ascii_to_ebcdic_table[static_cast<uint8_t>(letters[i])], want[i]) << letters[i];
    EXPECT_EQ(ascii_to_ebcdic_table['['], 0x47);
    EXPECT_EQ(ascii_to_ebcdic_table[']'], 0x57);
    EXPECT_EQ(ascii_to_ebcdic_table['|'], 0x4F);
    EXPECT_EQ(ascii_to_ebcdic_table['!'], 0x5A);
    for (uint8_t none : {0x5C, 0x5E, 0x60, 0x7B, 0x7D, 0x7E, 0x7F, 0x00, 0x0D})
        EXPECT_EQ(ascii_to_ebcdic_table[none], 0x40) << int(none);
    EXPECT_EQ(ascii_to_ebcdic_table[0x15], 0x6A) << "the paragraph sign";
}

TEST(EbcdicTables, UpperHalfHasItsTwentyFour) {
    int mapped = 0;
    for (int a = 0x80; a < 256; ++a) mapped += ascii_to_ebcdic_table[a] != 0x40;
    EXPECT_EQ(mapped, 24);
    for (const UpperHalf& u : upper_half) EXPECT_EQ(ascii_to_ebcdic_table[u.cp437], u.ebcdic) << int(u.cp437);
}

// The inverse maps 125 EBCDIC bytes: the images of the 114, then ADh and
// B0h-B9h besides; every other byte comes back as a space.
TEST(EbcdicTables, InverseHasTheElevenAdditions) {
    std::set<int> images;
    for (int a = 0; a < 256; ++a) images.insert(ascii_to_ebcdic_table[a]);
    int mapped = 0;
    for (int e = 0; e < 256; ++e) {
        const uint8_t a = ebcdic_to_ascii_table[e];
        const bool addition = e == 0xAD || (e >= 0xB0 && e <= 0xB9);
        if (images.count(e) != 0 || addition) {
            ++mapped;
        } else {
            EXPECT_EQ(a, 0x20) << "EBCDIC byte " << e << " has no counterpart";
        }
    }
    EXPECT_EQ(mapped, 125);
    EXPECT_EQ(ebcdic_to_ascii_table[0xAD], 0xAE);
    for (int d = 0; d < 10; ++d) EXPECT_EQ(ebcdic_to_ascii_table[0xB0 + d], '0' + d);
    EXPECT_EQ(ebcdic_to_ascii_table[0x40], 0x20);
}

TEST(EbcdicTranslation, InPlaceBothWays) {
    char hallo[] = "Hallo";
    to_ebcdic(hallo, 5);
    EXPECT_EQ(std::string(hallo), "\xC8\x81\x93\x93\x96");
    from_ebcdic(hallo, 5);
    EXPECT_EQ(std::string(hallo), "Hallo");

    char mixed[] = "\x84{";
    to_ebcdic(mixed, 2);
    EXPECT_EQ(std::string(mixed), "\xA0\x40");
    from_ebcdic(mixed, 2);
    EXPECT_EQ(std::string(mixed), "\x84 ") << "{ has no counterpart and comes back as a space";

    char back[] = "\xB5\xAD\xC0";
    from_ebcdic(back, 3);
    EXPECT_EQ(std::string(back), "5\xAE\x9A");
}

TEST(EbcdicTranslation, OnlyTheFirstCountBytes) {
    for (int16_t count : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        char text[] = "abc";
        to_ebcdic(text, count);
        EXPECT_STREQ(text, "abc") << count;
        from_ebcdic(text, count);
        EXPECT_STREQ(text, "abc") << count;
    }
    char text[] = "abc";
    to_ebcdic(text, 2);
    EXPECT_EQ(std::string(text), "\x81\x82" "c");
    from_ebcdic(text, 1);
    EXPECT_EQ(std::string(text), "a\x82" "c");
}

}  // namespace
