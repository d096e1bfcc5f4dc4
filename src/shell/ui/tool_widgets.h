#pragma once
// Small settings of widgets the shell's tool windows share.

class QPlainTextEdit;

// A memo of Persian lines: right to left and right aligned, also while empty.
void rightToLeftText(QPlainTextEdit* memo);
