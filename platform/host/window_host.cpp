// The window host: the PC's screen in a window of its own, drawn pixel for
// pixel as a VGA shows text mode (vga_text_renderer), scaled by whole
// factors; the keyboard by key position with every code the PC's BIOS
// stores (window_keys); the mouse in cells; the speaker through the sound
// card (speaker_output).
//
// One thread of the host's own owns the window, as SDL asks: it takes the
// window's events (keys, mouse, closing) and queues them for the PC, and it
// looks at video memory on its own clock, as a display adapter does, so
// what a program writes shows while it computes. The program's presents
// only wake it; before the program blocks they wait until the frame is on
// the window. Input still reaches the PC only at interrupt points.
#include "window_host.h"

#if QUORVEX_HAVE_SDL

#include <SDL.h>
#include "sdl_library.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "pc.h"
#include "screen_snapshot.h"
#include "speaker_output.h"
#include "vga_text_renderer.h"
#include "window_keys.h"

extern char* program_invocation_short_name;

namespace {

// The window's thread looks at video memory this often.
constexpr int look_interval_ms = 16;
// A present before the program blocks waits at most this long for its frame.
constexpr auto flush_wait = std::chrono::milliseconds(200);
// An idle poll rests this long when nothing waits.
constexpr auto idle_rest = std::chrono::milliseconds(1);
// Keys waiting for the program beyond this many are dropped, as a full BIOS
// buffer drops them.
constexpr size_t queue_max = 65536;

int64_t real_time_ms() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t monotonic_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The modifier and lock keys as the BIOS data area holds them.
struct ShiftKeys {
    bool lshift = false, rshift = false, lctrl = false, rctrl = false, lalt = false, ralt = false;
    bool scroll = false, num = false, caps = false, insert = false;              // lock states
    bool scroll_held = false, num_held = false, caps_held = false, insert_held = false;

    uint8_t byte17() const {
        return uint8_t(rshift | lshift << 1 | (lctrl || rctrl) << 2 | (lalt || ralt) << 3 | scroll << 4 |
                       num << 5 | caps << 6 | insert << 7);
    }
    uint8_t byte18() const {
        return uint8_t(lctrl | lalt << 1 | scroll_held << 4 | num_held << 5 | caps_held << 6 |
                       insert_held << 7);
    }
    uint8_t byte96() const { return uint8_t(rctrl << 2 | ralt << 3 | 0x10); }
    KeyShifts shifts() const {
        KeyShifts s;
        s.shift = lshift || rshift;
        s.ctrl = lctrl || rctrl;
        s.alt = lalt || ralt;
        s.caps = caps;
        s.num = num;
        return s;
    }
};

class WindowHost final : public Host {
public:
    explicit WindowHost(const PcSettings& settings);
    ~WindowHost() override;

