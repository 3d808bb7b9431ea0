// The 8086/80186 interpreter: one switch over the opcode, the ModR/M byte
// decoded into a reference to a register, the PC's memory or a bound C
// variable, and every flag computed as the instruction completes.
#include "cpu8086.h"

#include <cstring>

#include "cpu_interrupt.h"
#include "memory_access.h"
#include "pc.h"

namespace {

// Parity of each byte value: PF is set for an even number of ones.
struct ParityTable {
    uint8_t pf[256];
    constexpr ParityTable() : pf() {
        for (int i = 0; i < 256; ++i) {
            int ones = 0;
            for (int b = 0; b < 8; ++b) ones += (i >> b) & 1;
            pf[i] = (ones & 1) ? 0 : CPU_FLAG_PF;
        }
    }
};
constexpr ParityTable parity;

// The register order of the 8086's encodings.
enum Reg16 { AX, CX, DX, BX, SP, BP, SI, DI };
enum Seg { ES, CS, SS, DS, NO_SEG = 4 };

constexpr uint16_t ARITH = CPU_FLAG_CF | CPU_FLAG_PF | CPU_FLAG_AF | CPU_FLAG_ZF | CPU_FLAG_SF | CPU_FLAG_OF;

// Where an operand lies: a register or a bound variable (plain host bytes),
// or the PC's memory (relaxed atomic bytes, writes into the ROM dropped, a
// word at offset FFFFh wrapping within the segment).
struct Ref {
    uint8_t* lo = nullptr;
    uint8_t* hi = nullptr;  // the word's high byte (PC memory)
    bool pc = false;
    bool lo_ro = false, hi_ro = false;  // in the ROM
};

struct Fault {
    const char* what;
};

template <bool Block>
class Cpu {
public:
    Cpu(CpuRegs& regs, const CpuBlock* block) : out_(regs), block_(block) {
        load(regs);
        mem_ = pcmem::base();
    }

    CpuResult run(uint64_t budget);

private:
    // --- State ---
    uint16_t r_[8];  // AX CX DX BX SP BP SI DI
    uint16_t s_[4];  // ES CS SS DS
    uint16_t ip_ = 0;
    uint16_t flags_ = 0;
    CpuRegs& out_;
    const CpuBlock* block_;
    uint8_t* mem_;
    const uint8_t* code_ = nullptr;
    // Per instruction.
    int seg_override_ = NO_SEG;
    int binding_ = -1;
    uint8_t modrm_ = 0;
    Ref ea_;
    uint16_t ea_offset_ = 0;
    uint16_t start_ip_ = 0;

    void load(const CpuRegs& r) {
        r_[AX] = r.ax; r_[CX] = r.cx; r_[DX] = r.dx; r_[BX] = r.bx;
        r_[SP] = r.sp; r_[BP] = r.bp; r_[SI] = r.si; r_[DI] = r.di;
        s_[ES] = r.es; s_[CS] = r.cs; s_[SS] = r.ss; s_[DS] = r.ds;
        ip_ = r.ip;
        flags_ = uint16_t((r.flags & 0x0FD5) | CPU_FLAGS_FIXED);
    }
    void store(CpuRegs& r) const {
        r.ax = r_[AX]; r.cx = r_[CX]; r.dx = r_[DX]; r.bx = r_[BX];
        r.sp = r_[SP]; r.bp = r_[BP]; r.si = r_[SI]; r.di = r_[DI];
        r.es = s_[ES]; r.cs = s_[CS]; r.ss = s_[SS]; r.ds = s_[DS];
        r.ip = ip_;
        r.flags = flags_;
    }

    // --- Fetching ---
    uint8_t fetch8() { return code_[ip_++]; }
    uint16_t fetch16() {
        const uint16_t v = uint16_t(code_[ip_] | (code_[uint16_t(ip_ + 1)] << 8));
        ip_ = uint16_t(ip_ + 2);
        return v;
    }
    void set_code() {
        if constexpr (Block) code_ = block_->code;
        else code_ = mem_ + (uint32_t(s_[CS]) << 4);
    }

    // --- Registers ---
    uint8_t& reg8(int i) { return reinterpret_cast<uint8_t*>(&r_[i & 3])[i >> 2]; }
    uint8_t* reg8p(int i) { return &reg8(i); }

    // --- Memory of the PC ---
    Ref pc_ref(uint16_t seg, uint16_t off) {
        const uint32_t lin = ((uint32_t(seg) << 4) + off) & pcmem::address_mask;
        const uint32_t lin2 = ((uint32_t(seg) << 4) + uint16_t(off + 1)) & pcmem::address_mask;
        Ref r;
        r.pc = true;
        r.lo = mem_ + lin;
        r.hi = mem_ + lin2;
        r.lo_ro = lin >= pcmem::rom_start;
        r.hi_ro = lin2 >= pcmem::rom_start;
        return r;
    }
    static uint8_t get8(const Ref& r) { return r.pc ? pcmem::load_byte(r.lo) : *r.lo; }
    static void put8(const Ref& r, uint8_t v) {
        if (r.pc) {
            if (!r.lo_ro) pcmem::store_byte(r.lo, v);
        } else {
            *r.lo = v;
        }
    }
    static uint16_t get16(const Ref& r) {
        if (!r.pc) {
            uint16_t v;
            std::memcpy(&v, r.lo, 2);
            return v;
        }
        return uint16_t(pcmem::load_byte(r.lo) | (pcmem::load_byte(r.hi) << 8));
    }
    static void put16(const Ref& r, uint16_t v) {
        if (!r.pc) {
            std::memcpy(r.lo, &v, 2);
            return;
        }
        if (!r.lo_ro) pcmem::store_byte(r.lo, uint8_t(v));
        if (!r.hi_ro) pcmem::store_byte(r.hi, uint8_t(v >> 8));
    }
    uint8_t mem_get8(uint16_t seg, uint16_t off) { return get8(pc_ref(seg, off)); }
    uint16_t mem_get16(uint16_t seg, uint16_t off) { return get16(pc_ref(seg, off)); }
    void mem_put8(uint16_t seg, uint16_t off, uint8_t v) { put8(pc_ref(seg, off), v); }
    void mem_put16(uint16_t seg, uint16_t off, uint16_t v) { put16(pc_ref(seg, off), v); }

