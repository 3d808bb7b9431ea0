/* In a folder, named Inc\\Parts.h where it is included. */
#define PARTS 2
