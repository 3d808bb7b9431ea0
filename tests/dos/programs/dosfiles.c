/* A program for DOS that keeps its files as DOS programs did: names with a
   drive letter and backslashes in capitals for files that lie in lower case
   on the host, a report printed on PRN, NUL as a sink, findfirst over the
   drive, DOS's own file functions through intdosx, and a name that leaves
   the drive. Each result is one line on standard output. Drive D: is the
   test's folder holding dir\file.txt. */
#include <stdio.h>
#include <string.h>
#include <errno.h>
#include <io.h>
#include <dir.h>
#include <dos.h>
#include <alloc.h>
#include <fcntl.h>

static void show_file(void)
{
    char line[80];
    FILE *f = fopen("D:\\DIR\\FILE.TXT", "r");
    if (f == NULL) { printf("open: failed\n"); return; }
    if (fgets(line, sizeof line, f) == NULL) line[0] = 0;
    fclose(f);
    line[strcspn(line, "\r\n")] = 0;
    printf("read: %s\n", line);
}

static void write_files(void)
{
    FILE *f = fopen("d:\\dir\\Report.Dat", "w");
    FILE *prn, *nul;
    int h;
    fputs("made by a DOS program\n", f);
    fclose(f);
    prn = fopen("PRN", "w");
    fputs("PRINTED\r\n", prn);
    fclose(prn);
    nul = fopen("NUL", "w");
    printf("nul: %d\n", fputs("into nothing", nul) >= 0);
    fclose(nul);
    nul = fopen("D:\\DIR\\NUL.TXT", "r");
    printf("nul read: %d\n", getc(nul));
    fclose(nul);
    h = open("D:\\DIR\\HANDLE.BIN", O_WRONLY | O_CREAT | O_BINARY, S_IREAD | S_IWRITE);
    write(h, "12345", 5);
    close(h);
    h = open("D:\\DIR\\HANDLE.BIN", O_RDONLY | O_BINARY);
    printf("length: %ld eof: %d\n", filelength(h), eof(h));
    lseek(h, 0L, SEEK_END);
    printf("at end: %d\n", eof(h));
    close(h);
    printf("rename: %d\n", rename("D:\\DIR\\HANDLE.BIN", "D:\\DIR\\H.BIN"));
    printf("remove: %d\n", remove("D:\\DIR\\H.BIN"));
}

static void refused(void)
{
    FILE *f = fopen("D:\\..\\ESCAPED.TXT", "w");
    printf("outside: %s errno=%s\n", f == NULL ? "refused" : "MADE", errno == ENOENT ? "ENOENT" : "other");
    if (f) fclose(f);
    printf("access: %d %d\n", access("D:\\DIR\\FILE.TXT", 0), access("D:\\DIR\\NONE.TXT", 0));
}

static void list_drive(void)
{
    struct ffblk ff;
    int done;
    printf("find:");
    for (done = findfirst("D:\\DIR\\*.*", &ff, 0); !done; done = findnext(&ff))
        printf(" %s/%ld", ff.ff_name, ff.ff_fsize);
    printf("\n");
}

static void folders(void)
{
    char cwd[MAXPATH], drive[MAXDRIVE], dir[MAXDIR], name[MAXFILE], ext[MAXEXT];
    unsigned attr = 0;
    int flags;
    setdisk(3);
    chdir("\\DIR");
    getcwd(cwd, sizeof cwd);
    printf("cwd: %s disk=%d\n", cwd, getdisk());
    mkdir("SUB");
    printf("mkdir: %d\n", _dos_getfileattr("D:\\DIR\\SUB", &attr) == 0 && (attr & FA_DIREC));
    printf("rmdir: %d\n", rmdir("SUB"));
    _dos_setfileattr("FILE.TXT", FA_RDONLY);
    _dos_getfileattr("FILE.TXT", &attr);
    printf("readonly: %d\n", attr & FA_RDONLY);
    _dos_setfileattr("FILE.TXT", FA_ARCH);
    flags = fnsplit("C:\\GAMES\\SNAKE.EXE", drive, dir, name, ext);
    printf("fnsplit: %s %s %s %s %d\n", drive, dir, name, ext, flags);
    fnmerge(cwd, "A:", "\\SAVE\\", "GAME", ".SAV");
    printf("fnmerge: %s\n", cwd);
}

/* DOS's functions through intdosx: create, write, seek, read back, close,
   then a search through the DTA. Buffers lie in the PC's memory. */
static void int21(void)
{
    union REGS r;
    struct SREGS s;
    char far *buf = farmalloc(256);
    char far *dta = farmalloc(64);
    unsigned handle, seg = FP_SEG(buf), off = FP_OFF(buf);
    segread(&s);
    s.ds = seg;
    strcpy(buf, "D:\\DIR\\INT21.TXT");
    r.h.ah = 0x3C; r.x.cx = 0; r.x.dx = off;
    intdosx(&r, &r, &s);
    handle = r.x.ax;
    strcpy(buf + 64, "through DOS");
    r.h.ah = 0x40; r.x.bx = handle; r.x.cx = 11; r.x.dx = off + 64;
    intdosx(&r, &r, &s);
    printf("written: %u\n", r.x.ax);
    r.h.ah = 0x42; r.h.al = 0; r.x.bx = handle; r.x.cx = 0; r.x.dx = 8;
    intdosx(&r, &r, &s);
    r.h.ah = 0x3F; r.x.bx = handle; r.x.cx = 10; r.x.dx = off + 128;
    intdosx(&r, &r, &s);
    buf[128 + r.x.ax] = 0;
    printf("read back: %s\n", buf + 128);
    r.h.ah = 0x3E; r.x.bx = handle;
    intdosx(&r, &r, &s);
    s.ds = FP_SEG(dta);
    r.h.ah = 0x1A; r.x.dx = FP_OFF(dta);
    intdosx(&r, &r, &s);
    s.ds = seg;
    strcpy(buf, "D:\\DIR\\*.TXT");
    r.h.ah = 0x4E; r.x.cx = 0; r.x.dx = off;
    intdosx(&r, &r, &s);
    printf("dta:");
    while (!r.x.cflag) {
        printf(" %s", dta + 30);
        r.h.ah = 0x4F;
        intdosx(&r, &r, &s);
    }
    printf(" end=%02X\n", r.x.ax);
    strcpy(buf, "D:\\..\\X.TXT");
    r.h.ah = 0x3C; r.x.cx = 0; r.x.dx = off;
    intdosx(&r, &r, &s);
    printf("outside: carry=%d error=%u\n", r.x.cflag, r.x.ax);
}

int main(void)
{
    show_file();
    write_files();
    refused();
    list_drive();
    folders();
    int21();
    /* A printout whose stream is never closed reaches the printer too. */
    fputs("LEFT OPEN\r\n", fopen("LPT1:", "w"));
    return 0;
}
