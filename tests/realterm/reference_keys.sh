# The 37 reference keys every terminal is measured with: Alt, Ctrl and
# Shift with letters and digits, Tab, Enter, Esc and Backspace with their
# modifiers, function keys, the cursor block and the keypad. xdotool's key
# name, then scan code/character as int 16h function 10h returns them.
reference_keys='
alt+x           2D/00
alt+shift+a     1E/00
ctrl+a          1E/01
shift+a         1E/41
alt+1           78/00
alt+0           81/00
ctrl+2          03/00
Tab             0F/09
shift+Tab       0F/00
ctrl+Tab        94/00
alt+Tab         A5/00
Return          1C/0D
ctrl+Return     1C/0A
alt+Return      1C/00
Escape          01/1B
alt+Escape      01/00
BackSpace       0E/08
ctrl+BackSpace  0E/7F
alt+BackSpace   0E/00
F1              3B/00
F12             86/00
shift+F3        56/00
shift+F5        58/00
ctrl+F1         5E/00
alt+F3          6A/00
ctrl+F12        8A/00
alt+F12         8C/00
ctrl+Left       73/00
ctrl+Right      74/00
alt+Up          98/00
ctrl+Home       77/00
shift+Delete    53/00
ctrl+Page_Down  76/00
KP_Add          4E/2B
KP_Divide       E0/2F
KP_Enter        E0/0D
ctrl+KP_Enter   E0/0A
'
