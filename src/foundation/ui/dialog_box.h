#pragma once
// DialogBox — the second message dialog: a picture of its kind (0 error,
// 1 information, 2 question), the message with the caller's font and
// direction, and the same Persian buttons. A message that fits the box shows
// as plain text; only a longer one (a report of many lines) goes into a
// scrolling read-only memo.

#include <QDialog>
#include <vector>

#include "foundation/messages.h"

class QLabel;
class QPushButton;
class QTextEdit;

class DialogBox : public QDialog {
  Q_OBJECT
 public:
  explicit DialogBox(const DlgRequest& request, QWidget* parent = nullptr);

  static int execute(const DlgRequest& request);

  // The message: the label when it fits, else the memo; the other is null.
  QLabel* lblmess = nullptr;
  QTextEdit* memmess = nullptr;
  QLabel* picture = nullptr;
  const std::vector<QPushButton*>& buttons() const { return buttons_; }

 public slots:
  void reject() override;

 private:
  std::vector<QPushButton*> buttons_;
};
