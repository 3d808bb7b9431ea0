/* The program's own pause() and sleep() beside <dir.h> and <sys/stat.h>,
   its own int32_t and uint8_t beside <stdlib.h>, as Turbo C let it. */
#include <stdio.h>
#include <stdlib.h>
#include <dir.h>
#include <sys\stat.h>

typedef long int32_t;
typedef unsigned char uint8_t;
typedef unsigned char BYTE;
typedef unsigned int WORD;

int paused = 0;

void pause(void) { paused++; }
int link(char *a, char *b) { return a[0] + b[0]; }
int dup(int x) { return x * 2; }
char *index(char *s, int c) { while (*s && *s != c) s++; return s; }

int main(void)
{
    int32_t big = 70000L;
    uint8_t b = 200;
    char path[MAXPATH];
    pause();
    pause();
    fnmerge(path, "C:", "\\GAMES\\", "SNAKE", ".CFG");
    printf("pause %d link %d dup %d big %ld b %u idx %s\n", paused, link("A", "B"), dup(21), (long)big,
           (unsigned)b, index("dos.h", '.'));
    printf("%s\n", path);
    return 0;
}
