// Pointers kept in ints, in C++ with implicit int main.
#include <conio.h>
main() {
  int a = (int)"x";
  char *p = (char*)a;
  int b = "y";
  cprintf("%s", a);
  return 0;
}
