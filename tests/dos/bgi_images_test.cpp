// BGI images: the block's size and header, the copy back, and every
// putimage operation on a pixel of known colour.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bgi_picture.h"

namespace {

using BgiImages = BgiScreen;

TEST_F(BgiImages, SizeAndHeaderAsBorlandLaidThemOut) {
    // Four planes of ceil(width / 8) bytes a row, after two 16-bit words.
    EXPECT_EQ(imagesize(0, 0, 9, 4), 4u + 4u * 2u * 5u);
    EXPECT_EQ(imagesize(9, 4, 0, 0), 4u + 4u * 2u * 5u);
    EXPECT_EQ(imagesize(0, 0, 639, 479), 0xFFFFu);  // 64 KiB or more
    std::vector<uint8_t> img(imagesize(0, 0, 9, 4));
    getimage(0, 0, 9, 4, img.data());
    uint16_t header[2];
    std::memcpy(header, img.data(), 4);
    EXPECT_EQ(header[0], 9);
    EXPECT_EQ(header[1], 4);
    open(CGA, CGAC1);
    EXPECT_EQ(imagesize(0, 0, 9, 4), 4u + 3u * 5u);  // 2 bits a pixel
    open(CGA, CGAHI);
    EXPECT_EQ(imagesize(0, 0, 9, 4), 4u + 2u * 5u);  // 1 bit a pixel
}

TEST_F(BgiImages, CopiedBlockDrawsTheSamePicture) {
    for (int mode : {int(VGAHI), -1}) {
        if (mode < 0) open(CGA, CGAC0);
        cleardevice();
        setcolor(getmaxcolor());
        circle(20, 20, 10);
        setfillstyle(XHATCH_FILL, 2);
        bar(5, 30, 30, 38);
        putpixel(0, 0, 1);
        std::vector<uint8_t> img(imagesize(0, 0, 33, 40));
        getimage(0, 0, 33, 40, img.data());
        putimage(100, 50, img.data(), COPY_PUT);
        EXPECT_EQ(picture(100, 50, 133, 90), picture(0, 0, 33, 40)) << mode;
    }
}

TEST_F(BgiImages, XorPutTwiceRestoresTheScreen) {
    setfillstyle(WIDE_DOT_FILL, LIGHTRED);
    bar(0, 0, 200, 100);
    setcolor(LIGHTGREEN);
    circle(10, 10, 8);
    std::vector<uint8_t> sprite(imagesize(0, 0, 20, 20));
    getimage(0, 0, 20, 20, sprite.data());
    const std::string before = picture(40, 30, 80, 70);
    putimage(50, 40, sprite.data(), XOR_PUT);
    EXPECT_NE(picture(40, 30, 80, 70), before);
    putimage(50, 40, sprite.data(), XOR_PUT);
    EXPECT_EQ(picture(40, 30, 80, 70), before);
}

struct OpCase {
    int op;
    int result;  // image colour 6 over screen colour 10
};

const OpCase op_cases[] = {
    {COPY_PUT, 6}, {XOR_PUT, 6 ^ 10}, {OR_PUT, 6 | 10}, {AND_PUT, 6 & 10}, {NOT_PUT, ~6 & 15},
};

TEST_F(BgiImages, EveryOperationCombinesAsDocumented) {
    putpixel(0, 0, 6);
    std::vector<uint8_t> img(imagesize(0, 0, 0, 0));
    getimage(0, 0, 0, 0, img.data());
    for (const OpCase& c : op_cases) {
        SCOPED_TRACE(c.op);
        putpixel(10, 10, 10);
        putimage(10, 10, img.data(), c.op);
        EXPECT_EQ(getpixel(10, 10), unsigned(c.result));
    }
}

TEST_F(BgiImages, PutimageClipsToTheViewport) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 9, 9);
    std::vector<uint8_t> img(imagesize(0, 0, 9, 9));
    getimage(0, 0, 9, 9, img.data());
    cleardevice();
    setviewport(100, 100, 104, 104, 1);
    putimage(0, 0, img.data(), COPY_PUT);
    EXPECT_EQ(count_colour(WHITE), 25);
}

}  // namespace
