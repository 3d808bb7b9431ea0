// The timer's IRQ 0 (int 08h) for a program that has taken the timer's
// interrupts: 18.2 times a second the vector's handler runs on the
// program's own thread, at its next call of the PC or, while it computes
// without calling it, from a timer signal where that is safe (the program
// is in its own code, not inside the C library or the PC, and interrupts
// are enabled). On the headless host the signal counts the processor time
// the program computes, and the virtual clock moves on by it.
// A program that holds 09h gets the signal too: at each tick it takes the
// input that has arrived, so its keyboard handler runs while it computes.
// While no program routine holds 08h, 09h or 1Ch the BIOS count follows the
// clock as before (timer_tick.h), and no signal is sent.
#pragma once

struct Machine;

// At boot: the ticks start counting from now.
void timer_interrupt_boot(Machine& m);
// The program ends (or the PC reboots): the signal stops and no program
// handler is entered from here on.
void timer_interrupt_end();
// On the program's thread: raises int 08h once for every tick that is due
// and has not been raised, when a program routine holds 08h or 1Ch and
// IRQ 0 gets through. Elsewhere, or inside a handler, it does nothing.
void timer_interrupt_poll();
// A vector changed (setvect): when a program routine now holds 08h or 1Ch,
// the ticks count from now and the timer signal starts (a vector set
// another way is seen at the program's next call of the PC).
void timer_interrupt_vectors_changed();
// IRQ 0 gets through again (enable(), the mask at port 21h cleared): of
// the ticks that came while it was held back the controller kept one, which
// is raised now; the others are lost, as on the PC.
void timer_interrupt_unmasked();
// Whether a program routine holds 08h or 1Ch now: a wait for input on the
// real clock then wakes at every tick, so the handler runs while it waits.
bool timer_interrupt_hooked();
