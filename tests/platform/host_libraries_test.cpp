// A program pays only for the host it uses: a headless run maps no SDL2 (nor
// the display and sound libraries behind it), and the window or the sound
// card without SDL2 is one line that names the package to install.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "headless.h"
#include "pc.h"
#include "settings.h"
#include "speaker_sound.h"
#include "window_host.h"

namespace {

// The shared libraries mapped into this process whose file name holds `part`.
std::string mapped_library(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos) return line;
    return "";
}

TEST(HostLibraries, HeadlessRunMapsNoDisplayOrSoundLibrary) {
    pc_boot_headless();
    Regs r{};
    r.h.ah = 0x0F;  // the video mode: the PC answers
    pc_int86(0x10, &r, &r);
    EXPECT_EQ(r.h.al, 3);
    for (const char* lib : {"libSDL2", "libX11", "libwayland", "libpulse", "libasound", "libdbus"})
        EXPECT_EQ(mapped_library(lib), "") << lib << " is mapped";
}

// Where SDL2 cannot be loaded (QUORVEX_SDL_LIBRARY names a file that is not there).
class WithoutSdl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_host_supported()) GTEST_SKIP() << "this build has no window host";
        setenv("QUORVEX_SDL_LIBRARY", "/nonexistent/libSDL2-2.0.so.0", 1);
    }
    void TearDown() override { unsetenv("QUORVEX_SDL_LIBRARY"); }
};

TEST_F(WithoutSdl, WindowHostStopsWithOneLineNamingThePackage) {
    PcSettings settings;
    settings.host = HostKind::window;
    std::string message;
    try {
        make_window_host(settings);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("QUORVEX_HOST=window"), std::string::npos) << message;
    EXPECT_NE(message.find("libsdl2-2.0-0"), std::string::npos) << message;
    EXPECT_NE(message.find("/nonexistent/libSDL2-2.0.so.0"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(mapped_library("libSDL2"), "");
}

TEST_F(WithoutSdl, SoundCardIsNotOpenedAndSaysWhy) {
    std::string problem;
    EXPECT_EQ(SpeakerSound::open(&problem), nullptr);
    EXPECT_NE(problem.find("libsdl2-2.0-0"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
}

}  // namespace
