/* The program's second source, a K&R function with implicit int. */
twice(n)
int n;
{
    return n + n;
}