    // --- The stack ---
    void push(uint16_t v) {
        r_[SP] = uint16_t(r_[SP] - 2);
        mem_put16(s_[SS], r_[SP], v);
    }
    uint16_t pop() {
        const uint16_t v = mem_get16(s_[SS], r_[SP]);
        r_[SP] = uint16_t(r_[SP] + 2);
        return v;
    }

    // --- Operands ---
    // A memory operand at offset `off` of segment `def` (or the override),
    // `size` bytes: in the PC's memory, or in the binding the prefix named.
    Ref mem_ref(int def, uint16_t off, unsigned size) {
        if constexpr (Block) {
            if (binding_ >= 0) {
                const CpuBinding& b = block_->bindings[binding_];
                if (b.refused) throw Fault{b.refused};
                if (uint32_t(off) + size > b.size) throw Fault{"an access outside the C variable it names"};
                Ref r;
                r.lo = static_cast<uint8_t*>(b.host) + off;
                r.hi = r.lo + 1;
                return r;
            }
        }
        return pc_ref(s_[seg_override_ != NO_SEG ? seg_override_ : def], off);
    }

    // Decodes a ModR/M byte's r/m part (the byte is already fetched).
    // Registers stay registers; memory gets its effective address.
    void decode_rm(bool word) {
        const unsigned mod = modrm_ >> 6, rm = modrm_ & 7;
        if (mod == 3) {
            ea_ = Ref{};
            ea_.lo = word ? reinterpret_cast<uint8_t*>(&r_[rm]) : reg8p(int(rm));
            return;
        }
        uint16_t off;
        int def = DS;
        switch (rm) {
            case 0: off = uint16_t(r_[BX] + r_[SI]); break;
            case 1: off = uint16_t(r_[BX] + r_[DI]); break;
            case 2: off = uint16_t(r_[BP] + r_[SI]); def = SS; break;
            case 3: off = uint16_t(r_[BP] + r_[DI]); def = SS; break;
            case 4: off = r_[SI]; break;
            case 5: off = r_[DI]; break;
            case 6:
                if (mod == 0) {
                    off = fetch16();
                } else {
                    off = r_[BP];
                    def = SS;
                }
                break;
            default: off = r_[BX]; break;
        }
        if (mod == 1) off = uint16_t(off + int8_t(fetch8()));
        else if (mod == 2) off = uint16_t(off + fetch16());
        ea_offset_ = off;
        ea_ = mem_ref(def, off, word ? 2 : 1);
    }
    bool rm_is_mem() const { return (modrm_ >> 6) != 3; }
    int reg_field() const { return (modrm_ >> 3) & 7; }
    void modrm(bool word) {
        modrm_ = fetch8();
        decode_rm(word);
    }
    uint8_t rm8() { return get8(ea_); }
    uint16_t rm16() { return get16(ea_); }
    void set_rm8(uint8_t v) { put8(ea_, v); }
    void set_rm16(uint16_t v) { put16(ea_, v); }
    // A second word after the operand (far pointers, BOUND's upper bound).
    uint16_t rm16_at(unsigned plus) {
        if (!rm_is_mem()) throw Fault{"a register where memory is needed"};
        Ref r;
        if (Block && binding_ >= 0) {
            r = mem_ref(DS, uint16_t(ea_offset_ + plus), 2);
        } else {
            // The segment the effective address used: that of ea_ (recomputed).
            const unsigned rm = modrm_ & 7;
            int def = (rm == 2 || rm == 3 || (rm == 6 && (modrm_ >> 6) != 0)) ? SS : DS;
            r = pc_ref(s_[seg_override_ != NO_SEG ? seg_override_ : def], uint16_t(ea_offset_ + plus));
        }
        return get16(r);
    }

    // --- Flags ---
    void set_flag(uint16_t f, bool on) { flags_ = uint16_t(on ? (flags_ | f) : (flags_ & ~f)); }
    bool flag(uint16_t f) const { return (flags_ & f) != 0; }
    template <bool W>
    static uint16_t szp(uint32_t res) {
        const uint32_t m = W ? 0xFFFF : 0xFF;
        uint16_t f = parity.pf[res & 0xFF];
        if ((res & m) == 0) f |= CPU_FLAG_ZF;
        if (res & (W ? 0x8000 : 0x80)) f |= CPU_FLAG_SF;
        return f;
    }
    void set_arith(uint16_t f) { flags_ = uint16_t((flags_ & ~ARITH) | f); }

