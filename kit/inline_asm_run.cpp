// The run of a block of inline assembly that quorvex-cc assembled: the C
// variables it names are bound (as the DOS compilers' types were: an int is
// a 16-bit word, a long 32 bits, a far pointer a segment and an offset),
// the code runs on the PC's 8086 over its register file, and what it wrote
// goes back into the variables.
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cpu8086.h"
#include "cpu_regs.h"
#include "far_views.h"
#include "interrupt_controller.h"
#include "machine.h"
#include "pc_report.h"

namespace {

// The kinds quorvex-cc passes with each variable.
constexpr unsigned kind_type = 7;        // 1 int, 2 unsigned int, 3 long, 4 unsigned long, 0 as it is
constexpr unsigned kind_staged = 16;     // its PC address is taken (offset, seg, lea)
constexpr unsigned kind_pointer = 32;    // a C pointer: the block sees it as a far pointer, segment and offset

// Where variables whose PC address a block takes lie while it runs: in the
// data segment, above the DTA (0080h) and below the 8 KiB of the stack.
constexpr uint16_t stage_first = 0x1000;
constexpr uint16_t stage_end = 0xE000;

uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

struct Variable {
    uint8_t* host = nullptr;
    uint32_t size = 0;
    unsigned kind = 0;
    uint8_t shadow[4] = {};    // the DOS view of an int, a long or a far pointer
    uint8_t before[4] = {};
    uint32_t dos_size = 0;     // the size the block sees
    bool shadowed = false;
    const char* refused = nullptr;  // the block may not touch it, and why
    uint16_t stage_at = 0;     // staged: its offset in the data segment
    std::vector<uint8_t> staged_copy;
};

// The DOS view of a variable: a shadow for the types whose size differs.
void bind(Variable& v) {
    const unsigned type = v.kind & kind_type;
    v.dos_size = v.size;
    if ((v.kind & kind_pointer) && v.size == sizeof(void*)) {
        void* p;
        std::memcpy(&p, v.host, sizeof p);
        const uintptr_t base = uintptr_t(pc_memory_base());
        const uintptr_t a = uintptr_t(p);
        uint16_t seg = 0, off = 0;
        if (a >= base && a < base + 0x110000) {  // into the PC's memory: as FP_SEG and FP_OFF give it
            const uint32_t linear = uint32_t(a - base) & 0xFFFFF;
            seg = uint16_t(linear >> 4);
            off = uint16_t(linear & 15);
        } else if (a >> 16 <= 0xFFFF && (far_view_mapped(uint16_t(a >> 16)) || far_view_touch(a)) &&
                   (uint16_t(a >> 16) != 0x40 || (a & 0xFFFF) < 0x1000)) {
            // (A view is made at its first touch: the block may be first.)
            // A far constant, (char far *)0xA0000000L: its segment and offset.
            seg = uint16_t(a >> 16);
            off = uint16_t(a);
        } else if (p != nullptr) {
            v.refused = "a far pointer outside the PC's memory: to the program's own memory, which has no "
                        "address in the PC (only pointers into the PC's memory, MK_FP or farmalloc, have one), "
                        "or a far constant this build cannot reach";
        }
        v.shadow[0] = uint8_t(off);
        v.shadow[1] = uint8_t(off >> 8);
        v.shadow[2] = uint8_t(seg);
        v.shadow[3] = uint8_t(seg >> 8);
        v.dos_size = 4;
        v.shadowed = true;
    } else if ((type == 1 || type == 2) && v.size > 2) {
        std::memcpy(v.shadow, v.host, 2);
        v.dos_size = 2;
        v.shadowed = true;
    } else if ((type == 3 || type == 4) && v.size > 4) {
        std::memcpy(v.shadow, v.host, 4);
        v.dos_size = 4;
        v.shadowed = true;
    }
    std::memcpy(v.before, v.shadow, sizeof v.shadow);
}

// What the block wrote into a shadow goes into the variable, widened as C
// converts the DOS type's value to the host's.
void unbind(Variable& v) {
    if (!v.shadowed || std::memcmp(v.before, v.shadow, sizeof v.shadow) == 0) return;
    const unsigned type = v.kind & kind_type;
    if (v.kind & kind_pointer) {
        const uint32_t linear = ((uint32_t(word_at(v.shadow + 2)) << 4) + word_at(v.shadow)) & 0xFFFFF;
        void* p = pc_memory_base() + linear;
        std::memcpy(v.host, &p, sizeof p);
        return;
    }
    int64_t value;
    if (type == 1) value = int16_t(word_at(v.shadow));
    else if (type == 2) value = word_at(v.shadow);
    else {
        const uint32_t u = uint32_t(word_at(v.shadow)) | (uint32_t(word_at(v.shadow + 2)) << 16);
        value = type == 3 ? int64_t(int32_t(u)) : int64_t(u);
    }
    std::memcpy(v.host, &value, v.size);  // little-endian: the low bytes of the 64-bit value
}

uint8_t* view(Variable& v) { return v.shadowed ? v.shadow : v.host; }

[[noreturn]] void stop(const char* file, int line, const char* what, uint16_t at) {
    pc_report("quorvex: %s:%d: the inline assembly stopped: %s (byte %u of the block)\n", file, line, what,
              unsigned(at));
    std::exit(1);
}

}  // namespace

