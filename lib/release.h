// Which release of the library a translation unit is built for.
//
// One source tree makes two libraries: the current release 2.10 (quorvex)
// and the earlier release 1.00 (quorvex100). The build sets QUORVEX_RELEASE
// to 210 or 100; an application gets it from the library it links.
#pragma once

#ifndef QUORVEX_RELEASE
#define QUORVEX_RELEASE 210
#endif

#if QUORVEX_RELEASE != 210 && QUORVEX_RELEASE != 100
#error "QUORVEX_RELEASE must be 210 (release 2.10) or 100 (release 1.00)"
#endif

#ifdef __cplusplus
// True in release 1.00. Library code tests it with `if constexpr` inside the
// function whose behaviour differs between the releases.
inline constexpr bool earlier_release = QUORVEX_RELEASE == 100;
#endif

#include "c_binding.h"
