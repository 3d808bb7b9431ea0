/* Turbo C's runtime names, one line each, on the emulated PC. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <conio.h>
#include <alloc.h>
#include <bios.h>
#include <dir.h>
#include <dos.h>
#include <time.h>

int main(void)
{
    struct ffblk f;
    char drive[MAXDRIVE], dir[MAXDIR], name[MAXFILE], ext[MAXEXT], path[MAXPATH];
    unsigned long before, after;
    void far *block;
    clock_t start;
    int flags, found;
    char swapped[5];
    struct COUNTRY c;
    struct dfree space, none;
    struct find_t entry;
    unsigned drive_no;
    char date[9], now[9];
    struct REGPACK pack;
    int opened;
    FILE *extra;
    struct fatinfo fat;

    before = farcoreleft();
    block = farmalloc(16000L);
    after = farcoreleft();
    printf("core: %d %d %d\n", before - after >= 16000L && before - after < 16100L, coreleft() <= 0xFFFFu,
           farheapcheck() == _HEAPOK);
    farfree(block);
    printf("rot: %04x %04x %08lx %08lx %02x %02x\n", _rotl(0x8001, 1), _rotr(0x8001, 4), _lrotl(0x80000001UL, 4),
           _lrotr(0x12345678UL, 8), _crotl(0x81, 1), _crotr(0x81, 1));

    flags = fnsplit("C:\\GAMES\\SNAKE.CFG", drive, dir, name, ext);
    printf("split: %s|%s|%s|%s %d\n", drive, dir, name, ext, flags == (DRIVE | DIRECTORY | FILENAME | EXTENSION));
    fnmerge(path, "A:", "\\DATA\\", "SCORES", ".DAT");
    printf("merge: %s\n", path);

    found = findfirst("C:\\*.*", &f, FA_LABEL);
    printf("label: %d %s %d\n", found, found == 0 ? f.ff_name : "-", found == 0 ? f.ff_attrib : -1);

    start = clock();
    sleep(2);
    printf("slept: %d\n", (int)(clock() - start));

    opened = flushall();
    extra = fopen("C.TMP", "w");
    printf("flush: %d %d\n", opened >= 3, flushall() - opened);
    fclose(extra);
    printf("bios: %d %d %d\n", biosmemory(), (biosequip() >> 4) & 3, _bios_memsize());
    swab("ABCD", swapped, 4);
    swapped[4] = 0;
    printf("misc: %s %d %d %d\n", swapped, strncmpi("HELLO", "help", 3), _osmajor, setcbrk(1) + getcbrk());
    printf("country: %s %s\n", country(0, &c) ? c.co_curr : "-", c.co_dtsep);
    getdfree(0, &space);
    getdfree(25, &none);
    _dos_getdrive(&drive_no);
    printf("disk: %u %u %d %u %u\n", space.df_bsec, space.df_sclus, space.df_total >= space.df_avail, none.df_sclus,
           drive_no);
    _strdate(date);
    _strtime(now);
    printf("found: %s %d %d%d\n", searchpath("rtnames") ? searchpath("rtnames") : "-",
           _dos_findfirst("RTN*.*", _A_NORMAL, &entry) == 0 && strcmp(entry.name, "RTNAMES") == 0,
           date[2] == '/' && date[5] == '/' && strlen(date) == 8, now[2] == ':' && strlen(now) == 8);
    pack.r_ax = 0x0F00;  /* video: the mode in AL, the columns in AH */
    intr(0x10, &pack);
    setverify(1);
    getfatd(&fat);
    _makepath(path, "c", "\\data", "list", "txt");
    _splitpath(path, drive, dir, name, ext);
    printf("calls: %d %04x %d %d %d %s %s|%s|%s|%s\n", bdos(0x19, 0, 0) & 0xFF, pack.r_ax, getverify(), fat.fi_sclus,
           fat.fi_bysec, path, drive, dir, name, ext);
    printf("pass: [%s]\n", getpass("Password: "));
    fopen("A.TMP", "w");
    fopen("B.TMP", "w");
    remove("NOSUCH.DAT");
    printf("tail: %d %d %s %d\n", fcloseall(), _doserrno, strstr(_argv[0], "rtnames") ? "argv" : _argv[0], _argc);
    return 0;
}
