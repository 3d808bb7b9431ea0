/* The program's own header, named TDRIVE.H where it is included. */
#define GREETING "Hallo"
