/* A Microsoft C program in mode 13h: a palette ramp, a filled box, an
   outlined one and an ellipse, read back, then the mode it started in. It
   has a rectangle() of its own, as graph.h leaves that name to programs. */
#include <graph.h>
#include <stdio.h>

int rectangle(int w, int h)
{
    return w * h;
}

int main(void)
{
    int i, a, b, c, e;
    struct videoconfig vc;
    if (!_setvideomode(_MRES256COLOR)) {
        printf("no mode 13h\n");
        return 1;
    }
    _getvideoconfig(&vc);
    for (i = 0; i < 64; i++)
        _remappalette(i + 32, (long)i);  /* red from 0 to 63 */
    _setcolor(40);
    _rectangle(_GFILLINTERIOR, 10, 10, 29, 19);
    _setcolor(7);
    _ellipse(_GBORDER, 100, 50, 140, 70);
    a = _getpixel(15, 15);
    b = _getpixel(140, 60);
    c = _getpixel(120, 60);
    _setcolor(9);
    _rectangle(_GBORDER, 50, 50, 60, 60);
    e = _getpixel(50, 55) == 9 && rectangle(2, 3) == 6;
    _setvideomode(_DEFAULTMODE);
    printf("%d %d %d %d %d %d %d\n", vc.numxpixels, vc.numypixels, vc.numcolors, a, b, c, e);
    return 0;
}
