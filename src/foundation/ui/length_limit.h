#pragma once
// A line edit's limit in characters as a text column counts them: code
// points, so an emoji counts one (QLineEdit::setMaxLength counts UTF-16 units
// and may keep half of a character at its limit). What is typed or pasted
// beyond the limit is dropped, in whole characters, from the end of what was
// put in; the rest of the text stays as it was. A text set from elsewhere that
// is too long is cut at its end (cutToLength of foundation/text/input_clean.h).

#include <QValidator>

class QComboBox;
class QLineEdit;

class LengthLimit : public QValidator {
  Q_OBJECT
 public:
  // `inner`: a validator the edit had already; it is asked first.
  LengthLimit(int characters, QValidator* inner, QObject* parent);

  int characters() const { return characters_; }
  QValidator* inner() const { return inner_; }
  // The text the edit shows now, from which the next change is measured.
  void takeText(const QString& text) const { accepted_ = text; }
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  int characters_;
  QValidator* inner_;
  mutable QString accepted_;  // the text last let through
};

// Gives the edit (the box's edit) a limit of `characters`, keeping a
// validator it had; a second call changes the limit.
void limitLength(QLineEdit* edit, int characters);
void limitLength(QComboBox* box, int characters);
// The edit's limit, 0 when it has none.
int lengthLimit(const QLineEdit* edit);
