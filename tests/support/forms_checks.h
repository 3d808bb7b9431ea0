// Helpers for the field editor, J/N prompt, printer and drive tests: a booted
// library on the headless host, scripted keys, raw screen cells and
// temporary drive folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "headless.h"
#include "quorvex.h"
#include "settings.h"

namespace forms_checks {

// Settings without a mouse driver, so that no pointer changes the cells.
inline PcSettings quiet_pc() {
    PcSettings settings;
    settings.mouse = MouseKind::none;
    return settings;
}

// Boots the PC, initialises the library and blanks the screen.
inline HeadlessHost& boot(const PcSettings& settings = quiet_pc()) {
    HeadlessHost& host = pc_boot_headless(settings);
    scr_init();
    scr_clear();
    return host;
}

// One scripted input step: text typed as keys, a named key, or a raw key.
struct Key {
    enum class Kind { text, named, raw } kind;
    std::string text;
    uint8_t scan = 0;
    uint8_t ch = 0;
};
inline Key typed(std::string text) { return {Key::Kind::text, std::move(text)}; }
inline Key named(std::string name) { return {Key::Kind::named, std::move(name)}; }
inline Key raw(uint8_t scan, uint8_t ch) { return {Key::Kind::raw, {}, scan, ch}; }

inline void script(HeadlessHost& host, const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        switch (key.kind) {
            case Key::Kind::text: host.type(key.text); break;
            case Key::Kind::named: host.press_key(key.text); break;
            case Key::Kind::raw: host.key(key.scan, key.ch); break;
        }
    }
}

// n is repeated count times.
inline std::vector<Key> repeat(const Key& key, int count) { return std::vector<Key>(count, key); }

// The characters of count cells from (col, row) on, as code page 437 bytes.
inline std::string cells(const HeadlessHost& host, int col, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(host.char_at(col + i, row));
    return text;
}

// Whole screen: characters and attributes, to compare before and after.
inline std::vector<uint8_t> snapshot(const HeadlessHost& host) {
    std::vector<uint8_t> cells_and_attrs;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            cells_and_attrs.push_back(host.char_at(col, row));
            cells_and_attrs.push_back(host.attr_at(col, row));
        }
    }
    return cells_and_attrs;
}

// Bytes as a readable hex list, for failure messages.
inline std::string hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char piece[4];
    for (uint8_t b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", b);
        text += piece;
    }
    return text;
}

// The byte stream of one printed line: CR, LF, the text, its NUL, CR.
inline std::vector<uint8_t> line_stream(const std::string& text) {
    std::vector<uint8_t> bytes = {0x0D, 0x0A};
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0x00);
    bytes.push_back(0x0D);
    return bytes;
}

// A fresh, empty folder that is removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-forms-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The names in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace forms_checks
