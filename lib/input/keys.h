/** \file
 * Names for key codes. Plain C as well as C++.
 *
 * KBD_*: the library's one-byte key codes, as kbd_getkey_at, win_getkey_at,
 * wait_any_key and the field editor return them and as the menus and the
 * yes/no prompt compare them (not KEY_*: curses has those names). An ordinary key is its character (KBD_ENTER,
 * KBD_ESC, ...); an extended key (the BIOS reports character 0: cursor keys,
 * function keys, Alt combinations) is its scan code (KBD_UP, KBD_F1, ...).
 * The two ranges overlap: KBD_UP is 72, the same code as a typed "H".
 * F11 and F12 have no key code: the keyboard BIOS function the library
 * reads with (interrupt 16h function 00h) drops keys with scan codes above
 * 84h, so they never reach its readers.
 *
 * SCAN_*: the BIOS scan codes, the high byte of the keyboard BIOS's answer
 * (interrupt 16h function 00h, AH), for programs that read the BIOS
 * themselves or compare the scan code of an extended key.
 */
#ifndef QUORVEX_KEYS_H
#define QUORVEX_KEYS_H


/* --- Ordinary keys: the character. --- */
#define KBD_BACKSPACE 8   /**< Backspace (character 08h) */
#define KBD_TAB 9         /**< Tab (character 09h) */
#define KBD_ENTER 13      /**< Enter (carriage return, 0Dh) */
#define KBD_ESC 27        /**< Esc (1Bh) */
#define KBD_SPACE 32      /**< the space bar */

/* --- Extended keys: the scan code. --- */
#define KBD_F1 59         /**< F1 (scan code 3Bh) */
#define KBD_F2 60         /**< F2 (3Ch) */
#define KBD_F3 61         /**< F3 (3Dh) */
#define KBD_F4 62         /**< F4 (3Eh) */
#define KBD_F5 63         /**< F5 (3Fh) */
#define KBD_F6 64         /**< F6 (40h) */
#define KBD_F7 65         /**< F7 (41h) */
#define KBD_F8 66         /**< F8 (42h) */
#define KBD_F9 67         /**< F9 (43h) */
#define KBD_F10 68        /**< F10 (44h) */
#define KBD_HOME 71       /**< Home (47h), also "G" */
#define KBD_UP 72         /**< Cursor Up (48h), also "H" */
#define KBD_PGUP 73       /**< Page Up (49h), also "I" */
#define KBD_LEFT 75       /**< Cursor Left (4Bh), also "K" */
#define KBD_RIGHT 77      /**< Cursor Right (4Dh), also "M" */
#define KBD_END 79        /**< End (4Fh), also "O" */
#define KBD_DOWN 80       /**< Cursor Down (50h), also "P" */
#define KBD_PGDN 81       /**< Page Down (51h), also "Q" */
#define KBD_INS 82        /**< Insert (52h), also "R" */
#define KBD_DEL 83        /**< Delete (53h), also "S" */

