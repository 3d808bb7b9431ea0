// The PC's and the hosts' own messages, which reach the real standard error
// whatever the program did with its descriptors.
#pragma once

// A message of the PC or a host ("quorvex: ..."): formatted as printf does
// and written to the real standard error, also while fd 2 goes to the
// console. Ends no line by itself.
void pc_report(const char* format, ...) __attribute__((format(printf, 1, 2)));
