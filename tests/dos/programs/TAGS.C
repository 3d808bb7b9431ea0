/* Turbo C's C: a struct tag first named in a prototype is the file's tag,
   and a function called before it is declared and defined later with
   another type than int builds with a warning. */
#include <stdio.h>

void grow(struct Snake *s, int by);
int length(struct Snake *s);
int paint(enum colour c);

struct Snake {
    int len;
    char name[8];
};
enum colour { RED, GREEN };

int main()
{
    struct Snake s = {3, "sid"};
    grow(&s, 2);
    printf("snake: %s %d %d\n", s.name, length(&s), paint(GREEN));
    printf("half: %.1f %.2f\n", half(7), scaled(3, 0.5));
    return 0;
}

void grow(struct Snake *s, int by) { s->len += by; }
int length(struct Snake *s) { return s->len; }
int paint(enum colour c) { return c == GREEN ? 7 : 0; }

double half(int n)
{
    return n / 2.0;
}

float scaled(n, f)
int n;
double f;
{
    return n * f;
}
