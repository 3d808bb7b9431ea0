/* line 1 */
int broken = ;
