/* Instructions the PC's 8086 does not run. */
int main(void)
{
    asm mov ax, 1
    asm mov eax, cr0
    asm {
        mov bx, 2
        fld st(1)
    }
#if 0
    asm lgdt [bx]
#endif
    return 0;
}
