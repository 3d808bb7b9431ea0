/* A BGI program as Turbo C users wrote them: the driver and a font linked
   in, DETECT, a DOS driver path, drawing, reading pixels back. */
#include <graphics.h>
#include <stdio.h>
#include <stdlib.h>
#include <conio.h>

int main(void)
{
    int gd = DETECT, gm, err, a, b, c, d, w;
    registerbgidriver(EGAVGA_driver);
    registerbgifont(triplex_font);
    initgraph(&gd, &gm, "c:\\tc\\bgi");
    err = graphresult();
    if (err != grOk) {
        printf("Graphics error: %s\n", grapherrormsg(err));
        exit(1);
    }
    setcolor(YELLOW);
    line(0, 0, 4, 2);
    setfillstyle(SOLID_FILL, BLUE);
    bar(10, 10, 19, 19);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    outtextxy(100, 100, "Hello");
    w = textwidth("Hello");
    a = getpixel(1, 0);
    b = getpixel(2, 0);
    c = getpixel(15, 15);
    d = getmaxx();
    closegraph();
    printf("%d %d %d %d %d %d %d\n", gd, gm, a, b, c, d, w > 40);
    return 0;
}
