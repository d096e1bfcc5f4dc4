#include "banking/ui/entry_fields.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "banking/cheque_texts.h"
#include "books/startup_settings.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/window_helpers.h"

namespace {

// Refuses the "&" key of an edit.
class AmpersandGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("&")) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QLineEdit* entryDateEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  e->setLayoutDirection(Qt::LeftToRight);
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00-00:00:00")) + 16);
  return e;
}

AmountEdit* amountEdit(QWidget* parent) {
  auto* e = new AmountEdit(parent);
  e->setMaxDigits(15);
  e->setDecimalsFlag(startupSettings().decimalsAllowed);
  installSelectAllOnce(e);
  return e;
}

void trimWhileTyping(QLineEdit* edit, bool refuseAmpersand) {
  if (refuseAmpersand) edit->installEventFilter(new AmpersandGuard(edit));
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    QString t = text;
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    if (t != text) {
      const int caret = edit->cursorPosition() - static_cast<int>(text.size() - t.size());
      edit->setText(t);
      edit->setCursorPosition(qMax(0, caret));
    }
  });
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
    QString t = edit->text();
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    if (t != edit->text()) edit->setText(t);
  });
}

QWidget* nextInChain(const QList<QWidget*>& chain, QWidget* from, bool back) {
  const qsizetype i = chain.indexOf(from);
  if (i < 0) return chain.isEmpty() ? nullptr : chain.first();
  for (qsizetype j = back ? i - 1 : i + 1; j >= 0 && j < chain.size(); j += back ? -1 : 1)
    if (chain[j]->isEnabled() && !chain[j]->isHidden()) return chain[j];
  return nullptr;
}
