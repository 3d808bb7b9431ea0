// Writes into a string literal in C++, as Turbo C++ let it.
#include <iostream.h>
#include <string.h>

int main()
{
    char *word = "dos";
    strupr(word);
    word[0] = 'B';
    cout << word << endl;
    return 0;
}
