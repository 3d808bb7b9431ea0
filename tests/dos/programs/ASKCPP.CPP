// Turbo C++: gets and the rest of <stdio.h> beside the stream headers.
#include <iostream.h>
#include <stdio.h>
#include <conio.h>

int main()
{
    char name[40];
    printf("name? ");
    if (gets(name) == NULL) return 1;
    cout << "hello " << name << endl;
    return 0;
}