    int boot_cols() override { return 80; }
    int boot_rows() override { return 25; }
    bool waits_in_real_time() const override { return true; }
    bool next_event(InputEvent& event) override;
    void wait_for_input(const char* what, int64_t deadline_ms) override;
    void idle(const char* what) override;
    int64_t clock_ms() override { return real_time_ms(); }
    int64_t clock_us() override {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
    void present(const VideoFrame& frame, bool flush) override;
    void watch_screen(const ScreenSource& source) override;
    void speaker(bool on, double hz) override { speaker_.speaker(on, hz); }
    [[noreturn]] void restart() override;
    void shutdown(const VideoFrame& last_frame) override;

private:
    // The window's thread.
    void ui_loop();
    bool ui_open(std::string& problem);
    void ui_close();
    void ui_event(const SDL_Event& e);
    void ui_key(const SDL_KeyboardEvent& k, bool down);
    void ui_mouse(int x, int y);
    void ui_draw();
    bool ui_draw_graphics();
    void mouse_picture_point(int x, int y, InputEvent& e);
    void keep_last_graphics(const VideoFrame& last_frame);
    void queue(const InputEvent& e);
    void queue_shift();
    // Stops the window's thread and waits for it.
    void stop();
    // Wakes the window's thread; with bell_code it flashes the window.
    static constexpr int bell_code = 1;
    void wake(int code = 0);

    PcSettings settings_;
    uint32_t wake_event_ = 0;
    std::thread ui_;
    std::atomic<bool> stopping_{false};

    // Startup: the window's thread says whether the window opened.
    std::mutex start_mutex_;
    std::condition_variable start_cv_;
    bool started_ = false;
    std::string start_problem_;

    // What the window shows, guarded by screen_mutex_: where the screen is
    // (source_), or the last frame copied (the end of the program).
    std::mutex screen_mutex_;
    ScreenSource source_;
    bool have_last_ = false;
    std::vector<uint8_t> last_cells_;
    VideoFrame last_frame_;
    // Frames asked for (by presents before the program blocks) and drawn.
    uint64_t asked_ = 0;
    uint64_t drawn_ = 0;
    std::condition_variable drawn_cv_;

    // The window's thread only.
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    std::vector<uint8_t> cells_;
    std::vector<uint8_t> shown_cells_;
    VideoFrame shown_{};
    VgaBlinkPhase shown_phase_{};
    bool shown_valid_ = false;
    std::vector<uint32_t> pixels_;
    ShiftKeys keys_;
    int alt_number_ = -1;  // Alt held with keypad digits: the number so far
    uint8_t buttons_ = 0;
    int mouse_col_ = 0, mouse_row_ = 0;

    // Input for the PC.
    std::mutex queue_mutex_;
    std::condition_variable queue_cv_;
    std::deque<InputEvent> queue_;
    bool delivered_since_present_ = false;  // the program's thread only

    SpeakerOutput speaker_;

    // Graphics modes: the last frame's pixels (under screen_mutex_), and on
    // the window's thread the frame taken and the one shown.
    GraphicsFrame last_graphics_;
    bool have_last_graphics_ = false;
    GraphicsFrame graphics_;
    GraphicsFrame shown_graphics_;
    bool shown_graphics_valid_ = false;
    int text_window_w_ = 0, text_window_h_ = 0;  // the window's size before a graphics mode (0: none)
};

WindowHost::WindowHost(const PcSettings& settings)
    : settings_(settings),
      // The window's bell: it flashes (the desktop marks it as wanting attention).
      speaker_(settings.sound, true, [this] { wake(bell_code); }) {
    ui_ = std::thread([this] { ui_loop(); });
    std::unique_lock<std::mutex> lock(start_mutex_);
    start_cv_.wait(lock, [this] { return started_; });
    if (!start_problem_.empty()) {
        lock.unlock();
        ui_.join();
        throw std::runtime_error(start_problem_);
    }
}

WindowHost::~WindowHost() { stop(); }

void WindowHost::stop() {
    if (!ui_.joinable()) return;
    stopping_.store(true);
    wake();
    ui_.join();
}

void WindowHost::wake(int code) {
    if (wake_event_ == 0) return;
    SDL_Event e{};
    e.type = wake_event_;
    e.user.code = code;
    SDL_PushEvent(&e);
}

bool WindowHost::ui_open(std::string& problem) {
    if (!sdl_library_load(problem)) {
        problem = "cannot open a window (QUORVEX_HOST=window): " + problem;
        return false;
    }
    // The program's own signal handling stays as it is.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // whole pixels when scaled
    // A text screen needs no graphics card: SDL's own renderer draws it
    // without starting OpenGL and its threads (SDL_RENDER_DRIVER overrides).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("cannot open a window (QUORVEX_HOST=window): ") + SDL_GetError() +
                  "; run on a desktop, or set QUORVEX_HOST=terminal or headless";
        return false;
    }
    wake_event_ = SDL_RegisterEvents(1);
    const int w = 80 * vga_cell_width, h = settings_.rows > 0 ? settings_.rows * vga_cell_height : 25 * vga_cell_height;
    int scale = settings_.window_scale;
    if (scale == 0) {
        // The largest whole factor that fits the display.
        SDL_Rect usable{};
        scale = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            while (w * (scale + 1) <= usable.w && h * (scale + 1) <= usable.h && scale < 16) ++scale;
    }
    std::string title = std::string(program_invocation_short_name ? program_invocation_short_name : "quorvex");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale,
                               flags);
    if (!window_) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        problem = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // over the window the driver's pointer is the one
    SDL_StopTextInput();
    const SDL_Keymod mods = SDL_GetModState();
    keys_.num = mods & KMOD_NUM;
    keys_.caps = mods & KMOD_CAPS;
    queue_shift();
    return true;
}

void WindowHost::ui_close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL in use: all of it goes, so nothing is left behind.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void WindowHost::ui_loop() {
    // The window's thread takes no asynchronous signals: they go to the program's.
    sigset_t all;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::string problem;
    const bool open = ui_open(problem);
    {
        std::lock_guard<std::mutex> lock(start_mutex_);
        started_ = true;
        start_problem_ = problem;
    }
    start_cv_.notify_all();
    if (!open) return;
    while (!stopping_.load()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, look_interval_ms)) {
            ui_event(e);
            while (SDL_PollEvent(&e)) ui_event(e);
        }
        ui_draw();
    }
    ui_draw();
    ui_close();
}

