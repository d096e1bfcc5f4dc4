#pragma once
// MessageBox — the common message box of the program: an icon of its kind
// ("e" error, "i" information, "w" warning), the message, and Persian buttons
// by the button bits. Escape or closing the window gives Cancel (2).

#include <QDialog>
#include <vector>

#include "foundation/messages.h"

class QLabel;
class QPushButton;
class QTimer;

class MessageBox : public QDialog {
  Q_OBJECT
 public:
  explicit MessageBox(const MsgBoxRequest& request, QWidget* parent = nullptr);

  // Shows the box modally and gives the modal result.
  static int execute(const MsgBoxRequest& request);

  QLabel* Lblmess = nullptr;
  QLabel* Animate1 = nullptr;  // the picture of the kind
  QTimer* tmrAlpha = nullptr;
  const std::vector<QPushButton*>& buttons() const { return buttons_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<QPushButton*> buttons_;
  int dy_ = 0;
  int dx_ = 0;
  bool placed_ = false;
};
