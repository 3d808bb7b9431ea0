// The field editor: exit modes, type filters, mask, pre-fill, Backspace,
// termination and the window-relative start.
#include "field_editor_cases.h"
