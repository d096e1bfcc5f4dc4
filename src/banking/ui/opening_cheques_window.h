#pragma once
// OpeningChequesWindow — the opening cheques of the capital account: one
// button for a received cheque and one for a paid one, each running the
// cheque dialog on the capital account; several one after the other without
// leaving the window. Modal, on top of the others; Escape closes it.

#include <QDialog>

#include "books/postings.h"

class QPushButton;

class OpeningChequesWindow : public QDialog {
  Q_OBJECT
 public:
  // Makes the capital account when it is missing.
  OpeningChequesWindow(const PostingContext& ctx, QWidget* parent = nullptr);

  // The cheque dialog on the capital account; gives whether it posted.
  bool enterCheque(bool received);

  QPushButton* btnReceived = nullptr;
  QPushButton* btnPaid = nullptr;

 private:
  PostingContext ctx_;
};

// The main window's action: the refusals, then the window, modally.
void openOpeningCheques(const PostingContext& ctx, QWidget* parent);
