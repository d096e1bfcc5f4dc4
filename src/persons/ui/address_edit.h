#pragma once
// The address box of the persons' windows: one paragraph of at most a given
// length; Enter moves to the next control and Shift+Enter to the previous
// one, as in every edit.

#include <QPlainTextEdit>

class AddressEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit AddressEdit(int maxLength, QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void keepOneParagraph();
  int maxLength_;
};
