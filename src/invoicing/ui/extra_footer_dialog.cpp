/*
 * Lets the user edit the extra footer of one invoice in a modal memo dialog. editExtraFooter turns
 * the stored text into its editing form, runs the dialog, and writes the result back in its stored
 * form only on OK, so after a cancel the caller's string is untouched. The check box takes another
 * path: each toggle is written through the caller's pointer and passed on as a setting, so a
 * cancel does not undo it.
 */
#include "invoicing/ui/extra_footer_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/extra_footer.h"
#include "invoicing/window_tools_texts.h"

ExtraFooterDialog::ExtraFooterDialog(const QString& text, bool* alwaysAsk, QWidget* owner)
    : QDialog(owner), alwaysAsk_(alwaysAsk) {
  setObjectName(QStringLiteral("frmExtraFooter"));
  setWindowTitle(wtext::footerCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setTabChangesFocus(true);
  // The lines read from the right, as every field of the window.
  rightToLeftText(Memo1);
  Memo1->setPlainText(text);
  layout->addWidget(buddyLabel(wtext::footerPrompt(), Memo1, this));
  layout->addWidget(Memo1, 1);
  chkAlwaysAsk = captioned(new QCheckBox(this), wtext::footerAlwaysAsk());
  // A null pointer shows an unticked box. The tick is set before the toggled signal is connected
  // below, so showing the present choice does not store it again.
  chkAlwaysAsk->setChecked(alwaysAsk_ && *alwaysAsk_);
  layout->addWidget(chkAlwaysAsk);
  const OkCancel buttons = addOkCancelRow(layout, this, wtext::okButton(), wtext::cancelButton());
  BitBtn1 = buttons.ok;
  BitBtn2 = buttons.cancel;
  connect(BitBtn1, &QPushButton::clicked, this, &ExtraFooterDialog::okClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // The owner's choice changes at once and is kept, whatever closes the dialog.
  connect(chkAlwaysAsk, &QCheckBox::toggled, this, [this](bool on) {
    if (alwaysAsk_) *alwaysAsk_ = on;
    setForm2VariableFooter(on);
  });
  resize(460, 260);
  Memo1->setFocus();
}

QString ExtraFooterDialog::text() const { return trimFooterText(Memo1->toPlainText()); }

void ExtraFooterDialog::okClick() {
  normalizeFormDigits(this);
  // The caller reads text() from the memo after exec() returns, so the cleaned text has to be back
  // in the memo before accept().
  Memo1->setPlainText(trimFooterText(Memo1->toPlainText()));
  accept();
}

bool editExtraFooter(QString& stored, bool* alwaysAsk, QWidget* owner) {
  ExtraFooterDialog dialog(footerForEditing(stored), alwaysAsk, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  stored = storedFooterText(dialog.text());
  return true;
}