void WindowHost::ui_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // Closing the window is the hang-up of the PC's terminal: the
        // program ends as it would on SIGHUP.
        kill(getpid(), SIGHUP);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ui_key(e.key, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        ui_mouse(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const uint8_t bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                            : e.button.button == SDL_BUTTON_RIGHT  ? 2
                            : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                   : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) buttons_ = uint8_t(buttons_ | bit);
        else buttons_ = uint8_t(buttons_ & ~bit);
        ui_mouse(e.button.x, e.button.y);
        break;
    }
    case SDL_WINDOWEVENT:
        shown_valid_ = false;  // exposed or resized: drawn anew
        break;
    default:
        if (e.type == wake_event_ && e.user.code == bell_code) SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
        break;
    }
}

void WindowHost::queue(const InputEvent& e) {
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        if (e.kind == InputEvent::Kind::mouse && !queue_.empty() &&
            queue_.back().kind == InputEvent::Kind::mouse && queue_.back().buttons == e.buttons) {
            queue_.back() = e;  // moves the program has not taken collapse into the latest
        } else if (e.kind == InputEvent::Kind::shift && !queue_.empty() &&
                   queue_.back().kind == InputEvent::Kind::shift) {
            queue_.back() = e;  // so do shift changes in a row (a held Shift repeats)
        } else if (queue_.size() < queue_max) {
            queue_.push_back(e);
        }
    }
    queue_cv_.notify_all();
}

void WindowHost::queue_shift() {
    InputEvent e;
    e.kind = InputEvent::Kind::shift;
    e.shift = keys_.byte17();
    e.shift2 = keys_.byte18();
    e.shift3 = keys_.byte96();
    e.shift_known = 0xFF;
    e.shift2_known = 0xF3;  // System Request and Pause stay the BIOS's
    queue(e);
}

void WindowHost::ui_key(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode sc = k.keysym.scancode;
    const bool first = down && !k.repeat;
    bool shift_change = true;
    switch (sc) {
    case SDL_SCANCODE_LSHIFT: keys_.lshift = down; break;
    case SDL_SCANCODE_RSHIFT: keys_.rshift = down; break;
    case SDL_SCANCODE_LCTRL: keys_.lctrl = down; break;
    case SDL_SCANCODE_RCTRL: keys_.rctrl = down; break;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        if (first && !keys_.lalt && !keys_.ralt) alt_number_ = -1;
        (sc == SDL_SCANCODE_LALT ? keys_.lalt : keys_.ralt) = down;
        if (!down && !keys_.lalt && !keys_.ralt && alt_number_ >= 0) {
            // Alt let go after keypad digits: the character of that number.
            queue_shift();
            InputEvent e;
            e.scan = 0;
            e.ch = uint8_t(alt_number_ & 0xFF);
            e.shift = uint8_t(keys_.byte17() & 0x0F);
            alt_number_ = -1;
            queue(e);
            return;
        }
        break;
    case SDL_SCANCODE_CAPSLOCK:
        if (first) keys_.caps = !keys_.caps;
        keys_.caps_held = down;
        break;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        if (first) keys_.num = !keys_.num;
        keys_.num_held = down;
        break;
    case SDL_SCANCODE_SCROLLLOCK:
        if (first) keys_.scroll = !keys_.scroll;
        keys_.scroll_held = down;
        break;
    default:
        shift_change = false;
        break;
    }
    if (shift_change) {
        queue_shift();
        return;
    }
    KeyShifts s = keys_.shifts();
    // Insert toggles its state in byte 17h as the BIOS's keyboard routine does
    // (the keypad's 0 only while it is Insert).
    const bool insert_key = sc == SDL_SCANCODE_INSERT || (sc == SDL_SCANCODE_KP_0 && s.num == s.shift);
    if (insert_key && !s.alt && !s.ctrl) {
        if (first) keys_.insert = !keys_.insert;
        keys_.insert_held = down;
        queue_shift();
    }
    if (!down) return;
    if (s.alt && !s.ctrl) {
        if (int d = keypad_digit(sc); d >= 0) {
            alt_number_ = (std::max(alt_number_, 0) * 10 + d) % 1000;
            return;
        }
    }
    std::optional<PcKey> key = pc_key_for(sc, s);
    if (!key) return;
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.scan = key->scan;
    e.ch = key->ch;
    e.shift = uint8_t(keys_.byte17() & 0x0F);
    queue(e);
}

