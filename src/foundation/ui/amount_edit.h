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
  // "FALSE" in any letter case forbids decimals (the decimalsAllowed setting).
  void setDecimalsFlag(const QString& flag) { decimalsFlag_ = flag; }
  const QString& decimalsFlag() const { return decimalsFlag_; }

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
  QString decimalsFlag_ = QStringLiteral("TRUE");
  bool reformatting_ = false;
};

// Keys that move the caret or select without changing the text; the edits
// with key rules of their own let these through.
bool isNavigationKey(const QKeyEvent* event);
