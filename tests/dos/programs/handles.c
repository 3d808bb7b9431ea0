/* A program that opens more files than DOS allowed (FILES= in CONFIG.SYS,
   20 by default, five of them the standard devices), and looks for the
   device NUL in folders that are and are not there. Each result is one line
   on standard output. Drive D: is the test's folder holding X.TXT and
   the folder DIR. */
#include <stdio.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <dir.h>
#include <dos.h>
#include <alloc.h>
#include <string.h>

/* DOS's open (int 21h function 3Dh) of name: the handle, or -(error). */
static int dos_open(const char *name)
{
    union REGS r;
    struct SREGS s;
    char far *buf = farmalloc(80);
    int result;
    segread(&s);
    s.ds = FP_SEG(buf);
    strcpy(buf, name);
    r.h.ah = 0x3D;
    r.h.al = 0;
    r.x.dx = FP_OFF(buf);
    intdosx(&r, &r, &s);
    result = r.x.cflag ? -(int)r.x.ax : (int)r.x.ax;
    if (!r.x.cflag) {
        r.h.ah = 0x3E;
        r.x.bx = result;
        intdosx(&r, &r, &s);
    }
    farfree(buf);
    return result;
}

int main(void)
{
    FILE *f[25];
    struct ffblk ff;
    int i, opened = 0, emfile = 0, h;
    for (i = 0; i < 25; i++) {
        errno = 0;
        f[i] = fopen("D:\\X.TXT", "r");
        if (f[i] != NULL) opened++;
        else if (errno == EMFILE) emfile++;
    }
    printf("fopen: %d opened, %d too many\n", opened, emfile);
    errno = 0;
    h = open("D:\\X.TXT", O_RDONLY);
    printf("open: %d %s\n", h < 0 ? -1 : 1, errno == EMFILE ? "EMFILE" : "-");
    printf("int 21h: %d\n", dos_open("D:\\X.TXT"));
    printf("findfirst: %d\n", findfirst("D:\\*.TXT", &ff, 0));
    for (i = 0; i < 25; i++)
        if (f[i] != NULL) fclose(f[i]);
    f[0] = fopen("D:\\X.TXT", "r");
    printf("again: %d\n", f[0] != NULL);
    fclose(f[0]);
    h = open("D:\\X.TXT", O_RDONLY);
    printf("int 21h after: %d\n", dos_open("D:\\X.TXT") > 0);
    close(h);

    f[0] = fopen("D:\\NOSUCH\\NUL", "w");
    printf("nosuch nul: %s\n", f[0] == NULL ? (errno == ENOENT ? "ENOENT" : "other") : "opened");
    if (f[0]) fclose(f[0]);
    f[0] = fopen("D:\\DIR\\NUL", "w");
    printf("dir nul: %s\n", f[0] != NULL ? "opened" : "refused");
    if (f[0]) fclose(f[0]);
    printf("access: %d %d %d\n", access("D:\\DIR\\NUL", 0), access("D:\\NOSUCH\\NUL", 0), access("Q:\\NUL", 0));
    printf("int 21h nul: %d %d\n", dos_open("D:\\NOSUCH\\NUL") , dos_open("D:\\DIR\\NUL.TXT") >= 0);
    return 0;
}
