// DOS's text mode in the kit's streams and handles, in the process: CR LF
// read as LF wherever it falls (across the stream's read-ahead too), a CR
// alone kept, 1Ah the end, and what is written; in C++, through the names
// <stdio.h> and <io.h> bind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "headless.h"
#include "pc.h"

#include "io.h"
#include "stdio.h"

namespace fs = std::filesystem;

namespace {

struct TextDrive {
    fs::path root;
    TextDrive() {
        root = fs::path(::testing::TempDir()) / ("quorvex_text_mode_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        PcSettings s;
        s.drives['D'] = DriveSetting{root.string(), false, {}};
        pc_boot_headless(s);
    }
    ~TextDrive() { fs::remove_all(root); }
    void put(const std::string& bytes) const { std::ofstream(root / "T.TXT", std::ios::binary) << bytes; }
    std::string file() const {
        std::ifstream in(root / "T.TXT", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// What a text stream reads of the file, getc by getc.
std::string stream_read(const char* mode) {
    FILE* f = fopen("D:\\T.TXT", mode);
    if (!f) return "(no stream: " + std::string(strerror(errno)) + ")";
    std::string got;
    for (int c; (c = getc(f)) != EOF;) got.push_back(char(c));
    fclose(f);
    return got;
}

// What a text handle reads of the file, `chunk` bytes a read.
std::string handle_read(size_t chunk) {
    const int h = open("D:\\T.TXT", O_RDONLY);
    if (h < 0) return "(no handle)";
    std::string got;
    char buf[64];
    for (ssize_t n; (n = read(h, buf, chunk)) > 0;) got.append(buf, size_t(n));
    close(h);
    return got;
}

struct ReadCase {
    std::string disk;  // the file's bytes
    std::string text;  // what text mode reads
};

TEST(TextMode, ReadsCrLfAsLfAndStopsAt1Ah) {
    const std::string long_line(4095, 'a');  // the CR LF straddles the 4096-byte read-ahead
    const ReadCase cases[] = {
        {"one\r\ntwo\r\n", "one\ntwo\n"},
        {"lone\rcr\r\n", "lone\rcr\n"},
        {"ends in cr\r", "ends in cr\r"},
        {"\r\n\r\n\r\n", "\n\n\n"},
        {"unix\nlines\n", "unix\nlines\n"},
        {"data\r\n\x1a" "after the end", "data\n"},
        {"\x1a", ""},
        {long_line + "\r\nb\r\n", long_line + "\nb\n"},
    };
    TextDrive drive;
    for (const ReadCase& c : cases) {
        drive.put(c.disk);
        EXPECT_EQ(stream_read("r"), c.text) << c.disk.substr(0, 20);
        EXPECT_EQ(stream_read("rb"), c.disk) << "binary: as it is";
        for (size_t chunk : {size_t(1), size_t(2), size_t(7), size_t(64)})
            EXPECT_EQ(handle_read(chunk), c.text) << c.disk.substr(0, 20) << " chunk " << chunk;
    }
}

TEST(TextMode, WritesLfAsCrLfAndKeepsTheFilePosition) {
    TextDrive drive;
    FILE* f = fopen("D:\\T.TXT", "w+");
    ASSERT_NE(f, nullptr);
    fputs("ab\ncd\n", f);
    EXPECT_EQ(ftell(f), 8L) << "the place in the file, CRs counted";
    rewind(f);
    char line[16];
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(ftell(f), 4L);
    // A write after a read goes where the reading stopped, not where the
    // stream had read ahead to.
    fseek(f, 0L, SEEK_CUR);
    fputs("XY\n", f);
    fclose(f);
    EXPECT_EQ(drive.file(), "ab\r\nXY\r\n");
    // ungetc and fileno on a text stream.
    f = fopen("D:\\T.TXT", "r");
    ASSERT_NE(f, nullptr);
    const int c = getc(f);
    ungetc(c, f);
    EXPECT_EQ(getc(f), 'a');
    EXPECT_EQ(filelength(fileno(f)), 8L);
    fclose(f);
    EXPECT_EQ(fileno(stdout), 1) << "the C library's own streams keep their descriptors";
}

TEST(TextMode, SetmodeOnAStreamsHandleSwitchesTheStream) {
    TextDrive drive;
    drive.put("a\r\nb\r\n");
    FILE* f = fopen("D:\\T.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(getc(f), 'a');
    EXPECT_EQ(setmode(fileno(f), O_BINARY), O_TEXT);
    EXPECT_EQ(getc(f), '\r') << "binary from where the program had read to";
    EXPECT_EQ(setmode(fileno(f), O_TEXT), O_BINARY);
    EXPECT_EQ(getc(f), '\n');
    fclose(f);
}

TEST(TextMode, ABufferAskedForKeepsTellThePlaceInTheFile) {
    TextDrive drive;
    drive.put("one\r\ntwo\r\nthree\r\n");
    static char buffer[BUFSIZ];  // setbuf takes one of BUFSIZ bytes
    FILE* f = fopen("D:\\T.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(setvbuf(f, buffer, _IOFBF, sizeof buffer), 0);
    char line[16];
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_EQ(ftell(f), 5L);
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_EQ(ftell(f), 10L);
    fclose(f);
    // A binary stream gets the buffer (and its position is right with it).
    f = fopen("D:\\T.TXT", "rb");
    ASSERT_NE(f, nullptr);
    setbuf(f, buffer);
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_EQ(ftell(f), 5L);
    fclose(f);
}

}  // namespace