    // The eight ALU operations of opcodes 00h-3Fh and group 1.
    template <bool W>
    uint32_t alu(unsigned op, uint32_t a, uint32_t b) {
        constexpr uint32_t mask = W ? 0xFFFF : 0xFF;
        constexpr uint32_t sign = W ? 0x8000 : 0x80;
        uint32_t res = 0;
        uint16_t f = 0;
        switch (op) {
            case 0:  // ADD
            case 2: {  // ADC
                const uint32_t c = (op == 2 && flag(CPU_FLAG_CF)) ? 1 : 0;
                res = a + b + c;
                if (res > mask) f |= CPU_FLAG_CF;
                if ((a ^ b ^ res) & 0x10) f |= CPU_FLAG_AF;
                if ((a ^ res) & (b ^ res) & sign) f |= CPU_FLAG_OF;
                break;
            }
            case 5:  // SUB
            case 3:  // SBB
            case 7: {  // CMP
                const uint32_t c = (op == 3 && flag(CPU_FLAG_CF)) ? 1 : 0;
                res = a - b - c;
                if (b + c > a) f |= CPU_FLAG_CF;
                if ((a ^ b ^ res) & 0x10) f |= CPU_FLAG_AF;
                if ((a ^ b) & (a ^ res) & sign) f |= CPU_FLAG_OF;
                break;
            }
            case 1: res = a | b; break;
            case 4: res = a & b; break;
            default: res = a ^ b; break;  // 6: XOR
        }
        res &= mask;
        set_arith(uint16_t(f | szp<W>(res)));
        return res;
    }

    template <bool W>
    uint32_t inc_dec(uint32_t a, bool dec) {
        constexpr uint32_t mask = W ? 0xFFFF : 0xFF;
        constexpr uint32_t sign = W ? 0x8000 : 0x80;
        const uint32_t res = (dec ? a - 1 : a + 1) & mask;
        uint16_t f = szp<W>(res) | (flags_ & CPU_FLAG_CF);
        if ((a ^ res) & 0x10) f |= CPU_FLAG_AF;
        if (dec ? (a == sign) : (res == sign)) f |= CPU_FLAG_OF;
        set_arith(f);
        return res;
    }

    // Shifts and rotates (group 2): op 0 ROL, 1 ROR, 2 RCL, 3 RCR, 4 SHL,
    // 5 SHR, 6 SHL (the unnamed alias), 7 SAR.
    template <bool W>
    uint32_t shift(unsigned op, uint32_t a, unsigned count) {
        constexpr unsigned width = W ? 16 : 8;
        constexpr uint32_t mask = W ? 0xFFFF : 0xFF;
        constexpr uint32_t sign = W ? 0x8000 : 0x80;
        count &= 31;
        if (count == 0) return a;
        uint32_t res = a;
        bool cf = flag(CPU_FLAG_CF);
        switch (op) {
            case 0: {  // ROL
                const unsigned n = count % width;
                res = ((a << n) | (a >> (width - n))) & mask;
                cf = res & 1;
                set_flag(CPU_FLAG_CF, cf);
                set_flag(CPU_FLAG_OF, ((res & sign) != 0) != cf);
                return res;
            }
            case 1: {  // ROR
                const unsigned n = count % width;
                res = ((a >> n) | (a << (width - n))) & mask;
                cf = (res & sign) != 0;
                set_flag(CPU_FLAG_CF, cf);
                set_flag(CPU_FLAG_OF, (((res << 1) ^ res) & sign) != 0);
                return res;
            }
            case 2: {  // RCL: width + 1 bits with CF
                const unsigned n = count % (width + 1);
                for (unsigned i = 0; i < n; ++i) {
                    const bool out = (res & sign) != 0;
                    res = ((res << 1) | (cf ? 1 : 0)) & mask;
                    cf = out;
                }
                set_flag(CPU_FLAG_CF, cf);
                set_flag(CPU_FLAG_OF, ((res & sign) != 0) != cf);
                return res;
            }
            case 3: {  // RCR
                const unsigned n = count % (width + 1);
                for (unsigned i = 0; i < n; ++i) {
                    const bool out = res & 1;
                    res = (res >> 1) | (cf ? sign : 0);
                    cf = out;
                }
                set_flag(CPU_FLAG_CF, cf);
                set_flag(CPU_FLAG_OF, (((res << 1) ^ res) & sign) != 0);
                return res;
            }
            case 4:
            case 6:  // SHL
                cf = count <= width && ((a >> (width - count)) & 1);
                res = count < 32 ? (a << count) & mask : 0;
                set_arith(uint16_t(szp<W>(res) | (cf ? CPU_FLAG_CF : 0) |
                                   ((((res & sign) != 0) != cf) ? CPU_FLAG_OF : 0)));
                return res;
            case 5:  // SHR
                cf = count <= width && ((a >> (count - 1)) & 1);
                res = count < width ? a >> count : 0;
                set_arith(uint16_t(szp<W>(res) | (cf ? CPU_FLAG_CF : 0) | ((a & sign) ? CPU_FLAG_OF : 0)));
                return res;
            default: {  // SAR
                const int32_t sa = W ? int32_t(int16_t(a)) : int32_t(int8_t(a));
                const unsigned n = count > width ? width : count;
                cf = (sa >> (n - 1)) & 1;
                res = uint32_t(sa >> (n >= width ? width - 1 : n)) & mask;
                set_arith(uint16_t(szp<W>(res) | (cf ? CPU_FLAG_CF : 0)));
                return res;
            }
        }
    }

    // --- Control ---
    bool condition(unsigned cc) const {
        const bool cf = flag(CPU_FLAG_CF), zf = flag(CPU_FLAG_ZF), sf = flag(CPU_FLAG_SF),
                   of = flag(CPU_FLAG_OF), pf = flag(CPU_FLAG_PF);
        bool r;
        switch (cc >> 1) {
            case 0: r = of; break;
            case 1: r = cf; break;
            case 2: r = zf; break;
            case 3: r = cf || zf; break;
            case 4: r = sf; break;
            case 5: r = pf; break;
            case 6: r = sf != of; break;
            default: r = zf || (sf != of); break;
        }
        return (cc & 1) ? !r : r;
    }
    void jump_rel8() {
        const int8_t d = int8_t(fetch8());
        ip_ = uint16_t(ip_ + d);
    }
    void far_transfer(uint16_t seg, uint16_t off) {
        if constexpr (Block) {
            (void)seg;
            (void)off;
            throw Fault{"a far jump, call or return (the block's code has no address in the PC)"};
        } else {
            s_[CS] = seg;
            ip_ = off;
            set_code();
        }
    }

