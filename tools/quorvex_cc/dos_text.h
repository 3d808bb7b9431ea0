// DOS text as the DOS editors wrote it: lines ended by CR LF, by LF, or by
// CR alone (some editors' files, and files mixing them), and nothing after
// the 1Ah end-of-file byte. GCC counts a lone CR as a line end too, so the
// line numbers of the converted text are the ones the user's editor shows.
#pragma once

#include <string>

namespace qcc {

// text with every line end as LF, cut at the first 1Ah, ending in a newline.
std::string dos_text(const std::string& raw);

}  // namespace qcc
