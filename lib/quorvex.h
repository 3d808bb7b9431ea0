// QUORVEX: the whole library interface.
#pragma once

#include "colours.h"
#include "input.h"
#include "keyboard.h"
#include "keys.h"
#include "menu.h"
#include "mouse.h"
#include "printer.h"
#include "release.h"
#include "screen.h"
#include "util.h"
#include "window.h"
