/* A records program: its student records go to STUDENTS.DAT with fwrite,
   the file OLD.DAT that it wrote on DOS is read back, and a record is
   filled in with scanf. Turbo C laid a record out with 2-byte int and
   unsigned fields, 4-byte longs, at byte offsets (-a: even ones). */
#include <stdio.h>
#include <string.h>

struct student {
    int roll;
    char name[10];
    char grade;
    long fees;
    unsigned marks[3];
};

typedef struct {
    unsigned long total;
    int count;
} SUMMARY;

int main()
{
    struct student s, old[2];
    SUMMARY sum;
    FILE *f;
    int n;

    memset(&s, 0, sizeof s);
    s.roll = 0x0102;
    strcpy(s.name, "ADA");
    s.grade = 'A';
    s.fees = 100000L;
    s.marks[0] = 90; s.marks[1] = 80; s.marks[2] = 70;
    sum.total = 4000000000UL;
    sum.count = -2;
    f = fopen("STUDENTS.DAT", "wb");
    fwrite(&s, sizeof s, 1, f);
    fwrite(&sum, sizeof sum, 1, f);
    fclose(f);
    printf("sizes: %d %d\n", (int)sizeof(struct student), (int)sizeof(SUMMARY));

    f = fopen("OLD.DAT", "rb");
    n = f ? (int)fread(old, sizeof old[0], 2, f) : -1;
    if (f) fclose(f);
    printf("old: %d\n", n);
    for (n = 0; n < 2; n++)
        printf("%d %s %c %ld %u %u %u\n", old[n].roll, old[n].name, old[n].grade, old[n].fees, old[n].marks[0],
               old[n].marks[1], old[n].marks[2]);

    if (scanf("%d %ld %u %lu", &s.roll, &s.fees, &s.marks[1], &sum.total) == 4)
        printf("scanned: %d %c %ld %u %u %u %lu %d\n", s.roll, s.grade, s.fees, s.marks[0], s.marks[1], s.marks[2],
               sum.total, sum.count);
    return 0;
}
