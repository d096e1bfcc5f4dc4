#pragma once
// The feedback window (`TfrmComment`): a rating of one to five stars and a
// short comment with name, job, mobile and e-mail, sent to the service.

#include <QDialog>

#include "shell/feedback.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class FeedbackWindow : public QDialog {
  Q_OBJECT
 public:
  explicit FeedbackWindow(bool photoStudio, bool embeddedDatabase, QWidget* parent = nullptr);
  // Creates the window, shows it modally and frees it.
  static void showCommentFrm(bool photoStudio, bool embeddedDatabase, QWidget* parent = nullptr);

  // The rating the visible picture shows (0: none).
  int shownRating() const { return rating_; }
  FeedbackEntry entry() const;

  QComboBox* cmbStars;
  QLabel* imgStars;  // the picture of the chosen rating
  QLineEdit* edtName;
  QLineEdit* edtJob;
  QPlainTextEdit* memComm;
  QLineEdit* edtMob;
  QLineEdit* edtEmail;
  QLabel* Label8;
  QPushButton* BitBtn2;
  QPushButton* btnOtherComment;
  QWidget* pnlPg;
  QProgressBar* pgBar;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showRating(int rating);
  void send();

  bool photoStudio_;
  bool embedded_;
  int rating_ = 0;
};
