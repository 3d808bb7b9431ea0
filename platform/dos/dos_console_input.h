// Standard input as the DOS console: while a host holds the screen, file
// descriptor 0 is a pipe that the PC fills, a line at a time, when the
// program reads it. The line is typed on the PC's keyboard as DOS's buffered
// console input takes it: echoed at the cursor, Backspace takes back a
// character, Enter ends it (CR LF echoed, the program reads "\n"), a line
// with Ctrl+Z ends the input (the program reads what came before it, then
// end of file, for the rest of the run). Keys that already wait in the BIOS
// buffer are read first.
//
// A standard input the user redirected to a file, a pipe or a socket is
// left to the program, as DOS left a redirected handle 0.
#pragma once

// Takes fd 0 to the console, unless it is redirected (a regular file, a
// pipe or a socket): the pipe, and stdin (with std::cin and std::wcin) as a
// stream that types a line when the program reads it and nothing waits in
// the pipe; read, readv and __read_chk of fd 0 do the same. Caller holds the
// PC lock. Does nothing when the console has it already. Throws
// std::runtime_error when the pipe cannot be made (fd 0 is left as it was).
void console_input_start();

// Puts the real fd 0 back (async-signal-safe, any thread; later calls do
// nothing). A program's thread blocked reading the console's pipe goes on
// waiting on it; the next read (stdin's stream too) reads the real
// standard input.
void console_input_release();
