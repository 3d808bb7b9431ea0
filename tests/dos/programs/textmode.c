/* A program that keeps its files in DOS's text mode, as an editor of the
   time saved and loaded its lines: fprintf with "\n" in "w", fgets in "r",
   ftell and fseek on a text stream, a DOS data file with CR LF and the 1Ah
   end, the handle functions in O_TEXT and O_BINARY, _fmode, fileno with
   filelength, a line to the printer and standard output sent there. Each result is one line on
   standard output. Drive D: is the test's folder holding DATA.DAT. */
#include <stdio.h>
#include <string.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

static const char *lines[4] = {"first line", "", "third, with a tab\there", "last"};

static void editor(void)
{
    char buf[128];
    FILE *f = fopen("D:\\EDIT.TXT", "w");
    int i, same = 0;
    for (i = 0; i < 4; i++) fprintf(f, "%s\n", lines[i]);
    fclose(f);
    f = fopen("D:\\EDIT.TXT", "r");
    for (i = 0; fgets(buf, sizeof buf, f) != NULL; i++) {
        buf[strcspn(buf, "\n")] = 0;
        if (i < 4 && strcmp(buf, lines[i]) == 0) same++;
    }
    printf("reloaded: %d of %d lines, %d the same\n", i, 4, same);
    printf("length: %ld\n", filelength(fileno(f)));
    rewind(f);
    printf("tell:");
    while (fgets(buf, sizeof buf, f) != NULL) printf(" %ld", ftell(f));
    printf("\n");
    fseek(f, 14L, SEEK_SET);
    fgets(buf, sizeof buf, f);
    printf("after seek: %s", buf);
    fclose(f);
    f = fopen("D:\\EDIT.TXT", "a");
    fputs("appended\n", f);
    fclose(f);
}

static void data_file(void)
{
    char buf[64];
    FILE *f = fopen("D:\\DATA.DAT", "rt");
    int c, n = 0, crs = 0;
    while (fgets(buf, sizeof buf, f) != NULL)
        printf("data: %d %s", (int)strlen(buf), buf);
    fclose(f);
    f = fopen("D:\\DATA.DAT", "rb");
    while ((c = getc(f)) != EOF) {
        n++;
        if (c == '\r') crs++;
    }
    fclose(f);
    printf("binary: %d bytes %d CR\n", n, crs);
}

static void handles(void)
{
    char buf[32];
    int h = open("D:\\H.TXT", O_CREAT | O_WRONLY | O_TRUNC, S_IREAD | S_IWRITE);
    int n = write(h, "a\nb\n", 4);
    close(h);
    printf("write: %d\n", n);
    h = open("D:\\H.TXT", O_RDONLY);
    n = read(h, buf, sizeof buf - 1);
    buf[n < 0 ? 0 : n] = 0;
    printf("text read: %d %s|\n", n, buf[0] == 'a' && buf[1] == '\n' ? "LF" : "other");
    printf("setmode: %d\n", setmode(h, O_BINARY) == O_TEXT);
    lseek(h, 0L, SEEK_SET);
    n = read(h, buf, sizeof buf - 1);
    printf("binary read: %d\n", n);
    close(h);
    _fmode = O_BINARY;
    h = open("D:\\RAW.TXT", O_CREAT | O_WRONLY | O_TRUNC, S_IREAD | S_IWRITE);
    write(h, "x\n", 2);
    close(h);
    {
        FILE *f = fopen("D:\\RAW2.TXT", "w");
        fputs("y\n", f);
        fclose(f);
    }
    _fmode = O_TEXT;
}

int main(void)
{
    FILE *prn;
    editor();
    data_file();
    handles();
    prn = fopen("PRN", "w");
    fputs("PRINTED LINE\n", prn);
    fclose(prn);
    /* A report printed through standard output, as programs did. */
    if (freopen("PRN", "w", stdout) == NULL) return 1;
    printf("REDIRECTED %d\n", 7);
    return 0;
}
