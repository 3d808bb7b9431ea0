// Turbo C++ 3.0's C++: the old for scope, the program's own bool, implicit
// int, narrowing in braced initialisers, a case label past an initialised
// local, a goto past one, delete [n] p, string literals as char *, and
// definitions in the old style.
#include <stdio.h>
#include <string.h>

enum bool { false, true };
typedef int BOOL;
#define TRUE 1

const limit = 5;
static count;

bool even(int n) { return n % 2 == 0 ? true : false; }

int kind(int c)
{
    switch (c) {
    case 1:
        int twice = c * 2;
        return twice;
    case 2:
        return 20;
    default:
        return -1;
    }
}

int skip(int n)
{
    if (n > 0) goto done;
    int extra = 7;
    n += extra;
done:
    return n;
}

twice(x) { return 2 * x; }

long sum(a, b)
int a;
long b;
{
    return a + b;
}

main()
{
    char k[][2] = {{'h', 144}, {'k', 200}};
    for (int i = 0; i < limit; i++)
        if (i == 3) break;
    printf("for: %d\n", i);
    for (int j = 0, *p = &count; j < 2; j++) *p += j;
    if (count) for (int m = 9; m > 7; m--) ;
    else m = 1;
    printf("count: %d %d %d\n", count, j, m);
    bool b = even(4);
    printf("bool: %d %d %d\n", b == true, even(3) == false, (int)sizeof(k));
    printf("case: %d %d %d\n", kind(1), kind(2), kind(3));
    printf("goto: %d %d\n", skip(1), skip(-1));
    int *v = new int[4];
    delete [4] v;
    char *s = "text";
    if (limit < 0) strcat("*", s);  /* Turbo C++ took a literal as char * */
    printf("literal: %s %d\n", s, TRUE);
    printf("old style: %d %ld\n", twice(21), sum(2, 40000L));
    return 0;
}