    void interrupt(uint8_t n) {
        store(out_);
        cpu_raise_interrupt(n, out_);
        load(out_);
        set_code();
    }
    void divide_error() {
        ip_ = start_ip_;
        throw Fault{"a divide error (division by zero, or a quotient too large)"};
    }

    // --- String instructions ---
    int src_seg() const { return seg_override_ != NO_SEG ? seg_override_ : DS; }
    int delta(int size) const { return flag(CPU_FLAG_DF) ? -size : size; }

    // One step of a string instruction; false when a REPE/REPNE ends on the flags.
    bool string_step(uint8_t op) {
        switch (op) {
            case 0xA4: mem_put8(s_[ES], r_[DI], mem_get8(s_[src_seg()], r_[SI]));
                r_[SI] = uint16_t(r_[SI] + delta(1)); r_[DI] = uint16_t(r_[DI] + delta(1)); return true;
            case 0xA5: mem_put16(s_[ES], r_[DI], mem_get16(s_[src_seg()], r_[SI]));
                r_[SI] = uint16_t(r_[SI] + delta(2)); r_[DI] = uint16_t(r_[DI] + delta(2)); return true;
            case 0xA6: alu<false>(7, mem_get8(s_[src_seg()], r_[SI]), mem_get8(s_[ES], r_[DI]));
                r_[SI] = uint16_t(r_[SI] + delta(1)); r_[DI] = uint16_t(r_[DI] + delta(1)); return false;
            case 0xA7: alu<true>(7, mem_get16(s_[src_seg()], r_[SI]), mem_get16(s_[ES], r_[DI]));
                r_[SI] = uint16_t(r_[SI] + delta(2)); r_[DI] = uint16_t(r_[DI] + delta(2)); return false;
            case 0xAA: mem_put8(s_[ES], r_[DI], uint8_t(r_[AX])); r_[DI] = uint16_t(r_[DI] + delta(1)); return true;
            case 0xAB: mem_put16(s_[ES], r_[DI], r_[AX]); r_[DI] = uint16_t(r_[DI] + delta(2)); return true;
            case 0xAC: reg8(0) = mem_get8(s_[src_seg()], r_[SI]); r_[SI] = uint16_t(r_[SI] + delta(1)); return true;
            case 0xAD: r_[AX] = mem_get16(s_[src_seg()], r_[SI]); r_[SI] = uint16_t(r_[SI] + delta(2)); return true;
            case 0xAE: alu<false>(7, uint8_t(r_[AX]), mem_get8(s_[ES], r_[DI]));
                r_[DI] = uint16_t(r_[DI] + delta(1)); return false;
            case 0xAF: alu<true>(7, r_[AX], mem_get16(s_[ES], r_[DI]));
                r_[DI] = uint16_t(r_[DI] + delta(2)); return false;
            case 0x6C: mem_put8(s_[ES], r_[DI], pc_inportb(r_[DX])); r_[DI] = uint16_t(r_[DI] + delta(1)); return true;
            case 0x6D: mem_put16(s_[ES], r_[DI], in16(r_[DX])); r_[DI] = uint16_t(r_[DI] + delta(2)); return true;
            case 0x6E: pc_outportb(r_[DX], mem_get8(s_[src_seg()], r_[SI])); r_[SI] = uint16_t(r_[SI] + delta(1)); return true;
            default: out16(r_[DX], mem_get16(s_[src_seg()], r_[SI])); r_[SI] = uint16_t(r_[SI] + delta(2)); return true;
        }
    }
    static bool compares(uint8_t op) { return op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF; }
    void string_op(uint8_t op, int rep) {
        if (rep == 0) {
            string_step(op);
            return;
        }
        while (r_[CX] != 0) {
            string_step(op);
            r_[CX] = uint16_t(r_[CX] - 1);
            if (compares(op) && flag(CPU_FLAG_ZF) != (rep == 0xF3)) break;
        }
    }
    static uint16_t in16(uint16_t port) { return uint16_t(pc_inportb(port) | (pc_inportb(uint16_t(port + 1)) << 8)); }
    static void out16(uint16_t port, uint16_t v) {
        pc_outportb(port, uint8_t(v));
        pc_outportb(uint16_t(port + 1), uint8_t(v >> 8));
    }

