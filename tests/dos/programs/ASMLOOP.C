/* Loops with labels: a C label that a line statement's loop goes to, a
   jump from one asm block into a label of another and back to C, a goto
   into an asm block; operands that name a local, a parameter and a
   struct's fields; the stack carried from one statement to the next. */
#include <stdio.h>

struct point { int x, y; unsigned char tag[3]; };
struct point where = { 10, -20, { 'a', 'b', 'c' } };

int sum_to(int n)
{
    int total = 0;
    asm mov cx, n
    asm xor ax, ax
again:
    asm add ax, cx
    asm loop again
    asm mov total, ax
    return total;
}

int main(void)
{
    int local = 5, count = 0;
    asm push local
    asm mov ax, word ptr where.x
    asm add ax, where.y
    asm mov where.x, ax
    asm inc byte ptr where.tag[1]
    asm pop bx
    asm mov local, bx
    asm add local, 2
    asm {
        mov cx, 3
    @@next:
        inc count
        cmp count, 10
        jge done
        loop @@next
        jmp back
    }
back:
    asm {
        mov dx, 1
    inner:
        add count, dx
    }
    if (count < 8) goto inner;
done:
    printf("sum %d x %d tag %c local %d count %d\n", sum_to(100), where.x, where.tag[1], local, count);
    return 0;
}
