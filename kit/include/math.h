/* <math.h> of the DOS porting kit: the host's <math.h> with Turbo C's
   pow10 and its math error record. */
#ifndef QUORVEX_DOS_MATH_H
#define QUORVEX_DOS_MATH_H

#if defined(__GNUC__)
#pragma GCC system_header /* #include_next is GCC's, as the DOS compilers had none */
#endif
#include_next <math.h>

/* Only the C names, not the DOS keywords of _dos_kit.h: the host's headers
   that include this one use words such as interrupt. */
#ifdef __cplusplus
extern "C" {
#endif

/* What went wrong, in struct exception's type. */
#define DOMAIN 1 /* an argument outside the function's domain (sqrt(-1)) */
#define SING 2 /* a singularity (log(0)) */
#define OVERFLOW 3 /* the result too large */
#define UNDERFLOW 4 /* the result too small */
#define TLOSS 5 /* total loss of significance */
#define PLOSS 6 /* partial loss of significance */

/* Turbo C's record of a math error, as its library passed it to matherr. */
struct exception {
    int type; /* DOMAIN ... PLOSS */
    char *name; /* the function's name */
    double arg1, arg2; /* its arguments */
    double retval; /* what it returns; matherr may change it */
};
/* The program's own handler of math errors, as Turbo C declared it. The
   host's math functions report errors through errno and fetestexcept, not
   through matherr: a program's matherr is compiled and linked, and called
   only by the program itself. */
int matherr(struct exception *e);

/* 10 to the power p. pow10 is the kit's quorvex_pow10 behind the DOS name,
   apart from GCC's built-in pow10 of a double. */
double quorvex_pow10(int p);
#define pow10 quorvex_pow10 /* Turbo C's pow10 (see quorvex_pow10) */

#ifdef __cplusplus
}
#endif

#endif