    // --- Group 3: TEST, NOT, NEG, MUL, IMUL, DIV, IDIV ---
    template <bool W>
    void group3() {
        constexpr uint32_t mask = W ? 0xFFFF : 0xFF;
        const unsigned op = unsigned(reg_field());
        const uint32_t a = W ? rm16() : rm8();
        switch (op) {
            case 0:
            case 1: {
                const uint32_t imm = W ? fetch16() : fetch8();
                alu<W>(4, a, imm);
                return;
            }
            case 2:
                if (W) set_rm16(uint16_t(~a)); else set_rm8(uint8_t(~a));
                return;
            case 3: {
                const uint32_t res = alu<W>(5, 0, a);
                if (W) set_rm16(uint16_t(res)); else set_rm8(uint8_t(res));
                return;
            }
            case 4: {  // MUL
                if (W) {
                    const uint32_t res = uint32_t(r_[AX]) * a;
                    r_[AX] = uint16_t(res);
                    r_[DX] = uint16_t(res >> 16);
                    mul_flags<true>(res & 0xFFFF, (res >> 16) != 0);
                } else {
                    const uint32_t res = uint32_t(reg8(0)) * a;
                    r_[AX] = uint16_t(res);
                    mul_flags<false>(res & 0xFF, (res >> 8) != 0);
                }
                return;
            }
            case 5: {  // IMUL
                if (W) {
                    const int32_t res = int32_t(int16_t(r_[AX])) * int32_t(int16_t(a));
                    r_[AX] = uint16_t(res);
                    r_[DX] = uint16_t(uint32_t(res) >> 16);
                    mul_flags<true>(uint32_t(res) & 0xFFFF, res != int32_t(int16_t(res)));
                } else {
                    const int32_t res = int32_t(int8_t(reg8(0))) * int32_t(int8_t(a));
                    r_[AX] = uint16_t(res);
                    mul_flags<false>(uint32_t(res) & 0xFF, res != int32_t(int8_t(res)));
                }
                return;
            }
            case 6: {  // DIV
                if (a == 0) divide_error();
                if (W) {
                    const uint32_t n = (uint32_t(r_[DX]) << 16) | r_[AX];
                    const uint32_t q = n / a;
                    if (q > mask) divide_error();
                    r_[AX] = uint16_t(q);
                    r_[DX] = uint16_t(n % a);
                } else {
                    const uint32_t n = r_[AX];
                    const uint32_t q = n / a;
                    if (q > mask) divide_error();
                    reg8(0) = uint8_t(q);
                    reg8(4) = uint8_t(n % a);
                }
                return;
            }
            default: {  // IDIV
                if (a == 0) divide_error();
                if (W) {
                    const int64_t n = int32_t((uint32_t(r_[DX]) << 16) | r_[AX]);
                    const int64_t d = int16_t(a);
                    const int64_t q = n / d;
                    if (q > 32767 || q < -32768) divide_error();
                    r_[AX] = uint16_t(q);
                    r_[DX] = uint16_t(n % d);
                } else {
                    const int32_t n = int16_t(r_[AX]);
                    const int32_t d = int8_t(a);
                    const int32_t q = n / d;
                    if (q > 127 || q < -128) divide_error();
                    reg8(0) = uint8_t(q);
                    reg8(4) = uint8_t(n % d);
                }
                return;
            }
        }
    }
    template <bool W>
    void mul_flags(uint32_t low, bool high) {
        set_arith(uint16_t(szp<W>(low) | (high ? (CPU_FLAG_CF | CPU_FLAG_OF) : 0)));
    }

    // IMUL r16, r/m16, imm (80186).
    void imul3(int16_t imm) {
        const int32_t res = int32_t(int16_t(rm16())) * imm;
        r_[reg_field()] = uint16_t(res);
        mul_flags<true>(uint32_t(res) & 0xFFFF, res != int32_t(int16_t(res)));
    }

    // --- Decimal adjustments ---
    void daa() {
        uint8_t al = reg8(0);
        const uint8_t old = al;
        const bool old_cf = flag(CPU_FLAG_CF);
        bool cf = false, af = false;
        if ((al & 0x0F) > 9 || flag(CPU_FLAG_AF)) {
            cf = old_cf || al > 0xF9;
            al = uint8_t(al + 6);
            af = true;
        }
        if (old > 0x99 || old_cf) {
            al = uint8_t(al + 0x60);
            cf = true;
        }
        reg8(0) = al;
        set_arith(uint16_t(szp<false>(al) | (cf ? CPU_FLAG_CF : 0) | (af ? CPU_FLAG_AF : 0)));
    }
    void das() {
        uint8_t al = reg8(0);
        const uint8_t old = al;
        const bool old_cf = flag(CPU_FLAG_CF);
        bool cf = false, af = false;
        if ((al & 0x0F) > 9 || flag(CPU_FLAG_AF)) {
            cf = old_cf || al < 6;
            al = uint8_t(al - 6);
            af = true;
        }
        if (old > 0x99 || old_cf) {
            al = uint8_t(al - 0x60);
            cf = true;
        }
        reg8(0) = al;
        set_arith(uint16_t(szp<false>(al) | (cf ? CPU_FLAG_CF : 0) | (af ? CPU_FLAG_AF : 0)));
    }
    // AAA and AAS as the 8086 does them: AL alone is adjusted by 6 (no
    // carry into AH), AH by 1.
    void aaa_aas(bool sub) {
        bool adjust = (reg8(0) & 0x0F) > 9 || flag(CPU_FLAG_AF);
        if (adjust) {
            reg8(0) = uint8_t(sub ? reg8(0) - 6 : reg8(0) + 6);
            reg8(4) = uint8_t(sub ? reg8(4) - 1 : reg8(4) + 1);
        }
        reg8(0) &= 0x0F;
        set_arith(uint16_t(szp<false>(reg8(0)) | (adjust ? (CPU_FLAG_AF | CPU_FLAG_CF) : 0)));
    }