void WindowHost::ui_mouse(int x, int y) {
    TextGeometry g;
    {
        std::lock_guard<std::mutex> lock(screen_mutex_);
        if (source_.memory) g = source_.geometry_now();
    }
    const int cols = std::clamp(g.cols, 1, 80), rows = std::clamp(g.rows, 1, 50);
    // The renderer gives window positions in the picture's own pixels; a
    // 40-column mode's cells are twice as wide.
    const int cell_w = g.wide ? 2 * vga_cell_width : vga_cell_width;
    mouse_col_ = std::clamp(x / cell_w, 0, cols - 1);
    mouse_row_ = std::clamp(y / vga_cell_height, 0, rows - 1);
    InputEvent e;
    e.kind = InputEvent::Kind::mouse;
    e.col = int16_t(mouse_col_);
    e.row = int16_t(mouse_row_);
    mouse_picture_point(x, y, e);
    e.buttons = buttons_;
    queue(e);
}

// In a graphics mode the window's point is a pixel of the picture (the
// renderer's logical size): the mouse driver takes it as the position.
void WindowHost::mouse_picture_point(int x, int y, InputEvent& e) {
    if (!shown_graphics_valid_ || texture_w_ <= 0 || texture_h_ <= 0) return;
    e.picture_x = int16_t(std::clamp(x, 0, texture_w_ - 1));
    e.picture_y = int16_t(std::clamp(y, 0, texture_h_ - 1));
}

// A graphics mode's frame: taken from the VGA (or the program's last one),
// drawn when it differs from what the window shows. False in a text mode.
bool WindowHost::ui_draw_graphics() {
    uint64_t asked;
    {
        std::unique_lock<std::mutex> lock(screen_mutex_);
        asked = asked_;
        bool have = false;
        if (have_last_) {
            have = have_last_graphics_;
            if (have) graphics_ = last_graphics_;
        } else if (source_.memory && source_.graphics_now) {
            const ScreenSource source = source_;
            lock.unlock();
            if (source.before_frame) source.before_frame();
            have = source.graphics_now(graphics_);
            lock.lock();
        }
        if (!have) {
            // Back in a text mode: its cells are drawn again whatever they
            // hold, in the window as large as it was for them.
            if (shown_graphics_valid_) {
                shown_valid_ = false;
                if (text_window_w_ > 0 && !settings_.fullscreen) SDL_SetWindowSize(window_, text_window_w_, text_window_h_);
                text_window_w_ = 0;
            }
            shown_graphics_valid_ = false;
            return false;
        }
    }
    const bool same = shown_graphics_valid_ && graphics_.width == shown_graphics_.width &&
                      graphics_.height == shown_graphics_.height && graphics_.index == shown_graphics_.index &&
                      std::equal(std::begin(graphics_.rgb), std::end(graphics_.rgb), std::begin(shown_graphics_.rgb));
    if (!same) {
        VideoFrame frame;
        frame.graphics = &graphics_;
        const int w = vga_picture_width(frame), h = vga_picture_height(frame);
        if (!texture_ || w != texture_w_ || h != texture_h_) {
            // The window takes the picture's size at the scale it has, as a
            // VGA's display fills the screen in every mode.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (text_window_w_ == 0) {
                text_window_w_ = ww;
                text_window_h_ = wh;
            }
            const int scale = texture_w_ > 0 && texture_h_ > 0 ? std::max(1, std::min(ww / texture_w_, wh / texture_h_)) : 1;
            if (!settings_.fullscreen) SDL_SetWindowSize(window_, w * scale, h * scale);
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
            texture_w_ = w;
            texture_h_ = h;
            SDL_RenderSetLogicalSize(renderer_, w, h);
            SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        }
        render_vga_graphics(graphics_, pixels_);
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), w * int(sizeof(uint32_t)));
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        std::swap(shown_graphics_, graphics_);
        shown_graphics_valid_ = true;
        shown_valid_ = false;  // the text screen is drawn again when it comes back
    }
    {
        std::lock_guard<std::mutex> lock(screen_mutex_);
        drawn_ = std::max(drawn_, asked);
    }
    drawn_cv_.notify_all();
    return true;
}

void WindowHost::keep_last_graphics(const VideoFrame& last_frame) {
    have_last_graphics_ = last_frame.graphics != nullptr;
    if (have_last_graphics_) last_graphics_ = *last_frame.graphics;
}

