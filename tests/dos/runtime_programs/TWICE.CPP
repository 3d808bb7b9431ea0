// delete of new[] (with a destructor, so new[] keeps a count in front) and a
// double delete and delete of a pointer new never gave, as Turbo C++'s
// heap forgave.
#include <iostream.h>

int made = 0, gone = 0;

struct Item {
    int n;
    Item() { n = ++made; }
    ~Item() { ++gone; }
};

int main()
{
    Item *items = new Item[4];
    delete items;
    Item *one = new Item;
    delete one;
    delete one;
    char *text = new char[10];
    delete text;
    int *never = (int *)0x1230;  // as an uninitialised member holds
    delete never;
    cout << "made " << made << " gone " << gone << endl;
    return 0;
}
