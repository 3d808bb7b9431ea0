int score(int a, int b);
#define BONUS 100
