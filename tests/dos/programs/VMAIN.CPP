// Turbo C++: <iostream.h>, streams without std::, void main.
#include <iostream.h>
#include <iomanip.h>
#include <strstrea.h>

void main()
{
    char text[32];
    ostrstream out(text, sizeof text);
    out << "n=" << setw(4) << 42 << ends;
#ifdef __TCPLUSPLUS__
    cout << "Turbo C++ " << text << endl;
#else
    cout << "not Turbo C++" << endl;
#endif
}
