// Printer BIOS interrupt 17h: ports that are not attached, a file, a
// command, writes that fail, and statuses a test scripts byte by byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "headless.h"
#include "pc.h"
#include "printer_bios.h"

namespace {

std::string temp_path(const char* name) {
    return (::testing::TempDir() + "quorvex_" + std::to_string(getpid()) + "_") + name;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PrinterBios, PortsThatAreNotAttachedTimeOut) {
    HeadlessHost& host = pc_boot_headless();
    for (uint16_t port : {0, 1, 2, 3, 0xFFFF}) {
        EXPECT_EQ(printer(0x00, port, 'A'), 0x01) << port;
        EXPECT_EQ(printer(0x01, port), 0x01) << port;
        EXPECT_EQ(printer(0x02, port), 0x01) << port;
    }
    EXPECT_EQ(host.printer_bytes(0), std::vector<uint8_t>{'A'}) << "recorded all the same";
}

// The headless host's record of printed bytes is bounded: after 5 MiB (to
// a port with nothing attached, which is recorded all the same) it holds
// the latest bytes, at least 1 MiB and at most 2 MiB of them.
TEST(PrinterBios, HeadlessRecordKeepsTheLatestBytesOnly) {
    HeadlessHost& host = pc_boot_headless();
    const size_t total = 5u << 20;
    for (size_t i = 0; i < total; ++i) printer(0x00, 0, uint8_t(i * 7 / 4096));
    const std::vector<uint8_t>& record = host.printer_bytes(0);
    EXPECT_GE(record.size(), size_t(1) << 20);
    EXPECT_LE(record.size(), size_t(2) << 20);
    for (size_t k = 1; k <= 3 && k <= record.size(); ++k)
        EXPECT_EQ(record[record.size() - k], uint8_t((total - k) * 7 / 4096)) << "the latest bytes, in order";
}

TEST(PrinterBios, FileGetsEveryByteAppended) {
    std::string path = temp_path("lpt.txt");
    { std::ofstream(path) << "old:"; }
    PcSettings s;
    s.printers[1] = PrinterSetting{PrinterSetting::Kind::file, path};
    HeadlessHost& host = pc_boot_headless(s);
    EXPECT_EQ(printer(0x01, 1), 0x90);
    for (uint8_t b : {uint8_t('\r'), uint8_t('\n'), uint8_t('x'), uint8_t(0), uint8_t(0x84)})
        EXPECT_EQ(printer(0x00, 1, b), 0x90);
    EXPECT_EQ(contents(path), std::string("old:\r\nx\0\x84", 9));
    EXPECT_EQ(host.printer_bytes(1).size(), 5u);
    EXPECT_EQ(printer(0x00, 0, 'y'), 0x01) << "LPT1 is still not attached";
    std::remove(path.c_str());
}

TEST(PrinterBios, FailingWriteReportsAnIoError) {
    PcSettings s;
    s.printers[0] = PrinterSetting{PrinterSetting::Kind::file, "/dev/full"};
    s.printers[2] = PrinterSetting{PrinterSetting::Kind::file, "/nonexistent-folder/lpt3"};
    pc_boot_headless(s);
    uint8_t full = printer(0x00, 0, 'A');
    EXPECT_TRUE(full & 0x08) << "I/O error bit";
    EXPECT_TRUE(full & 0x40) << "with acknowledge, so the library's dialogs report it";
    EXPECT_FALSE(full & 0x80);
    EXPECT_EQ(printer(0x00, 2, 'A'), full) << "a file that cannot be opened";
    EXPECT_EQ(printer(0x02, 2), full);
}

TEST(PrinterBios, CommandReadsTheBytes) {
    std::string out = temp_path("cmd.txt");
    PcSettings s;
    s.printers[0] = PrinterSetting{PrinterSetting::Kind::command, "cat > '" + out + "'"};
    pc_boot_headless(s);
    for (char c : std::string("Hallo\r"))
        EXPECT_EQ(printer(0x00, 0, uint8_t(c)), 0x90);
    pc_boot_headless();  // the reboot ends the command's input and waits for it
    EXPECT_EQ(contents(out), "Hallo\r");
    std::remove(out.c_str());
}

TEST(PrinterBios, CommandThatEndsMakesWritesFailWithoutKillingTheProgram) {
    PcSettings s;
    s.printers[0] = PrinterSetting{PrinterSetting::Kind::command, "exit 0"};
    pc_boot_headless(s);
    uint8_t status = 0x90;
    for (int i = 0; i < 200 && status == 0x90; ++i) {
        status = printer(0x00, 0, 'z');
        if (status == 0x90) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(status & 0x08) << "the write into the closed pipe failed";
}

TEST(PrinterBios, ScriptedStatusesAnswerByteByByte) {
    std::string path = temp_path("scripted.txt");
    PcSettings s;
    s.printers[0] = PrinterSetting{PrinterSetting::Kind::file, path};
    HeadlessHost& host = pc_boot_headless(s);
    host.printer_statuses(0, {0x41, 0x48, 0x10}, 0x90);
    host.printer_statuses(2, {}, 0x30);
    EXPECT_EQ(printer(0x02, 0), 0x41) << "the status call looks at the next answer";
    EXPECT_EQ(printer(0x00, 0, 'a'), 0x41);
    EXPECT_EQ(printer(0x00, 0, 'b'), 0x48);
    EXPECT_EQ(printer(0x00, 0, 'c'), 0x10);
    EXPECT_EQ(printer(0x00, 0, 'd'), 0x90);
    EXPECT_EQ(printer(0x00, 2, 'e'), 0x30) << "a port that is not attached answers as scripted";
    EXPECT_EQ(host.printer_bytes(0), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(host.printer_bytes(2), std::vector<uint8_t>{'e'});
    std::remove(path.c_str());
}

}  // namespace
