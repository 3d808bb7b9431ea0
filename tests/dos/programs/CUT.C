/* An address kept in an int, as 16-bit code did. */
static char buffer[10];

int main()
{
    int where;
    where = (int)buffer;
    return where != 0;
}
