// quorvex-cc: the register parameters of interrupt functions. An interrupt
// function of the DOS compilers reads the interrupted code's registers in
// its parameters and changes what that code gets back by writing them; on
// the host its parameters are its own copies, so the driver ties each to
// its register in the frame of the interrupt.
#pragma once

#include <string>

// The source text with QUORVEX_INTERRUPT_FRAME(order, QUORVEX_FRAME_VAR(p)...)
// (kit/include/dos.h) put right after the opening brace of every function
// defined with `interrupt` (Turbo C's frame order, 0) or `_interrupt`
// (Microsoft C's, 1) that names parameters, on the brace's own line so
// every line keeps its number. Comments, strings and character constants
// are passed over; a function with an unnamed parameter is left as it is.
std::string tie_interrupt_frames(const std::string& text);
