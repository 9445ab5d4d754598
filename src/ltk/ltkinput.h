#pragma once
// Input guards of the communicator forms' edits.
//
// API (stable):
//   installKeyFilter(QLineEdit*, bool (*allowed)(QChar))  drops key presses whose character
//       is not allowed (Backspace and keys without a character, such as the arrows, pass)
//   installUpperCase(QLineEdit*)   letters typed or pasted turn to upper case
//   installCp1251Guard(QLineEdit*) typed or pasted text with a character that has no code
//       page 1251 code is refused as a whole
#include <QChar>

class QLineEdit;

void installKeyFilter(QLineEdit* edit, bool (*allowed)(QChar));
void installUpperCase(QLineEdit* edit);
void installCp1251Guard(QLineEdit* edit);
