// The tests boot their own headless PCs: the kit's boot before main stays off.
extern "C" const int quorvex_dos_boot_lazily = 1;
