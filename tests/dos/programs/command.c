/* A program that calls the DOS command interpreter through system(), as
   programs of the time did: CLS and PAUSE on the screen, DIR into a file,
   TYPE to the printer, file commands, VER, a drive change, a name that is
   no command, text that a Unix shell would run, and COMMAND.COM
   started with spawnl. Results go to the
   screen (row by row) and to D:\RESULT.TXT. Drive D: is the test's folder
   holding X.TXT. */
#include <stdio.h>
#include <stdlib.h>
#include <process.h>

int main(void)
{
    FILE *r;
    int interpreter = system(NULL) != 0;
    printf("before cls\n");
    system("cls");
    printf("after cls\n");
    system("pause");
    r = fopen("D:\\RESULT.TXT", "w");
    fprintf(r, "interpreter: %d\n", interpreter);
    fprintf(r, "dir: %d\n", system("dir D:\\ > D:\\OUT.TXT"));
    fprintf(r, "type: %d\n", system("type D:\\X.TXT > prn"));
    fprintf(r, "shell text: %d\n", system("$(touch INJECTED) `touch TICKED`; touch SEMI"));
    fprintf(r, "echo: %d\n", system("echo $(touch ECHOED) > nul"));
    fprintf(r, "nosuch: %d\n", system("nosuch arg"));
    system("md D:\\NEWDIR");
    fprintf(r, "copy: %d\n", system("copy D:\\X.TXT D:\\NEWDIR\\Y.TXT > nul"));
    system("ren D:\\NEWDIR\\Y.TXT Z.TXT");
    system("dir D:\\NEWDIR /b > D:\\LIST.TXT");
    system("del D:\\NEWDIR\\Z.TXT");
    fprintf(r, "rd: %d\n", system("rd D:\\NEWDIR"));
    system("ver > D:\\VER.TXT");
    system("d:");
    system("echo drive changed>>D:\\VER.TXT");
    system("cd >> D:\\VER.TXT");
    fprintf(r, "spawn: %d\n", spawnl(P_WAIT, "C:\\COMMAND.COM", "COMMAND", "/C", "echo spawned > D:\\SPAWN.TXT", NULL));
    fclose(r);
    printf("done\n");
    return 0;
}
