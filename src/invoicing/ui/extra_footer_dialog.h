#pragma once
// ExtraFooterDialog — the extra footer lines of one invoice, typed in a memo.
// Its check box tells the invoice window whether to ask at every settlement,
// and is stored at once, whichever button closes the dialog.

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class ExtraFooterDialog : public QDialog {
  Q_OBJECT
 public:
  // `text`: the invoice's footer as the dialog shows it (without the line
  // breaks the window keeps after it); `alwaysAsk`: the owner's choice, which
  // the check box changes.
  ExtraFooterDialog(const QString& text, bool* alwaysAsk, QWidget* owner);

  // The memo's text after OK: trailing empty lines dropped, CR LF between lines.
  QString text() const;

  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox* chkAlwaysAsk = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // cancel

 private:
  void okClick();
  bool* alwaysAsk_;
};

// The footer dialog on the invoice's kept footer `stored`; on OK `stored`
// becomes the text typed with two line breaks after it. True on OK.
bool editExtraFooter(QString& stored, bool* alwaysAsk, QWidget* owner);
