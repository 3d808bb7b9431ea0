// Turbo C++'s open modes ios::nocreate and ios::noreplace on file streams.
#include <fstream.h>
#include <iomanip.h>
int main()
{
    ofstream out("new.txt", ios::out | ios::noreplace);
    out << "first" << endl;
    out.close();
    ofstream again("new.txt", ios::out | ios::noreplace);
    ifstream missing("absent.txt", ios::in | ios::nocreate);
    ifstream there("new.txt", ios::in | ios::nocreate);
    char word[20] = "";
    there >> word;
    cout.setf(ios::fixed, ios::floatfield);
    cout << setprecision(2) << 1.5 << " " << (again ? "again" : "no-again") << " " << (missing ? "missing" : "no-missing") << " " << word << endl;
    fstream both;
    both.open("new.txt", ios::in | ios::out | ios::nocreate);
    cout.setf(ios::left);
    return both ? 0 : 1;
}
