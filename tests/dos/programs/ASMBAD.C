/* An instruction the PC's 8086 does not run. */
int main(void)
{
    asm mov ax, 1
    asm mov eax, cr0
    return 0;
}
