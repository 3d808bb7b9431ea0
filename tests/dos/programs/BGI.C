#include <graphics.h>
int main() { return 0; }