/* --- BIOS scan codes (interrupt 16h, AH). --- */
#define SCAN_ESC 0x01        /**< Esc */
#define SCAN_1 0x02          /**< the digit keys 1-9 are 02h-0Ah, 0 is 0Bh */
#define SCAN_0 0x0B          /**< digit 0 */
#define SCAN_BACKSPACE 0x0E  /**< Backspace */
#define SCAN_TAB 0x0F        /**< Tab (Shift+Tab too, with character 0) */
#define SCAN_ENTER 0x1C      /**< Enter on the main block */
#define SCAN_SPACE 0x39      /**< the space bar */
#define SCAN_F1 0x3B         /**< F1; F2-F10 follow as 3Ch-44h */
#define SCAN_F2 0x3C         /**< F2 */
#define SCAN_F3 0x3D         /**< F3 */
#define SCAN_F4 0x3E         /**< F4 */
#define SCAN_F5 0x3F         /**< F5 */
#define SCAN_F6 0x40         /**< F6 */
#define SCAN_F7 0x41         /**< F7 */
#define SCAN_F8 0x42         /**< F8 */
#define SCAN_F9 0x43         /**< F9 */
#define SCAN_F10 0x44        /**< F10 */
#define SCAN_HOME 0x47       /**< Home */
#define SCAN_UP 0x48         /**< Cursor Up */
#define SCAN_PGUP 0x49       /**< Page Up */
#define SCAN_LEFT 0x4B       /**< Cursor Left */
#define SCAN_RIGHT 0x4D      /**< Cursor Right */
#define SCAN_END 0x4F        /**< End */
#define SCAN_DOWN 0x50       /**< Cursor Down */
#define SCAN_PGDN 0x51       /**< Page Down */
#define SCAN_INS 0x52        /**< Insert */
#define SCAN_DEL 0x53        /**< Delete */
#define SCAN_SHIFT_F1 0x54   /**< Shift+F1; Shift+F2-F10 follow as 55h-5Dh */
#define SCAN_CTRL_F1 0x5E    /**< Ctrl+F1; Ctrl+F2-F10 follow as 5Fh-67h */
#define SCAN_ALT_F1 0x68     /**< Alt+F1; Alt+F2-F10 follow as 69h-71h */
#define SCAN_CTRL_LEFT 0x73  /**< Ctrl+Cursor Left */
#define SCAN_CTRL_RIGHT 0x74 /**< Ctrl+Cursor Right */
#define SCAN_CTRL_END 0x75   /**< Ctrl+End */
#define SCAN_CTRL_PGDN 0x76  /**< Ctrl+Page Down */
#define SCAN_CTRL_HOME 0x77  /**< Ctrl+Home */
#define SCAN_ALT_1 0x78      /**< Alt+1; Alt+2-Alt+9 follow as 79h-80h */
#define SCAN_ALT_0 0x81      /**< Alt+0 */
#define SCAN_CTRL_PGUP 0x84  /**< Ctrl+Page Up */
#define SCAN_F11 0x85        /**< F11 */
#define SCAN_F12 0x86        /**< F12 */
#define SCAN_SHIFT_F11 0x87  /**< Shift+F11 */
#define SCAN_SHIFT_F12 0x88  /**< Shift+F12 */
#define SCAN_CTRL_F11 0x89   /**< Ctrl+F11 */
#define SCAN_CTRL_F12 0x8A   /**< Ctrl+F12 */
#define SCAN_ALT_F11 0x8B    /**< Alt+F11 */
#define SCAN_ALT_F12 0x8C    /**< Alt+F12 */

/* Alt+letter: the scan code of the letter's key (character 0). */
#define SCAN_ALT_Q 0x10 /**< Alt+Q */
#define SCAN_ALT_W 0x11 /**< Alt+W */
#define SCAN_ALT_E 0x12 /**< Alt+E */
#define SCAN_ALT_R 0x13 /**< Alt+R */
#define SCAN_ALT_T 0x14 /**< Alt+T */
#define SCAN_ALT_Y 0x15 /**< Alt+Y (the key labelled Z on a German keyboard) */
#define SCAN_ALT_U 0x16 /**< Alt+U */
#define SCAN_ALT_I 0x17 /**< Alt+I */
#define SCAN_ALT_O 0x18 /**< Alt+O */
#define SCAN_ALT_P 0x19 /**< Alt+P */
#define SCAN_ALT_A 0x1E /**< Alt+A */
#define SCAN_ALT_S 0x1F /**< Alt+S */
#define SCAN_ALT_D 0x20 /**< Alt+D */
#define SCAN_ALT_F 0x21 /**< Alt+F */
#define SCAN_ALT_G 0x22 /**< Alt+G */
#define SCAN_ALT_H 0x23 /**< Alt+H */
#define SCAN_ALT_J 0x24 /**< Alt+J */
#define SCAN_ALT_K 0x25 /**< Alt+K */
#define SCAN_ALT_L 0x26 /**< Alt+L */
#define SCAN_ALT_Z 0x2C /**< Alt+Z (the key labelled Y on a German keyboard) */
#define SCAN_ALT_X 0x2D /**< Alt+X */
#define SCAN_ALT_C 0x2E /**< Alt+C */
#define SCAN_ALT_V 0x2F /**< Alt+V */
#define SCAN_ALT_B 0x30 /**< Alt+B */
#define SCAN_ALT_N 0x31 /**< Alt+N */
#define SCAN_ALT_M 0x32 /**< Alt+M */


#endif
