#include "GAME.H"

int score(int a, int b)
{
    return a * b + BONUS;
}
