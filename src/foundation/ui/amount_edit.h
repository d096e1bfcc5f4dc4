#pragma once
// An edit for amounts: digits (Latin, Persian or Arabic-Indic, kept as Latin),
// one sign in front, one point with at most three decimals; the thousands
// separators are put back after every change.

#include <QLineEdit>

class AmountEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit AmountEdit(QWidget* parent = nullptr);

  // At most this many digits (sign, separators and point not counted).
  void setMaxDigits(int n) { maxDigits_ = n; }
  int maxDigits() const { return maxDigits_; }
  // Whether a point may be typed (most edits follow the decimalsAllowed setting).
  void setDecimalsAllowed(bool allowed) { decimalsAllowed_ = allowed; }
  bool decimalsAllowed() const { return decimalsAllowed_; }

  // The amount shown, 0 for a text that is no number.
  double value() const;
  void setValue(double v);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void reformat();

  int maxDigits_ = 15;
  bool decimalsAllowed_ = true;
  bool reformatting_ = false;
};

// Keys that move the caret or select without changing the text; the edits
// with key rules of their own let these through.
bool isNavigationKey(const QKeyEvent* event);
// Keys by which a plain edit would change its text: a character typed (no
// Ctrl, Alt or Meta held) and the paste, cut, undo and redo commands. An edit
// with key rules of its own keeps such a key, refused or taken; every other
// key it does not use (a function key, a window's shortcut) goes on to its
// window, as a plain edit lets it.
bool isTextKey(const QKeyEvent* event);
