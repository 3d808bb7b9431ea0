/* Only <stdio.h>: a question with printf, the answer with scanf. */
#include <stdio.h>

int main(void)
{
    char name[40];
    int age;
    printf("Name and age? ");
    if (scanf("%39s %d", name, &age) != 2) return 1;
    printf("Hello %s, next year %d\n", name, age + 1);
    return 0;
}
