#include "foundation/ui/length_limit.h"

#include <QComboBox>
#include <QLineEdit>

#include "foundation/text/input_clean.h"

LengthLimit::LengthLimit(int characters, QValidator* inner, QObject* parent)
    : QValidator(parent), characters_(characters), inner_(inner) {}

QValidator::State LengthLimit::validate(QString& input, int& pos) const {
  const State state = inner_ ? inner_->validate(input, pos) : Acceptable;
  if (state == Invalid) return state;
  if (columnLength(input) <= characters_) {
    accepted_ = input;
    return state;
  }
  // What changed since the text last let through: the same head and tail
  // around what was put in (never half a surrogate pair in either).
  // Typing and pasting put it just before the caret.
  const QString& before = accepted_;
  const qsizetype grown = input.size() - before.size();
  qsizetype head = 0;
  qsizetype tail = 0;
  if (grown > 0 && pos >= grown && pos <= input.size() && input.left(pos - grown) == before.left(pos - grown) &&
      QStringView(input).mid(pos) == QStringView(before).mid(pos - grown)) {
    head = pos - grown;
    tail = input.size() - pos;
  } else {
    const qsizetype shorter = std::min(before.size(), input.size());
    while (head < shorter && before.at(head) == input.at(head)) ++head;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == input.at(input.size() - 1 - tail)) ++tail;
  }
  if (head > 0 && input.at(head - 1).isHighSurrogate()) --head;
  if (tail > 0 && input.at(input.size() - tail).isLowSurrogate()) --tail;
  const QString kept = input.left(head) + input.right(tail);
  const int room = characters_ - columnLength(kept);
  if (room < 0) {
    // Not an insertion into a text that fitted: the whole text is cut.
    input = cutToLength(input, characters_);
    pos = std::min<int>(pos, int(input.size()));
  } else {
    const QString put = cutToLength(input.mid(head, input.size() - head - tail), room);
    input = input.left(head) + put + input.right(tail);
    pos = int(head + put.size());
  }
  accepted_ = input;
  return state;
}

void LengthLimit::fixup(QString& input) const {
  if (inner_) inner_->fixup(input);
  input = cutToLength(input, characters_);
}

void limitLength(QLineEdit* edit, int characters) {
  QValidator* inner = const_cast<QValidator*>(edit->validator());
  if (auto* own = qobject_cast<LengthLimit*>(inner)) {
    inner = own->inner();
    own->deleteLater();
  }
  auto* limit = new LengthLimit(characters, inner, edit);
  limit->takeText(edit->text());
  edit->setValidator(limit);
  // A text already shown is held to the limit.
  if (columnLength(edit->text()) > characters) edit->setText(cutToLength(edit->text(), characters));
}

void limitLength(QComboBox* box, int characters) { limitLength(box->lineEdit(), characters); }

int lengthLimit(const QLineEdit* edit) {
  const auto* own = qobject_cast<const LengthLimit*>(edit->validator());
  return own ? own->characters() : 0;
}
