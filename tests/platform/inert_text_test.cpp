// Inert text: what a terminal would take for a command shows as text, and
// nothing of the text is lost.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "inert_text.h"

namespace {

TEST(InertText, ControlsShowAsTextAndTextStays) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text\n\ttab\r\n", "plain text\n\ttab\r\n"},
        {"\x1b]0;title\x07", "^[]0;title^G"},                  // OSC: the window title
        {"\x1b]52;c;cHduZWQ=\x07", "^[]52;c;cHduZWQ=^G"},      // OSC 52: the clipboard
        {"\x1b[2J\x1b[6n", "^[[2J^[[6n"},                      // wipe, cursor report
        {"\x9b" "6n", "\\x9b6n"},                              // an eight-bit CSI
        {"\xc2\x9b" "6n", "\\xc2\\x9b6n"},                     // the same as UTF-8 (a C1 control)
        {"\x7f\x08", "^?^H"},
        {"gr\xc3\xbc\xc3\x9f \xe2\x94\x80", "gr\xc3\xbc\xc3\x9f \xe2\x94\x80"},  // UTF-8 text stays
        {"\xc3", "\\xc3"},                                     // cut short at the end
        {"\xc3x", "\\xc3x"},                                   // broken off
        {"\xc0\xaf", "\\xc0\\xaf"},                            // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                   // a surrogate
        {"\xdb\xc4", "\\xdb\\xc4"},                            // code page 437 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(inert_text(c.in), c.out) << c.in;
}

// Through a descriptor: inert on request, raw otherwise; a sequence split
// between two puts is still one character.
TEST(InertText, WriterToADescriptor) {
    for (bool inert : {true, false}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        {
            InertWriter w(fds[1], inert);
            w.put("\x1b[2J \xc3", 6);
            w.put("\xbc\n", 2);
        }
        close(fds[1]);
        char buf[64];
        ssize_t n = read(fds[0], buf, sizeof buf);
        close(fds[0]);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(buf, size_t(n)), inert ? "^[[2J \xc3\xbc\n" : "\x1b[2J \xc3\xbc\n");
    }
}

}  // namespace
