/*
 * Lists the users and logs one in, opening a password panel for a user who has a password. Clicks
 * and Enter both lead to tryClose(), which passes the name and password to the login check and
 * turns its outcome into closing, ending the program or another try. Escape rejects the dialog
 * without setting endProgram_, so a caller has to look at the dialog's result as well.
 */
#include "shell/ui/login_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "shell/shell_texts.h"

using namespace shelltext;

LoginDialog::LoginDialog(UsersStore& store, const QString& picturesFolder, QWidget* owner)
    : QDialog(owner), store_(store), check_(store) {
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(programCaption() + QLatin1Char('-') + todayShamsi());
  setModal(true);

  // Read once, and the list is filled in the same order: row i is users_[i]. Sorting the list or
  // inserting a row would make chosen() return the wrong user.
  users_ = store_.users();
  list_ = new QListWidget(this);
  list_->setIconSize(QSize(48, 48));
  list_->setSpacing(4);
  QFont nameFont = font();
  nameFont.setPointSize(18);
  nameFont.setBold(true);
  list_->setFont(nameFont);
  // Without tracking, itemEntered comes only while a mouse button is held down.
  list_->setMouseTracking(true);
  for (const UserRow& u : users_) {
    auto* item = new QListWidgetItem(u.name, list_);
    // A photo value of 3 reads su3.bmp in the pictures folder; a null picture leaves the name
    // without an icon.
    const QPixmap picture = QPixmap::fromImage(
        UsersAdmin::readPicture(QDir(picturesFolder).filePath(QStringLiteral("su") + u.photo + QStringLiteral(".bmp"))));
    if (!picture.isNull()) item->setIcon(QIcon(picture.scaled(48, 48)));
    item->setSizeHint(QSize(360, 55));
  }
  // The first user is chosen from the start: the arrow keys choose another
  // and Enter logs in as the one chosen, as a click on the name does.
  if (!users_.isEmpty()) list_->setCurrentRow(0);
  connect(list_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
    if (!passwordPanelShown()) list_->setCurrentItem(item);
  });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { clickUser(list_->row(item)); });

  panel_ = new QWidget(this);
  auto* pl = new QVBoxLayout(panel_);
  auto* passLabel = new QLabel(panel_);
  password_ = new QLineEdit(panel_);
  password_->setEchoMode(QLineEdit::Password);
  password_->setLayoutDirection(Qt::LeftToRight);
  passLabel->setBuddy(password_);
  setCaption(passLabel, passwordLabel());
  // Enter in the box presses the window's one "وارد شدن به برنامه" button.
  auto* panelCancel = captioned(new QPushButton(panel_), loginCancel());
  // Push buttons in a dialog are auto-default, so with the focus this one would take Enter from
  // enter_.
  panelCancel->setAutoDefault(false);
  auto* pb = new QHBoxLayout;
  pb->addStretch();
  pb->addWidget(panelCancel);
  pl->addWidget(passLabel);
  pl->addWidget(password_);
  pl->addLayout(pb);
  panel_->hide();
  connect(panelCancel, &QPushButton::clicked, this, [this] {
    openPasswordPanel(false);
    list_->setFocus();
  });

  enter_ = captioned(new QPushButton(this), loginEnter());
  enter_->setDefault(true);
  auto* exit = captioned(new QPushButton(this), loginExit());
  exit->setAutoDefault(false);
  connect(enter_, &QPushButton::clicked, this, &LoginDialog::enterClicked);
  connect(exit, &QPushButton::clicked, this, &LoginDialog::exitClicked);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(enter_);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(panel_);
  layout->addLayout(buttons);
  // Three users give a height of 340; from seven on (580) the limit of 560 holds and the list
  // scrolls.
  resize(440, qMin(560, 160 + 60 * int(users_.size())));
  list_->setFocus();
}

// Asks isHidden(), since isVisible() is also false for an opened panel while the dialog itself
// isn't on screen.
bool LoginDialog::passwordPanelShown() const { return !panel_->isHidden(); }

// Null when no row is current; otherwise it points into users_, so that list must not change while
// the pointer is in use.
const UserRow* LoginDialog::chosen() const {
  const int row = list_->currentRow();
  return row >= 0 && row < users_.size() ? &users_.at(row) : nullptr;
}

// Opening leaves only the current row in sight, so a row must be chosen first; closing brings all
// rows back. The box is cleared at each opening, so nothing typed for one user is left for the
// next.
void LoginDialog::openPasswordPanel(bool open) {
  const int current = list_->currentRow();
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setHidden(open && i != current);
  panel_->setVisible(open);
  if (open) {
    password_->clear();
    password_->setFocus();
  }
}

void LoginDialog::clickUser(int row) {
  // With the panel open, a click on the name only goes back to the full list; choosing takes
  // another click.
  if (passwordPanelShown()) {
    openPasswordPanel(false);
    return;
  }
  list_->setCurrentRow(row);
  const UserRow* u = chosen();
  if (!u) return;
  if (u->hasPassword) openPasswordPanel(true);
  else tryClose();
}

void LoginDialog::enterClicked() {
  // The panel is tested first because clickUser() would close an open one instead of checking the
  // password.
  if (passwordPanelShown()) tryClose();
  else if (chosen()) clickUser(list_->currentRow());
  else check_.tryClose(QString(), false, false, QString());  // "choose the user" and stay
}

void LoginDialog::tryClose() {
  const UserRow* u = chosen();
  // With nobody chosen, the check gets an empty name and no password flag.
  const auto outcome = check_.tryClose(u ? u->name : QString(), u && u->hasPassword, passwordPanelShown(),
                                       password_->text());
  switch (outcome) {
    case LoginCheck::Outcome::LoggedIn:
      accept();
      break;
    case LoginCheck::Outcome::TooManyWrong:
      endProgram_ = true;
      reject();
      break;
    case LoginCheck::Outcome::WrongPassword:
      // Selected, so that the next typing replaces the wrong password.
      password_->selectAll();
      password_->setFocus();
      break;
    case LoginCheck::Outcome::ChooseUser:
    case LoginCheck::Outcome::UserMissing:
      break;
  }
}

void LoginDialog::exitClicked() {
  endProgram_ = true;
  reject();
}
