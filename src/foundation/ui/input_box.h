#pragma once
// InputBox — the shared input box: one value as right-to-left or
// left-to-right text, an amount, a number, a Solar Hijri date or a password.
// After OK it gives the text by the rules of foundation/input_clean.h; after
// Cancel an empty text.

#include <QDialog>

#include "foundation/messages.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class InputBox : public QDialog {
  Q_OBJECT
 public:
  explicit InputBox(const InputBoxRequest& request, QWidget* parent = nullptr);

  static QString execute(const InputBoxRequest& request);
  // The answer once the box is closed.
  QString resultText() const { return result_; }

  QLabel* Lbltext = nullptr;
  QLineEdit* edttext = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel
  QTimer* tmrAlpha = nullptr;

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void okClicked();
  bool editKey(QKeyEvent* event);

  InputBoxRequest request_;
  QString result_;
  bool placed_ = false;
};
