// Code page 437 as Unicode: every glyph leads back to its byte, so what the
// terminal shows can be typed or scripted back as the same byte.
#include <gtest/gtest.h>

#include "cp437.h"

TEST(CodePage437, EveryGlyphLeadsBackToItsByte) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(uint8_t(b))), uint8_t(b));
    }
}

TEST(CodePage437, KnownGlyphs) {
    struct Case {
        uint8_t byte;
        char32_t glyph;
    };
    for (Case c : {Case{0x00, U' '}, Case{0x01, U'☺'}, Case{0x0D, U'♪'}, Case{0x7F, U'⌂'},
                   Case{0x84, U'ä'}, Case{0xE1, U'ß'}, Case{0xC9, U'╔'}, Case{0xF9, U'∙'},
                   Case{0xFE, U'■'}}) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << int(c.byte);
    }
    EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
}
