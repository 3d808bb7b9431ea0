// The J/N prompt: answers, the offered "J", the hidden cursor and the
// window-relative place.
#include "yes_no_cases.h"
