// DOS's file services, interrupt 21h: handles over host files and devices,
// find first / find next through the DTA, folders, attributes, renaming.
// Names are resolved by dos_file_names.cpp. Errors come back as DOS's: carry
// set and the code in AX.
#include "dos_files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_critical_error.h"
#include "machine.h"
#include "vector_table.h"

namespace {

constexpr size_t max_path = 128;  // DOS paths are at most 67 characters

bool read_asciiz(uint16_t seg, uint16_t off, std::string& out) {
    out.clear();
    for (size_t i = 0; i < max_path; ++i) {
        uint8_t b = pc_peekb(seg, uint16_t(off + i));
        if (b == 0) return true;
        out.push_back(char(b));
    }
    return false;
}

void fail(Regs& r, uint16_t error) {
    r.x.ax = error;
    set_carry(r, true);
}

void done(Regs& r) { set_carry(r, false); }

void answer(Regs& r, uint16_t error) {
    if (error) fail(r, error);
    else done(r);
}

// The handle BX names, or null.
DosHandle* handle_of(Machine& m, uint16_t bx) {
    if (bx >= m.dos_handles.size() || !m.dos_handles[bx].open) return nullptr;
    return &m.dos_handles[bx];
}

// A free handle's number, or -1.
int free_handle(Machine& m) {
    for (size_t i = 0; i < m.dos_handles.size(); ++i)
        if (!m.dos_handles[i].open) return int(i);
    return -1;
}

// Opens (create: makes or empties) the name at DS:DX and hands out a handle.
void open_handle(Regs& r, SegRegs& s, bool create) {
    Machine& m = machine();
    std::string name;
    if (!read_asciiz(s.ds, r.x.dx, name)) return fail(r, doserr::path_not_found);
    const uint8_t access = create ? 2 : (r.h.al & 7);
    if (access > 2) return fail(r, doserr::invalid_access);
    const int slot = free_handle(m);
    if (slot < 0) return fail(r, doserr::too_many_open_files);
    DosPath p = dos_resolve(name, DosNameUse::file, create || access != 0);
    if (p.error) return fail(r, p.error);
    DosHandle h;
    h.open = true;
    h.access = access;
    if (p.device != DosDevice::none) {
        h.device = p.device;
    } else {
        int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
        if (create) flags |= O_CREAT | O_TRUNC;
        uint16_t error = 0;
        h.fd = dos_open_file(p, flags, error);
        if (h.fd < 0) return fail(r, error);
        if (create && (r.x.cx & dosattr::read_only)) fchmod(h.fd, 0444);
    }
    m.dos_handles[size_t(slot)] = h;
    r.x.ax = uint16_t(slot);
    done(r);
}

void close_handle(Regs& r) {
    Machine& m = machine();
    DosHandle* h = handle_of(m, r.x.bx);
    if (!h) return fail(r, doserr::invalid_handle);
    if (h->kit) return fail(r, doserr::access_denied);  // the kit's stream closes it
    if (h->fd >= 0 && h->access != 0) dos_stamp_file(h->fd);
    if (h->fd >= 0) close(h->fd);
    *h = DosHandle{};
    done(r);
}

void read_handle(Regs& r, SegRegs& s) {
    Machine& m = machine();
    DosHandle* h = handle_of(m, r.x.bx);
    if (!h) return fail(r, doserr::invalid_handle);
    if (h->access == 1) return fail(r, doserr::access_denied);
    // The buffer stays within its segment, as on the PC.
    const size_t n = std::min<size_t>(r.x.cx, 0x10000u - r.x.dx);
    std::string buf(n, '\0');
    size_t got = 0;
    if (h->device != DosDevice::none) {
        got = dos_device_read(h->device, reinterpret_cast<uint8_t*>(buf.data()), n);
    } else {
        ssize_t rc;
        do rc = ::read(h->fd, buf.data(), n);
        while (rc < 0 && errno == EINTR);
        if (rc < 0) return fail(r, doserr::access_denied);
        got = size_t(rc);
    }
    for (size_t i = 0; i < got; ++i) pc_pokeb(s.ds, uint16_t(r.x.dx + i), uint8_t(buf[i]));
    r.x.ax = uint16_t(got);
    done(r);
}

void write_handle(Regs& r, SegRegs& s) {
    Machine& m = machine();
    DosHandle* h = handle_of(m, r.x.bx);
    if (!h) return fail(r, doserr::invalid_handle);
    if (h->access == 0) return fail(r, doserr::access_denied);
    const size_t n = std::min<size_t>(r.x.cx, 0x10000u - r.x.dx);
    std::string buf(n, '\0');
    for (size_t i = 0; i < n; ++i) buf[i] = char(pc_peekb(s.ds, uint16_t(r.x.dx + i)));
    size_t put = 0;
    if (h->device != DosDevice::none) {
        put = dos_device_write(h->device, reinterpret_cast<const uint8_t*>(buf.data()), n);
    } else if (n == 0) {
        // A write of no bytes sets the file's end at the position.
        off_t at = lseek(h->fd, 0, SEEK_CUR);
        if (at < 0 || ftruncate(h->fd, at) != 0) return fail(r, doserr::access_denied);
    } else {
        while (put < n) {
            ssize_t rc = ::write(h->fd, buf.data() + put, n - put);
            if (rc < 0 && errno == EINTR) continue;
            if (rc <= 0) break;  // the disk is full: fewer bytes, as DOS reports it
            put += size_t(rc);
        }
    }
    r.x.ax = uint16_t(put);
    done(r);
}

void seek_handle(Regs& r) {
    Machine& m = machine();
    DosHandle* h = handle_of(m, r.x.bx);
    if (!h) return fail(r, doserr::invalid_handle);
    if (r.h.al > 2) return fail(r, 0x01);  // invalid function
    if (h->device != DosDevice::none) {
        r.x.ax = 0;
        r.x.dx = 0;
        return done(r);
    }
    const int32_t offset = int32_t((uint32_t(r.x.cx) << 16) | r.x.dx);
    const int whence = r.h.al == 0 ? SEEK_SET : r.h.al == 1 ? SEEK_CUR : SEEK_END;
    // From the start the offset is unsigned, as DOS takes CX:DX.
    const off_t by = r.h.al == 0 ? off_t(uint32_t(offset)) : off_t(offset);
    off_t at = lseek(h->fd, by, whence);
    if (at < 0) return fail(r, doserr::access_denied);
    r.x.ax = uint16_t(at);
    r.x.dx = uint16_t(uint64_t(at) >> 16);
    done(r);
}

void attributes(Regs& r, SegRegs& s) {
    std::string name;
    if (!read_asciiz(s.ds, r.x.dx, name)) return fail(r, doserr::path_not_found);
    if (r.h.al == 0) {
        uint8_t a = 0;
        uint16_t error = dos_get_attributes(name, a);
        if (error) return fail(r, error);
        r.x.cx = a;
        return done(r);
    }
    if (r.h.al == 1) return answer(r, dos_set_attributes(name, uint8_t(r.x.cx)));
    fail(r, 0x01);
}

// The DTA after a find: 21 reserved bytes (the search's handle in the
// first four), the attribute, time, date, size and the name.
void put_found(const Machine& m, DosSearchId id, const DosFound& f) {
    const FarPtr dta = m.dos_dta;
    auto byte = [&](uint16_t at, uint8_t v) { pc_pokeb(dta.seg, uint16_t(dta.off + at), v); };
    for (uint16_t i = 0; i < 21; ++i) byte(i, 0);
    for (uint16_t i = 0; i < 4; ++i) byte(i, uint8_t(id >> (8 * i)));
    byte(21, f.attributes);
    byte(22, uint8_t(f.time));
    byte(23, uint8_t(f.time >> 8));
    byte(24, uint8_t(f.date));
    byte(25, uint8_t(f.date >> 8));
    for (uint16_t i = 0; i < 4; ++i) byte(uint16_t(26 + i), uint8_t(f.size >> (8 * i)));
    for (uint16_t i = 0; i < 13; ++i) byte(uint16_t(30 + i), i < f.name.size() ? uint8_t(f.name[i]) : 0);
}

void find_first(Regs& r, SegRegs& s) {
    Machine& m = machine();
    std::string pattern;
    if (!read_asciiz(s.ds, r.x.dx, pattern)) return fail(r, doserr::path_not_found);
    DosSearchId id = 0;
    DosFound f;
    uint16_t error = dos_find_first(pattern, uint8_t(r.x.cx), id, f);
    if (error) return fail(r, error);
    put_found(m, id, f);
    r.x.ax = 0;
    done(r);
}

void find_next(Regs& r) {
    Machine& m = machine();
    DosSearchId id = 0;
    for (uint16_t i = 0; i < 4; ++i) id |= DosSearchId(pc_peekb(m.dos_dta.seg, uint16_t(m.dos_dta.off + i))) << (8 * i);
    DosFound f;
    uint16_t error = dos_find_next(id, f);
    if (error) return fail(r, error);
    put_found(m, id, f);
    r.x.ax = 0;
    done(r);
}

void current_directory(Regs& r, SegRegs& s) {
    const uint8_t drive = r.h.dl == 0 ? dos_current_drive() : uint8_t(r.h.dl - 1);
    std::string dir;
    uint16_t error = dos_current_directory(drive, dir);
    if (error) return fail(r, error);
    if (dir.size() > 63) dir.resize(63);
    for (size_t i = 0; i <= dir.size(); ++i)
        pc_pokeb(s.ds, uint16_t(r.x.si + i), i < dir.size() ? uint8_t(dir[i]) : 0);
    r.x.ax = 0x0100;  // what DOS leaves in AX
    done(r);
}

// Function 0Ah's line editing for CON: the line and its CR LF, given out
// over as many reads as the program makes.
size_t read_console(Machine& m, uint8_t* data, size_t n) {
    if (m.dos_console_line.empty()) {
        std::string line;
        for (;;) {
            uint8_t ch = dos_console_char("a line from CON (int 21h function 3Fh)");
            if (ch == 0) {  // an extended key: its scan code follows and is ignored
                dos_console_char("a line from CON (int 21h function 3Fh)");
                continue;
            }
            if (ch == '\r') break;
            if (ch == 0x08) {
                if (!line.empty()) {
                    line.pop_back();
                    video_teletype(0x08);
                    video_teletype(' ');
                    video_teletype(0x08);
                }
                continue;
            }
            if (line.size() >= 126) {
                video_teletype(0x07);
                continue;
            }
            line.push_back(char(ch));
            video_teletype(ch);
        }
        video_teletype('\r');
        video_teletype('\n');
        m.dos_console_line = line + "\r\n";
    }
    const size_t take = std::min(n, m.dos_console_line.size());
    std::memcpy(data, m.dos_console_line.data(), take);
    m.dos_console_line.erase(0, take);
    return take;
}

}  // namespace