extern "C" int quorvex_asm_run(const char* block, unsigned entry, const char* file, int line, unsigned count, ...) {
    const auto* b = reinterpret_cast<const uint8_t*>(block);
    const uint16_t code_size = word_at(b), entries = word_at(b + 2), patches = word_at(b + 4);
    const uint8_t* entry_at = b + 6;
    const uint8_t* patch_at = entry_at + 2 * entries;
    const uint8_t* code = patch_at + 6 * patches;

    // Most blocks name a few variables: those live on the stack.
    constexpr unsigned few = 8;
    Variable few_vars[few];
    CpuBinding few_bindings[few];
    std::vector<Variable> many_vars;
    std::vector<CpuBinding> many_bindings;
    if (count > few) {
        many_vars.resize(count);
        many_bindings.resize(count);
    }
    Variable* vars = count > few ? many_vars.data() : few_vars;
    CpuBinding* bindings = count > few ? many_bindings.data() : few_bindings;
    va_list args;
    va_start(args, count);
    for (unsigned i = 0; i < count; ++i) {
        vars[i].host = static_cast<uint8_t*>(va_arg(args, void*));
        vars[i].size = va_arg(args, unsigned);
        vars[i].kind = va_arg(args, unsigned);
    }
    va_end(args);

    uint32_t stage = stage_first;
    for (unsigned i = 0; i < count; ++i) {
        Variable& v = vars[i];
        bind(v);
        bindings[i] = CpuBinding{view(v), v.dos_size, v.refused};
        if (v.kind & kind_staged) {
            if (stage + v.dos_size > stage_end) stop(file, line, "the C variables whose offset it takes are larger than 52 KiB", 0);
            v.stage_at = uint16_t(stage);
            v.staged_copy.assign(view(v), view(v) + v.dos_size);
            for (uint32_t k = 0; k < v.dos_size; ++k)
                pcmem::write_byte(FarPtr{layout::data_segment, uint16_t(v.stage_at + k)}, v.staged_copy[k]);
            stage += (v.dos_size + 15) & ~15u;
        }
    }

    // Immediates that are PC addresses: a copy of the code with them filled.
    std::vector<uint8_t> patched;
    if (patches != 0) {
        patched.assign(code, code + code_size + 8);
        for (uint16_t p = 0; p < patches; ++p) {
            const uint16_t at = word_at(patch_at + 6 * p), which = word_at(patch_at + 6 * p + 2),
                           what = word_at(patch_at + 6 * p + 4);
            if (which >= count || at + 2u > code_size) stop(file, line, "a damaged block", at);
            const uint16_t value = what == 0 ? uint16_t(word_at(&patched[at]) + vars[which].stage_at) : layout::data_segment;
            patched[at] = uint8_t(value);
            patched[at + 1u] = uint8_t(value >> 8);
        }
        code = patched.data();
    }

    // The block reads and writes the PC's memory as the PC does: what the
    // program wrote through the far constant of the BIOS data area is in
    // the PC first, and what the block wrote there is in the copy after.
    { PcEntry in_step(false); }
    CpuBlock cpu_block{code, code_size, bindings, count};
    quorvex_cpu.ip = entry == 0 || entry > entries ? 0 : word_at(entry_at + 2 * (entry - 1));
    // One interrupt flag: the block's CLI and STI are disable() and enable(),
    // which hold the hardware interrupts back.
    const bool enabled_before = cpu_interrupts_enabled();
    quorvex_cpu.flags = uint16_t(enabled_before ? quorvex_cpu.flags | CPU_FLAG_IF : quorvex_cpu.flags & ~CPU_FLAG_IF);
    const CpuResult r = cpu_run_block(quorvex_cpu, cpu_block);
    const bool enabled_after = (quorvex_cpu.flags & CPU_FLAG_IF) != 0;
    if (enabled_after != enabled_before) cpu_set_interrupts(enabled_after);
    { PcEntry in_step(false); }

    for (unsigned i = 0; i < count; ++i) {
        Variable& v = vars[i];
        if (v.kind & kind_staged) {
            // What the code changed at the variable's PC address comes back.
            for (uint32_t k = 0; k < v.dos_size; ++k) {
                const uint8_t now = pcmem::read_byte(FarPtr{layout::data_segment, uint16_t(v.stage_at + k)});
                if (now != v.staged_copy[k]) view(v)[k] = now;
            }
        }
        unbind(v);
    }
    if (r.stop == CpuStop::fault) stop(file, line, r.fault, r.fault_ip);
    return r.stop == CpuStop::exit ? r.code : 0;
}