void WindowHost::ui_draw() {
    if (ui_draw_graphics()) return;
    uint64_t asked;
    VideoFrame frame;
    {
        std::unique_lock<std::mutex> lock(screen_mutex_);
        asked = asked_;
        if (have_last_) {
            cells_ = last_cells_;
            frame = last_frame_;
            frame.cells = cells_.data();
        } else if (source_.memory) {
            const ScreenSource source = source_;
            lock.unlock();
            // The program's pending standard output reaches the screen first.
            if (source.before_frame) source.before_frame();
            lock.lock();
            if (!source_.memory) return;
            snapshot_frame(source_, cells_, frame);
        } else {
            return;
        }
    }
    const VgaBlinkPhase phase = vga_blink_phase_at(monotonic_ms());
    const bool same = shown_valid_ && cells_ == shown_cells_ && frame.cols == shown_.cols &&
                      frame.rows == shown_.rows && frame.cursor_col == shown_.cursor_col &&
                      frame.cursor_row == shown_.cursor_row && frame.cursor_start == shown_.cursor_start &&
                      frame.cursor_end == shown_.cursor_end && frame.blink == shown_.blink &&
                      frame.mono == shown_.mono && phase.cursor_shown == shown_phase_.cursor_shown &&
                      phase.blinking_shown == shown_phase_.blinking_shown;
    if (!same) {
        const int w = vga_picture_width(frame), h = vga_picture_height(frame);
        if (w > 0 && h > 0) {
            if (!texture_ || w != texture_w_ || h != texture_h_) {
                if (texture_) SDL_DestroyTexture(texture_);
                texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
                texture_w_ = w;
                texture_h_ = h;
                // Whole factors only, the aspect kept; the rest of the window black.
                SDL_RenderSetLogicalSize(renderer_, w, h);
                SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
            }
            render_vga_text(frame, phase, pixels_);
            SDL_UpdateTexture(texture_, nullptr, pixels_.data(), w * int(sizeof(uint32_t)));
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
        }
        shown_cells_ = cells_;
        shown_ = frame;
        shown_.cells = nullptr;
        shown_phase_ = phase;
        shown_valid_ = true;
    }
    {
        std::lock_guard<std::mutex> lock(screen_mutex_);
        drawn_ = std::max(drawn_, asked);
    }
    drawn_cv_.notify_all();
}

bool WindowHost::next_event(InputEvent& event) {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    delivered_since_present_ = true;
    return true;
}

void WindowHost::wait_for_input(const char*, int64_t deadline_ms) {
    // What an event set off may have changed the screen: the waiting loop
    // presents again before it blocks.
    if (delivered_since_present_) {
        delivered_since_present_ = false;
        return;
    }
    std::unique_lock<std::mutex> lock(queue_mutex_);
    if (deadline_ms < 0) {
        queue_cv_.wait(lock, [this] { return !queue_.empty(); });
        return;
    }
    const int64_t left = deadline_ms - real_time_ms();
    if (left > 0) queue_cv_.wait_for(lock, std::chrono::milliseconds(left), [this] { return !queue_.empty(); });
}

void WindowHost::idle(const char*) {
    std::unique_lock<std::mutex> lock(queue_mutex_);
    if (queue_.empty()) queue_cv_.wait_for(lock, idle_rest, [this] { return !queue_.empty(); });
}

void WindowHost::present(const VideoFrame&, bool flush) {
    delivered_since_present_ = false;
    // Other changes the window's thread sees on its next look (a program
    // that reads the clock in a loop presents at every read).
    if (!flush) return;
    std::unique_lock<std::mutex> lock(screen_mutex_);
    const uint64_t wanted = ++asked_;
    lock.unlock();
    wake();
    // Before the program blocks, what it drew is on the window.
    lock.lock();
    drawn_cv_.wait_for(lock, flush_wait, [&] { return drawn_ >= wanted || stopping_.load(); });
}

void WindowHost::watch_screen(const ScreenSource& source) {
    std::lock_guard<std::mutex> lock(screen_mutex_);
    source_ = source.memory ? source : ScreenSource{};
}

void WindowHost::restart() {
    stop();
    speaker_.close();
    _exit(pc_restart_status);
}

void WindowHost::shutdown(const VideoFrame& last_frame) {
    {
        std::lock_guard<std::mutex> lock(screen_mutex_);
        last_cells_.assign(last_frame.cells, last_frame.cells + size_t(last_frame.rows) * 80 * 2);
        last_frame_ = last_frame;
        keep_last_graphics(last_frame);
        have_last_ = true;
        source_ = ScreenSource{};
    }
    stop();
    speaker_.close();
}

}  // namespace

bool window_host_supported() { return true; }

std::unique_ptr<Host> make_window_host(const PcSettings& settings) {
    return std::make_unique<WindowHost>(settings);
}

#else

#include <stdexcept>

bool window_host_supported() { return false; }

std::unique_ptr<Host> make_window_host(const PcSettings&) {
    throw std::runtime_error("this build has no window host (SDL2 was missing when it was configured)");
}

#endif