int dos_open_file(const DosPath& p, int flags, uint16_t& error) {
    error = 0;
    if (p.error) {
        error = p.error;
        return -1;
    }
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    if (writing && p.read_only) {
        error = doserr::access_denied;
        return -1;
    }
    if (!p.found && !(flags & O_CREAT)) {
        error = doserr::file_not_found;
        return -1;
    }
    if (p.name.empty() || p.name.find_first_of("*?") != std::string::npos) {
        error = doserr::path_not_found;
        return -1;
    }
    // Without blocking, so that a FIFO on the host does not hold the
    // program up before it is refused below.
    int fd = openat(p.folder, p.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        error = dos_error_of(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder, a FIFO or a device file on the host is no DOS file.
        close(fd);
        error = doserr::access_denied;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

size_t dos_device_write(DosDevice d, const uint8_t* data, size_t n) {
    const int port = dos_device_printer(d);
    if (d == DosDevice::con) {
        for (size_t i = 0; i < n; ++i) video_teletype(data[i]);
        return n;
    }
    if (port < 0) return n;  // NUL, AUX
    const char* names[] = {"LPT1", "LPT2", "LPT3"};
    // The PC's own printer service takes the bytes in blocks; a program's
    // own interrupt 17h handler gets them one by one through the vector, as
    // DOS called the BIOS.
    const bool own_service = vector_service_at(vector_get(0x17)) >= 0;
    for (size_t i = 0; i < n;) {
        uint8_t status = 0;
        if (own_service) {
            i += printer_write(machine(), port, data + i, n - i, status);
            if (i == n) break;
        } else {
            Regs r{};
            SegRegs s{};
            r.h.ah = 0x00;
            r.h.al = data[i];
            r.x.dx = uint16_t(port);
            vector_raise(0x17, r, s);
            status = r.h.ah;
            if (!(status & 0x29)) {
                ++i;
                continue;
            }
        }
        // Time-out, I/O error, out of paper: the byte was not taken, and the
        // critical-error handler decides.
        const uint8_t error = (status & 0x20) ? criterr::out_of_paper : criterr::write_fault;
        const CriticalAction action = dos_critical_error(error, names[port % 3]);
        if (action == CriticalAction::retry) continue;
        if (action == CriticalAction::fail) return i;
        ++i;  // Ignore: the byte counts as written.
    }
    return n;
}

size_t dos_device_read(DosDevice d, uint8_t* data, size_t n) {
    if (d == DosDevice::con && n > 0) return read_console(machine(), data, n);
    return 0;
}

uint16_t dos_delete_file(std::string_view name) {
    DosPath p = dos_resolve(name, DosNameUse::file, true);
    if (p.error) return p.error;
    if (p.device != DosDevice::none) return doserr::access_denied;
    if (!p.found) return doserr::file_not_found;
    struct stat st;
    if (fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return dos_error_of(errno);
    if (!S_ISREG(st.st_mode)) return doserr::access_denied;
    if (unlinkat(p.folder, p.name.c_str(), 0) != 0) return dos_error_of(errno);
    return 0;
}

uint16_t dos_rename_file(std::string_view from, std::string_view to) {
    DosPath a = dos_resolve(from, DosNameUse::file, true);
    if (a.error) return a.error;
    if (a.device != DosDevice::none) return doserr::access_denied;
    if (!a.found) return doserr::file_not_found;
    DosPath b = dos_resolve(to, DosNameUse::file, true);
    if (b.error) return b.error;
    if (b.device != DosDevice::none) return doserr::access_denied;
    if (b.drive != a.drive) return doserr::not_same_device;
    if (b.found) return doserr::access_denied;  // DOS never renames over a file
    if (b.name.find_first_of("*?") != std::string::npos) return doserr::path_not_found;
    struct stat st;
    if (fstatat(a.folder, a.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return dos_error_of(errno);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return doserr::access_denied;
    if (renameat(a.folder, a.name.c_str(), b.folder, b.name.c_str()) != 0) return dos_error_of(errno);
    return 0;
}

uint16_t dos_get_attributes(std::string_view name, uint8_t& attributes) {
    DosPath p = dos_resolve(name, DosNameUse::file, false);
    if (p.error) return p.error;
    if (p.device != DosDevice::none) return doserr::file_not_found;
    if (!p.found) return doserr::file_not_found;
    struct stat st;
    if (fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return dos_error_of(errno);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return doserr::access_denied;
    const bool writable = !p.read_only && (st.st_mode & S_IWUSR);
    attributes = dos_attributes_of(st.st_mode, writable);
    return 0;
}

uint16_t dos_set_attributes(std::string_view name, uint8_t attributes) {
    DosPath p = dos_resolve(name, DosNameUse::file, true);
    if (p.error) return p.error;
    if (p.device != DosDevice::none || !p.found) return doserr::file_not_found;
    if (attributes & (dosattr::directory | dosattr::label)) return doserr::access_denied;
    int fd = openat(p.folder, p.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return dos_error_of(errno);
    struct stat st;
    uint16_t error = 0;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = doserr::access_denied;
    } else {
        mode_t mode = st.st_mode & 07777;
        mode = (attributes & dosattr::read_only) ? mode & ~mode_t(0222) : mode | S_IWUSR;
        if (fchmod(fd, mode) != 0) error = dos_error_of(errno);
    }
    close(fd);
    return error;
}

uint16_t dos_make_directory(std::string_view name) {
    DosPath p = dos_resolve(name, DosNameUse::file, true);
    if (p.error) return p.error;
    if (p.device != DosDevice::none || p.found) return doserr::access_denied;
    // mkdirat acts on the last part itself and never follows it.
    if (mkdirat(p.folder, p.name.c_str(), 0777) != 0) return dos_error_of(errno);
    return 0;
}

uint16_t dos_remove_directory(std::string_view name) {
    DosPath p = dos_resolve(name, DosNameUse::file, true);
    if (p.error) return p.error;
    if (p.device != DosDevice::none || !p.found) return doserr::path_not_found;
    // The current directory of a drive cannot go, as on DOS.
    const auto& current = machine().dos_directories[uint8_t(p.drive - 'A')];
    if (!current.empty() && current.size() >= p.parts.size() &&
        std::equal(p.parts.begin(), p.parts.end(), current.begin()))
        return doserr::current_directory;
    if (unlinkat(p.folder, p.name.c_str(), AT_REMOVEDIR) != 0) {
        // A link is not a folder to DOS; a folder that is not there neither.
        return errno == ENOTDIR || errno == ENOENT ? doserr::path_not_found : dos_error_of(errno);
    }
    return 0;
}

bool dos_file_services(Regs& r, SegRegs& s) {
    Machine& m = machine();
    std::string name;
    switch (r.h.ah) {
    case 0x0E:  // select drive DL (0 = A:): AL = the number of drive letters
        dos_select_drive(r.h.dl);
        r.h.al = dos_drive_count();
        return true;
    case 0x19:  // current drive: AL (0 = A:)
        r.h.al = dos_current_drive();
        return true;
    case 0x1A:  // set the DTA to DS:DX
        m.dos_dta = FarPtr{s.ds, r.x.dx};
        return true;
    case 0x2F:  // the DTA: ES:BX
        s.es = m.dos_dta.seg;
        r.x.bx = m.dos_dta.off;
        return true;
    case 0x39:  // create directory DS:DX
    case 0x3A:  // remove directory DS:DX
    case 0x3B:  // change directory DS:DX
    case 0x41:  // delete file DS:DX
        if (!read_asciiz(s.ds, r.x.dx, name)) {
            fail(r, doserr::path_not_found);
            return true;
        }
        answer(r, r.h.ah == 0x39   ? dos_make_directory(name)
                  : r.h.ah == 0x3A ? dos_remove_directory(name)
                  : r.h.ah == 0x3B ? dos_change_directory(name)
                                   : dos_delete_file(name));
        return true;
    case 0x3C:  // create file DS:DX with attributes CX: AX = handle
        open_handle(r, s, true);
        return true;
    case 0x3D:  // open file DS:DX, AL = access: AX = handle
        open_handle(r, s, false);
        return true;
    case 0x3E:  // close handle BX
        close_handle(r);
        return true;
    case 0x3F:  // read CX bytes from handle BX to DS:DX: AX = count
        read_handle(r, s);
        return true;
    case 0x40:  // write CX bytes from DS:DX to handle BX: AX = count
        write_handle(r, s);
        return true;
    case 0x42:  // move handle BX's position by CX:DX from AL (0 start, 1 here, 2 end): DX:AX
        seek_handle(r);
        return true;
    case 0x43:  // attributes of DS:DX: AL = 0 get (CX), 1 set from CX
        attributes(r, s);
        return true;
    case 0x47:  // current directory of drive DL (0 current, 1 A:) to DS:SI
        current_directory(r, s);
        return true;
    case 0x4E:  // find first DS:DX with attributes CX, into the DTA
        find_first(r, s);
        return true;
    case 0x4F:  // find next, from the DTA
        find_next(r);
        return true;
    case 0x56: {  // rename DS:DX to ES:DI
        std::string to;
        if (!read_asciiz(s.ds, r.x.dx, name) || !read_asciiz(s.es, r.x.di, to)) {
            fail(r, doserr::path_not_found);
            return true;
        }
        answer(r, dos_rename_file(name, to));
        return true;
    }
    default:
        return false;
    }
}

void dos_stamp_file(int fd) {
    const int64_t ms = clock_read(machine()).ms;
    const timespec at{time_t(ms / 1000), long(ms % 1000) * 1000000};
    const timespec both[2] = {at, at};
    futimens(fd, both);
}

int dos_handle_take(int fd, DosDevice device, uint8_t access) {
    Machine& m = machine();
    const int slot = free_handle(m);
    if (slot < 0) return -1;
    DosHandle& h = m.dos_handles[size_t(slot)];
    h = DosHandle{};
    h.open = true;
    h.fd = fd;
    h.device = fd >= 0 ? DosDevice::none : device;
    h.access = access;
    h.kit = true;
    return slot;
}

void dos_handle_give_back(int handle) {
    Machine* m = machine_if_booted();  // a stream closed after the PC's end has nothing to give back
    if (!m || handle < 0 || size_t(handle) >= m->dos_handles.size() || !m->dos_handles[size_t(handle)].kit) return;
    m->dos_handles[size_t(handle)] = DosHandle{};
}

void dos_files_boot(Machine& m) {
    m.dos_handles.assign(size_t(m.settings.files < 5 ? 5 : m.settings.files), DosHandle{});
    char here[PATH_MAX];
    m.dos_start_folder = getcwd(here, sizeof here) ? here : "";
    static constexpr DosDevice standard[5] = {DosDevice::con, DosDevice::con, DosDevice::con, DosDevice::aux,
                                              DosDevice::lpt1};
    for (int i = 0; i < 5; ++i) {
        DosHandle& h = m.dos_handles[size_t(i)];
        h.open = true;
        h.device = standard[i];
        h.access = 2;
    }
    m.dos_dta = FarPtr{layout::data_segment, 0x0080};
}

void dos_files_end(Machine& m) {
    for (DosHandle& h : m.dos_handles) {
        // DOS closed every handle at the program's end, stamping those written.
        if (h.fd >= 0 && h.access != 0) dos_stamp_file(h.fd);
        if (h.fd >= 0 && !h.kit) close(h.fd);
        h = DosHandle{};
    }
}
