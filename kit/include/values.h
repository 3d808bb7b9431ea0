/* <values.h> of the DOS porting kit: the limits of the types as Turbo C
   named them (MAXINT, MAXLONG, HIBITI, MAXDOUBLE, ...), for the types of
   this machine: int is 32 bits here, so MAXINT is 2147483647, not 32767. */
#ifndef QUORVEX_DOS_VALUES_H
#define QUORVEX_DOS_VALUES_H

#if defined(__GNUC__)
#pragma GCC system_header /* #include_next is GCC's, as the DOS compilers had none */
#endif
#include_next <values.h>

#define BITSPERBYTE 8 /* bits in a char */
#ifndef BITS
#define BITS(type) (BITSPERBYTE * (int)sizeof(type)) /* bits in a type */
#endif
#ifndef HIBITI
#define HIBITI (1U << (BITS(int) - 1)) /* the sign bit of an int */
#endif
#define _DEXPLEN 11 /* bits of a double's exponent */
#define _FEXPLEN 8 /* bits of a float's exponent */
#ifndef DSIGNIF
#define DSIGNIF 53 /* significant bits of a double */
#endif
#ifndef FSIGNIF
#define FSIGNIF 24 /* significant bits of a float */
#endif
#define _IEEE 1 /* the floating point is IEEE 754 */

#endif