    void step();
};

template <bool Block>
CpuResult Cpu<Block>::run(uint64_t budget) {
    CpuResult result;
    set_code();
    uint64_t n = 0;
    try {
        for (;;) {
            if constexpr (Block) {
                if (ip_ >= block_->size) {
                    if (ip_ != block_->size) {
                        start_ip_ = ip_;
                        throw Fault{"a jump outside the block"};
                    }
                    result.stop = CpuStop::end;
                    break;
                }
                // The time passes; what runs meanwhile (a mouse event
                // routine) leaves this block's registers as they are.
                if ((n & 0xFFFF) == 0xFFFF) cpu_time_passes();
                // The block's own marks.
                if (code_[ip_] == cpu_block_prefix && code_[ip_ + 1] == cpu_block_exit) {
                    result.code = uint16_t(code_[ip_ + 2] | (code_[ip_ + 3] << 8));
                    ip_ = uint16_t(ip_ + 4);
                    result.stop = CpuStop::exit;
                    ++n;
                    break;
                }
            } else {
                if (n >= budget) {
                    result.stop = CpuStop::budget;
                    break;
                }
            }
            start_ip_ = ip_;
            step();
            ++n;
            if (!Block && code_ == nullptr) {  // HLT
                result.stop = CpuStop::halt;
                break;
            }
        }
    } catch (const Fault& f) {
        result.stop = CpuStop::fault;
        result.fault = f.what;
        result.fault_ip = start_ip_;
        ip_ = start_ip_;
    }
    result.executed = n;
    store(out_);
    return result;
}

template <bool Block>
void Cpu<Block>::step() {
    seg_override_ = NO_SEG;
    binding_ = -1;
    int rep = 0;
    uint8_t op;
    for (;;) {
        op = fetch8();
        switch (op) {
            case 0x26: seg_override_ = ES; continue;
            case 0x2E: seg_override_ = CS; continue;
            case 0x36: seg_override_ = SS; continue;
            case 0x3E: seg_override_ = DS; continue;
            case 0xF0: continue;  // LOCK: one processor, nothing to lock
            case 0xF2:
            case 0xF3: rep = op; continue;
            case cpu_block_prefix:
                if constexpr (Block) {
                    const uint8_t k = fetch8();
                    if (k >= block_->binding_count) throw Fault{"a C variable the block does not name"};
                    binding_ = k;
                    continue;
                }
                throw Fault{"an invalid instruction (F1h)"};
            default: break;
        }
        break;
    }

    if (op < 0x40 && (op & 7) < 6) {  // the ALU rows
        const unsigned alu_op = op >> 3;
        switch (op & 7) {
            case 0: modrm(false); { const uint32_t r = alu<false>(alu_op, rm8(), reg8(reg_field())); if (alu_op != 7) set_rm8(uint8_t(r)); } return;
            case 1: modrm(true); { const uint32_t r = alu<true>(alu_op, rm16(), r_[reg_field()]); if (alu_op != 7) set_rm16(uint16_t(r)); } return;
            case 2: modrm(false); { const uint32_t r = alu<false>(alu_op, reg8(reg_field()), rm8()); if (alu_op != 7) reg8(reg_field()) = uint8_t(r); } return;
            case 3: modrm(true); { const uint32_t r = alu<true>(alu_op, r_[reg_field()], rm16()); if (alu_op != 7) r_[reg_field()] = uint16_t(r); } return;
            case 4: { const uint32_t r = alu<false>(alu_op, reg8(0), fetch8()); if (alu_op != 7) reg8(0) = uint8_t(r); } return;
            default: { const uint32_t r = alu<true>(alu_op, r_[AX], fetch16()); if (alu_op != 7) r_[AX] = uint16_t(r); } return;
        }
    }

    switch (op) {
        case 0x06: push(s_[ES]); return;
        case 0x07: s_[ES] = pop(); return;
        case 0x0E: push(s_[CS]); return;
        case 0x16: push(s_[SS]); return;
        case 0x17: s_[SS] = pop(); return;
        case 0x1E: push(s_[DS]); return;
        case 0x1F: s_[DS] = pop(); return;
        case 0x27: daa(); return;
        case 0x2F: das(); return;
        case 0x37: aaa_aas(false); return;
        case 0x3F: aaa_aas(true); return;
        case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
            r_[op & 7] = uint16_t(inc_dec<true>(r_[op & 7], false)); return;
        case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
            r_[op & 7] = uint16_t(inc_dec<true>(r_[op & 7], true)); return;
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
            // PUSH SP pushes SP as it is after the decrement (8086, 80186).
            if (op == 0x54) { push(uint16_t(r_[SP] - 2)); return; }
            push(r_[op & 7]); return;
        case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
            { const uint16_t v = pop(); r_[op & 7] = v; } return;
        case 0x60: {  // PUSHA
            const uint16_t sp = r_[SP];
            push(r_[AX]); push(r_[CX]); push(r_[DX]); push(r_[BX]);
            push(sp); push(r_[BP]); push(r_[SI]); push(r_[DI]);
            return;
        }
        case 0x61:  // POPA (the SP word is skipped)
            r_[DI] = pop(); r_[SI] = pop(); r_[BP] = pop(); pop();
            r_[BX] = pop(); r_[DX] = pop(); r_[CX] = pop(); r_[AX] = pop();
            return;
        case 0x62: {  // BOUND
            modrm(true);
            if (!rm_is_mem()) throw Fault{"BOUND with a register operand"};
            const int16_t v = int16_t(r_[reg_field()]);
            const int16_t low = int16_t(rm16());
            const int16_t high = int16_t(rm16_at(2));
            // Interrupt 5 would return to the BOUND itself; no service of the
            // PC handles it, so the block stops there.
            if (v < low || v > high) throw Fault{"BOUND: the index is outside its bounds (interrupt 5)"};
            return;
        }
        case 0x68: push(fetch16()); return;
        case 0x69: { modrm(true); const int16_t imm = int16_t(fetch16()); imul3(imm); return; }
        case 0x6A: push(uint16_t(int8_t(fetch8()))); return;
        case 0x6B: { modrm(true); const int16_t imm = int8_t(fetch8()); imul3(imm); return; }
        case 0x6C: case 0x6D: case 0x6E: case 0x6F:
        case 0xA4: case 0xA5: case 0xA6: case 0xA7: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
            string_op(op, rep); return;
        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
        case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F:
            if (condition(op & 15)) jump_rel8(); else ip_ = uint16_t(ip_ + 1);
            return;
        case 0x80: case 0x82: {
            modrm(false);
            const unsigned alu_op = unsigned(reg_field());
            const uint32_t r = alu<false>(alu_op, rm8(), fetch8());
            if (alu_op != 7) set_rm8(uint8_t(r));
            return;
        }
        case 0x81: case 0x83: {
            modrm(true);
            const unsigned alu_op = unsigned(reg_field());
            const uint16_t imm = op == 0x81 ? fetch16() : uint16_t(int8_t(fetch8()));
            const uint32_t r = alu<true>(alu_op, rm16(), imm);
            if (alu_op != 7) set_rm16(uint16_t(r));
            return;
        }
        case 0x84: modrm(false); alu<false>(4, rm8(), reg8(reg_field())); return;
        case 0x85: modrm(true); alu<true>(4, rm16(), r_[reg_field()]); return;
        case 0x86: { modrm(false); const uint8_t t = rm8(); set_rm8(reg8(reg_field())); reg8(reg_field()) = t; return; }
        case 0x87: { modrm(true); const uint16_t t = rm16(); set_rm16(r_[reg_field()]); r_[reg_field()] = t; return; }
        case 0x88: modrm(false); set_rm8(reg8(reg_field())); return;
        case 0x89: modrm(true); set_rm16(r_[reg_field()]); return;
        case 0x8A: modrm(false); reg8(reg_field()) = rm8(); return;
        case 0x8B: modrm(true); r_[reg_field()] = rm16(); return;
        case 0x8C: modrm(true); set_rm16(s_[reg_field() & 3]); return;
        case 0x8D:  // LEA: the effective address itself
            modrm(true);
            if (!rm_is_mem()) throw Fault{"LEA with a register operand"};
            r_[reg_field()] = ea_offset_;
            return;
        case 0x8E: {
            modrm(true);
            const int s = reg_field() & 3;
            if (s == CS) throw Fault{"MOV CS (a jump the 80186 no longer makes)"};
            s_[s] = rm16();
            return;
        }
        case 0x8F: {
            // The operand's address uses SP after the pop, as on the 8086.
            const uint16_t v = pop();
            modrm(true);
            set_rm16(v);
            return;
        }
        case 0x90: return;
        case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
            const uint16_t t = r_[AX]; r_[AX] = r_[op & 7]; r_[op & 7] = t; return;
        }
        case 0x98: r_[AX] = uint16_t(int16_t(int8_t(reg8(0)))); return;
        case 0x99: r_[DX] = (r_[AX] & 0x8000) ? 0xFFFF : 0; return;
        case 0x9A: {  // CALL far
            const uint16_t off = fetch16(), seg = fetch16();
            if constexpr (Block) far_transfer(seg, off);
            push(s_[CS]); push(ip_);
            far_transfer(seg, off);
            return;
        }
        case 0x9B: return;  // WAIT: no coprocessor to wait for
        case 0x9C: push(uint16_t(flags_ | CPU_FLAGS_FIXED)); return;
        case 0x9D: flags_ = uint16_t((pop() & 0x0FD5) | CPU_FLAGS_FIXED); return;
        case 0x9E: flags_ = uint16_t((flags_ & 0xFF00) | (reg8(4) & 0xD5) | 0x02); return;
        case 0x9F: reg8(4) = uint8_t(flags_); return;
        case 0xA0: { const uint16_t off = fetch16(); ea_ = mem_ref(DS, off, 1); reg8(0) = get8(ea_); return; }
        case 0xA1: { const uint16_t off = fetch16(); ea_ = mem_ref(DS, off, 2); r_[AX] = get16(ea_); return; }
        case 0xA2: { const uint16_t off = fetch16(); ea_ = mem_ref(DS, off, 1); put8(ea_, reg8(0)); return; }
        case 0xA3: { const uint16_t off = fetch16(); ea_ = mem_ref(DS, off, 2); put16(ea_, r_[AX]); return; }
        case 0xA8: alu<false>(4, reg8(0), fetch8()); return;
        case 0xA9: alu<true>(4, r_[AX], fetch16()); return;
        case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
            reg8(op & 7) = fetch8(); return;
        case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
            r_[op & 7] = fetch16(); return;
        case 0xC0: case 0xC1: case 0xD0: case 0xD1: case 0xD2: case 0xD3: {
            const bool w = op & 1;
            modrm(w);
            const unsigned sop = unsigned(reg_field());
            const unsigned count = op <= 0xC1 ? fetch8() : (op <= 0xD1 ? 1u : (r_[CX] & 0xFF));
            if (w) set_rm16(uint16_t(shift<true>(sop, rm16(), count)));
            else set_rm8(uint8_t(shift<false>(sop, rm8(), count)));
            return;
        }
        case 0xC2: { const uint16_t n = fetch16(); ip_ = pop(); r_[SP] = uint16_t(r_[SP] + n); return; }
        case 0xC3: ip_ = pop(); return;
        case 0xC4: case 0xC5: {  // LES, LDS
            modrm(true);
            if (!rm_is_mem()) throw Fault{"LES/LDS with a register operand"};
            const uint16_t off = rm16();
            const uint16_t seg = rm16_at(2);
            r_[reg_field()] = off;
            s_[op == 0xC4 ? ES : DS] = seg;
            return;
        }
        case 0xC6: modrm(false); set_rm8(fetch8()); return;
        case 0xC7: modrm(true); set_rm16(fetch16()); return;
        case 0xC8: {  // ENTER
            const uint16_t size = fetch16();
            const unsigned level = fetch8() & 0x1F;
            push(r_[BP]);
            const uint16_t frame = r_[SP];
            if (level > 0) {
                for (unsigned i = 1; i < level; ++i) {
                    r_[BP] = uint16_t(r_[BP] - 2);
                    push(mem_get16(s_[SS], r_[BP]));
                }
                push(frame);
            }
            r_[BP] = frame;
            r_[SP] = uint16_t(r_[SP] - size);
            return;
        }
        case 0xC9: r_[SP] = r_[BP]; r_[BP] = pop(); return;
        case 0xCA: case 0xCB: {
            if constexpr (Block) far_transfer(0, 0);
            const uint16_t n = op == 0xCA ? fetch16() : 0;
            const uint16_t off = pop(), seg = pop();
            r_[SP] = uint16_t(r_[SP] + n);
            far_transfer(seg, off);
            return;
        }
        case 0xCC: interrupt(3); return;
        case 0xCD: interrupt(fetch8()); return;
        case 0xCE: if (flag(CPU_FLAG_OF)) interrupt(4); return;
        case 0xCF: {
            if constexpr (Block) far_transfer(0, 0);
            const uint16_t off = pop(), seg = pop();
            flags_ = uint16_t((pop() & 0x0FD5) | CPU_FLAGS_FIXED);
            far_transfer(seg, off);
            return;
        }
        case 0xD4: {  // AAM
            const uint8_t base = fetch8();
            if (base == 0) divide_error();
            const uint8_t al = reg8(0);
            reg8(4) = uint8_t(al / base);
            reg8(0) = uint8_t(al % base);
            set_arith(szp<false>(reg8(0)));
            return;
        }
        case 0xD5: {  // AAD
            const uint8_t base = fetch8();
            reg8(0) = uint8_t(reg8(0) + reg8(4) * base);
            reg8(4) = 0;
            set_arith(szp<false>(reg8(0)));
            return;
        }
        case 0xD6: reg8(0) = flag(CPU_FLAG_CF) ? 0xFF : 0x00; return;  // SALC
        case 0xD7: {  // XLAT
            ea_ = mem_ref(DS, uint16_t(r_[BX] + reg8(0)), 1);
            reg8(0) = get8(ea_);
            return;
        }
        case 0xE0: case 0xE1: case 0xE2: {
            r_[CX] = uint16_t(r_[CX] - 1);
            bool go = r_[CX] != 0;
            if (op == 0xE0) go = go && !flag(CPU_FLAG_ZF);
            if (op == 0xE1) go = go && flag(CPU_FLAG_ZF);
            if (go) jump_rel8(); else ip_ = uint16_t(ip_ + 1);
            return;
        }
        case 0xE3: if (r_[CX] == 0) jump_rel8(); else ip_ = uint16_t(ip_ + 1); return;
        case 0xE4: reg8(0) = pc_inportb(fetch8()); return;
        case 0xE5: r_[AX] = in16(fetch8()); return;
        case 0xE6: pc_outportb(fetch8(), reg8(0)); return;
        case 0xE7: out16(fetch8(), r_[AX]); return;
        case 0xE8: { const uint16_t d = fetch16(); push(ip_); ip_ = uint16_t(ip_ + d); return; }
        case 0xE9: { const uint16_t d = fetch16(); ip_ = uint16_t(ip_ + d); return; }
        case 0xEA: { const uint16_t off = fetch16(), seg = fetch16(); far_transfer(seg, off); return; }
        case 0xEB: jump_rel8(); return;
        case 0xEC: reg8(0) = pc_inportb(r_[DX]); return;
        case 0xED: r_[AX] = in16(r_[DX]); return;
        case 0xEE: pc_outportb(r_[DX], reg8(0)); return;
        case 0xEF: out16(r_[DX], r_[AX]); return;
        case 0xF4:  // HLT
            if constexpr (Block) {
                cpu_halt();  // until the next interrupt: the timer's comes within a tick
            } else {
                code_ = nullptr;
            }
            return;
        case 0xF5: flags_ ^= CPU_FLAG_CF; return;
        case 0xF6: modrm(false); group3<false>(); return;
        case 0xF7: modrm(true); group3<true>(); return;
        case 0xF8: set_flag(CPU_FLAG_CF, false); return;
        case 0xF9: set_flag(CPU_FLAG_CF, true); return;
        case 0xFA: set_flag(CPU_FLAG_IF, false); return;
        case 0xFB: set_flag(CPU_FLAG_IF, true); return;
        case 0xFC: set_flag(CPU_FLAG_DF, false); return;
        case 0xFD: set_flag(CPU_FLAG_DF, true); return;
        case 0xFE: {
            modrm(false);
            const int sub = reg_field();
            if (sub > 1) throw Fault{"an invalid instruction (FEh with a reg field above 1)"};
            set_rm8(uint8_t(inc_dec<false>(rm8(), sub == 1)));
            return;
        }
        case 0xFF: {
            modrm(true);
            switch (reg_field()) {
                case 0: set_rm16(uint16_t(inc_dec<true>(rm16(), false))); return;
                case 1: set_rm16(uint16_t(inc_dec<true>(rm16(), true))); return;
                case 2: { const uint16_t t = rm16(); push(ip_); ip_ = t; return; }
                case 3: {
                    const uint16_t off = rm16(), seg = rm16_at(2);
                    if constexpr (Block) far_transfer(seg, off);
                    push(s_[CS]); push(ip_);
                    far_transfer(seg, off);
                    return;
                }
                case 4: ip_ = rm16(); return;
                case 5: { const uint16_t off = rm16(), seg = rm16_at(2); far_transfer(seg, off); return; }
                case 6: push(rm16()); return;
                default: throw Fault{"an invalid instruction (FFh /7)"};
            }
        }
        default:
            if (op >= 0xD8 && op <= 0xDF) throw Fault{"a coprocessor (8087) instruction"};
            throw Fault{"an invalid instruction"};
    }
}

}  // namespace

CpuResult cpu_run_block(CpuRegs& regs, const CpuBlock& block) {
    Cpu<true> cpu(regs, &block);
    return cpu.run(0);
}

CpuResult cpu_run_memory(CpuRegs& regs, uint64_t budget) {
    Cpu<false> cpu(regs, nullptr);
    return cpu.run(budget);
}
