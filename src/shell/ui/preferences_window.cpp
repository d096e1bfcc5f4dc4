/*
 * Shows the program's settings as a tabbed dialog and writes them back, one tab's save at a time
 * or all together. The tab builders register their input controls in controls_ under the names the
 * prefs functions use, so applyValues and values can copy settings to and from the screen by name.
 * Settings without an input control, such as the paper size, the invoice font and the background
 * path, live in loaded_, and the other fonts in fonts_. The state at the last save is kept in
 * saved_ and unsavedFonts_, and reject compares against it before closing. The constructor must
 * build the tabs, load, apply, wire the rules and take the baseline in that order.
 */
#include "shell/ui/preferences_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "books/owner_info.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "fiscal/ui/new_year_hint_window.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "invoicing/card_terminal_texts.h"
#include "printing/ui/paper_size_dialog.h"
#include "printing/ui/report_print.h"
#include "shell/app_services.h"
#include "shell/preference_texts.h"
#include "shell/ui/card_terminal_tab.h"
#include "shell/ui/users_tab.h"

namespace {

// Digits (Persian ones too, made Latin when the window saves).
const QString kDigit = QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]");

// Limits typing to at most `length` digits, with an optional minus and an optional fraction. With
// length 4 the pattern accepts "2024" but not "20245"; with decimals also "12.", "12.75" and ".5",
// the digits after the point being unlimited. The empty text has to stay acceptable, because
// QLineEdit emits editingFinished only for acceptable input and the handler that turns an empty
// field into 0 hangs on that signal. The parent owns the validator.
QValidator* digitsValidator(int length, bool sign, bool decimals, QObject* parent) {
  QString re = (sign ? QStringLiteral("-?") : QString()) + kDigit + QStringLiteral("{0,%1}").arg(length);
  if (decimals) re += QStringLiteral("([.]") + kDigit + QStringLiteral("*)?");
  return new QRegularExpressionValidator(QRegularExpression(re), parent);
}

// The one place that names the logo file: choosing, deleting and showing the logo must agree on
// it. The picked bytes are written there without conversion, so the extension says nothing about
// the picture's real format.
QString logoPath() { return dataPath(QStringLiteral("logo1.bmp")); }

// Wraps a tab page so that it scrolls when it is taller than the window. The area takes ownership
// of the page, and the tab widget then takes the area, so neither needs a parent here. Without
// widgetResizable the page would keep its own size instead of following the window's width.
QWidget* scrolled(QWidget* page) {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidget(page);
  return area;
}

}  // namespace

// Builds a new window at each call; no instance is kept or reused. The edition is read from the
// startup settings here and stays fixed for the window's life. With a null parent the caller has
// to delete the window.
PreferencesWindow* PreferencesWindow::getInstance(Database& main, Database& prefDb, UsersStore& users, QWidget* parent) {
  return new PreferencesWindow(main, prefDb, users, startupSettings().photoStudioMode, parent);
}

// Builds all tabs first, since loading and wiring look the controls up by name, and takes the
// settings afterwards. When loading throws, the failure is reported and the window still opens,
// with loaded_ empty and the controls at their built state.
PreferencesWindow::PreferencesWindow(Database& main, Database& prefDb, UsersStore& users, bool photoStudio, QWidget* parent)
    : QDialog(parent), main_(main), prefDb_(prefDb), photo_(photoStudio) {
  setObjectName(QStringLiteral("frmpref"));
  setWindowTitle(photo_ ? preftext::photoCaption() : preftext::caption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  tabs->addTab(scrolled(buildProgramTab()), preftext::programTab());
  tabs->addTab(scrolled(buildPrintTab()), preftext::printTab());
  tabs->addTab(scrolled(buildOtherPrintTab()), preftext::otherPrintTab());
  usersTab = new UsersRightsTab(users, &main_, {photo_, startupSettings().restaurantMode}, tabs);
  tabs->addTab(usersTab, preftext::usersTab());
  tabs->addTab(scrolled(buildOtherTab()), preftext::otherTab());
  // The photo-studio edition has no card terminal.
  if (!photo_) {
    // cardTerminalTab is created only in this branch. Like the users tab, it registers nothing in
    // controls_, so values() and the unsaved-changes check do not cover its fields.
    cardTerminalTab = new CardTerminalTab;
    tabs->addTab(scrolled(cardTerminalTab), cardtext::preferencesTab());
  }
  layout->addWidget(tabs, 1);

  auto* bottom = new QHBoxLayout;
  Label57 = new QLabel(preftext::saveAllReminder(), this);
  Label57->setStyleSheet(QStringLiteral("color: #a00000;"));
  btnSaveAll = captioned(new QPushButton(this), preftext::saveAllButton());
  btnClose = captioned(new QPushButton(this), preftext::closeButton());
  for (QPushButton* b : {btnSaveAll, btnClose}) b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  bottom->addWidget(Label57, 1);
  bottom->addWidget(btnSaveAll);
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);
  connect(btnSaveAll, &QPushButton::clicked, this, &PreferencesWindow::saveAll);
  connect(btnClose, &QPushButton::clicked, this, &PreferencesWindow::reject);
  // The users tab lies outside controls_, so the save-all button and its reminder would promise
  // something that does not apply there. Both come back on the other tabs. The connection is made
  // after the tabs are added, so it reacts to later changes of tab and not to the first addTab.
  connect(tabs, &QTabWidget::currentChanged, this, [this](int) {
    const bool users = tabs->currentWidget() == usersTab;
    btnSaveAll->setVisible(!users);
    Label57->setVisible(!users);
  });

  // A mnemonic inside a joined Persian word is measured narrower than it is
  // drawn: room for it, so that no caption is cut.
  for (QPushButton* b : findChildren<QPushButton*>())
    b->setMinimumWidth(b->sizeHint().width() + 2 * b->fontMetrics().averageCharWidth());

  prefs::Context ctx = context();
  try {
    prefs::Loaded loaded = prefs::load(ctx);
    loaded_ = loaded.values;
    fonts_ = loaded.fonts;
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
  }
  // The order matters. wireRules reads the checked states to set what is enabled or visible, so
  // the values must be on screen first, and its handlers, one of which asks a question, are not
  // yet connected while they are filled in.
  applyValues(loaded_);
  wireRules();
  showSample();
  showLogo();
  tabs->setCurrentIndex(0);
  resize(860, 640);
  // The baseline is read back from the controls rather than copied from loaded_. A value that a
  // control adjusts on the way in, such as a list index brought into range, would otherwise count
  // as a change the user never made.
  saved_ = values();
}

// Built anew for each load or save, so the defaults come from the startup settings as they stand
// at that moment. It holds both databases that the window was opened with.
prefs::Context PreferencesWindow::context() const {
  return prefs::Context{main_, prefDb_, prefs::runtimeDefaultsFrom(startupSettings())};
}

// Gives null for a name that no tab builder has registered. The callers here use the result
// unchecked, so a renamed control must be renamed at its lookups as well.
QWidget* PreferencesWindow::control(const QString& name) const { return controls_.value(name); }

// ---------------------------------------------------------------- tabs

QCheckBox* PreferencesWindow::addCheck(QWidget* page, const char* name, const QString& caption) {
  auto* c = captioned(new QCheckBox(page), caption);
  c->setObjectName(QLatin1String(name));
  // The object name is also the key under which the prefs functions know the value. A box whose
  // name they do not know is left as built by applyValues.
  controls_.insert(c->objectName(), c);
  return c;
}

void PreferencesWindow::addChecks(QWidget* page, QVBoxLayout* layout, std::initializer_list<std::pair<const char*, QString>> boxes) {
  for (const auto& [name, caption] : boxes) layout->addWidget(addCheck(page, name, caption));
}

// Ends a page: the stretch added below the button pushes everything above it to the top, so this
// must be the last call that adds to the layout. The button comes back unconnected, and each
// caller attaches its own save.
QPushButton* PreferencesWindow::addSaveRow(QWidget* page, QVBoxLayout* layout, const QString& caption) {
  auto* save = captioned(new QPushButton(page), caption);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save);
  layout->addLayout(row);
  layout->addStretch();
  return save;
}

// Builds the page with the invoice options, alarms, background, fonts and computer identity.
// Layouts give the widgets their final parent, which is why controls created with `page` as parent
// end up inside the group boxes. This also makes the two background radio buttons exclude each
// other within their box.
QWidget* PreferencesWindow::buildProgramTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto check = [this, page](const char* name, const QString& caption) { return addCheck(page, name, caption); };
  auto edit = [this, page](const char* name, int length, bool decimals) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QLatin1String(name));
    e->setValidator(digitsValidator(length, false, decimals, e));
    e->setMaximumWidth(90);
    controls_.insert(QLatin1String(name), e);
    // Empty once left: 0.
    connect(e, &QLineEdit::editingFinished, e, [e] {
      // Works with the validator, which lets the empty text pass. A field left blank therefore
      // reaches values() as "0" instead of as an empty string.
      if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0"));
    });
    return e;
  };

  auto* invoice = new QGroupBox(preftext::invoiceOptions(), page);
  invoice->setObjectName(QStringLiteral("pnlInvoiceOptions"));
  auto* g = new QGridLayout(invoice);
  // Read once while the page is built. Whether the two tolerance fields take a decimal point is
  // thus settled when the window opens, and ticking chkashary does not change their validators in
  // this window.
  const bool decimals = startupSettings().decimalsAllowed;
  g->addWidget(check("chkashary", preftext::decimals()), 0, 0, 1, 3);
  g->addWidget(check("chkfaknum", preftext::checkInvoiceNumbers()), 1, 0);
  g->addWidget(edit("edtdaysoffaktor", 4, false), 1, 1);
  g->addWidget(new QLabel(preftext::daysBack(), page), 1, 2);
  g->addWidget(check("chkasnad", preftext::showPersonDocuments()), 2, 0);
  g->addWidget(edit("edtasnad", 4, false), 2, 1);
  g->addWidget(new QLabel(preftext::daysBack(), page), 2, 2);
  g->addWidget(check("chksellundef", preftext::sellUnnamed()), 3, 0, 1, 3);
  g->addWidget(new QLabel(preftext::buyTolerance(), page), 4, 0);
  g->addWidget(edit("edtdifferbuy", 10, decimals), 4, 1);
  g->addWidget(new QLabel(preftext::sellTolerance(), page), 5, 0);
  g->addWidget(edit("edtdiffersell", 10, decimals), 5, 1);
  g->addWidget(check("chkv1", preftext::firstUnitOnly()), 6, 0, 1, 3);
  g->setColumnStretch(3, 1);
  layout->addWidget(invoice);

  auto* general = new QGridLayout;
  general->addWidget(check("chkmess", preftext::checkDue()), 0, 0, 1, 2);
  general->addWidget(check("chkautosave", preftext::autosave()), 1, 0, 1, 2);
  general->addWidget(check("CheckBox2", preftext::backupPassword()), 2, 0);
  auto* password = new QLineEdit(page);
  password->setObjectName(QStringLiteral("edtpasssave"));
  password->setEchoMode(QLineEdit::Password);
  password->setMaxLength(25);
  // The window runs right to left, and the password field is turned back so that the characters go
  // in from the left. wireRules keeps it enabled only while CheckBox2 is ticked.
  password->setLayoutDirection(Qt::LeftToRight);
  password->setMaximumWidth(200);
  controls_.insert(QStringLiteral("edtpasssave"), password);
  general->addWidget(password, 2, 1);
  general->setColumnStretch(2, 1);
  layout->addLayout(general);

  auto* alarms = new QGroupBox(preftext::alarmsBox(), page);
  auto* a = new QGridLayout(alarms);
  int row = 0;
  // Each row reads as a sentence: the alarm's box, a comparison sign, then the word for zero. With
  // "<=" a balance of exactly 0 is included, with "<" it is not. The names in each pair are used
  // again in wireRules, which enables the list with its box.
  for (const auto& [box, combo, caption] : {std::tuple{"chksanmj", "cmbsanmj", preftext::cashAlarm()},
                                            std::tuple{"chkbankmj", "cmbbankmj", preftext::bankAlarm()}}) {
    a->addWidget(check(box, caption), row, 0);
    auto* c = new QComboBox(page);
    c->setObjectName(QLatin1String(combo));
    c->addItems({QStringLiteral("<="), QStringLiteral("<")});
    // Comparison signs are mirrored in right-to-left text, so "<" would be drawn as ">" and the
    // choice would read as its opposite.
    c->setLayoutDirection(Qt::LeftToRight);
    controls_.insert(QLatin1String(combo), c);
    a->addWidget(c, row, 1);
    a->addWidget(new QLabel(preftext::zeroWord(), page), row, 2);
    ++row;
  }
  a->setColumnStretch(3, 1);
  layout->addWidget(alarms);

  auto* background = new QGroupBox(preftext::backgroundBox(), page);
  auto* b = new QGridLayout(background);
  auto* none = captioned(new QRadioButton(page), preftext::noBackground());
  none->setObjectName(QStringLiteral("radNoBackground"));
  auto* picture = captioned(new QRadioButton(page), preftext::pictureBackground());
  picture->setObjectName(QStringLiteral("radPicture"));
  controls_.insert(none->objectName(), none);
  controls_.insert(picture->objectName(), picture);
  // Kept as a member because wireRules enables it with the picture radio button, after the values
  // have been applied.
  btnPicture_ = captioned(new QPushButton(page), preftext::choosePictureButton());
  backgroundPath_ = new QLabel(page);
  backgroundPath_->setLayoutDirection(Qt::LeftToRight);
  b->addWidget(none, 0, 0);
  b->addWidget(picture, 1, 0);
  b->addWidget(btnPicture_, 1, 1);
  b->addWidget(backgroundPath_, 2, 0, 1, 3);
  b->setColumnStretch(2, 1);
  layout->addWidget(background);
  connect(btnPicture_, &QPushButton::clicked, this, &PreferencesWindow::chooseBackground);

  auto* fonts = new QHBoxLayout;
  auto* listFont = captioned(new QPushButton(page), preftext::listFontButton());
  auto* formsFont = captioned(new QPushButton(page), preftext::formsFontButton());
  fonts->addWidget(listFont);
  fonts->addWidget(formsFont);
  fonts->addStretch();
  layout->addLayout(fonts);
  // The text is the key into fonts_ and unsavedFonts_, and chooseFont hands it on unchanged. It
  // must match the names prefs::fontsOfSave returns, or the font would remain marked as unsaved
  // after its save.
  connect(listFont, &QPushButton::clicked, this, [this] { chooseFont(QStringLiteral("listFont")); });
  connect(formsFont, &QPushButton::clicked, this, [this] { chooseFont(QStringLiteral("formsFont")); });

  auto* client = new QHBoxLayout;
  auto* identity = captioned(new QPushButton(page), preftext::clientConnectionButton());
  auto* srv = new QLineEdit(page);
  srv->setObjectName(QStringLiteral("edtsrvpath"));
  auto* pc = new QLineEdit(page);
  pc->setObjectName(QStringLiteral("edtpcname"));
  // These two fields only display what fillClientConnection finds. They are not registered in
  // controls_, so they are neither loaded nor saved and never make the window count as changed.
  for (QLineEdit* e : {srv, pc}) {
    e->setReadOnly(true);
    e->setLayoutDirection(Qt::LeftToRight);
  }
  client->addWidget(identity);
  client->addWidget(new QLabel(preftext::serverAddress(), page));
  client->addWidget(srv);
  client->addWidget(new QLabel(preftext::computerName(), page));
  client->addWidget(pc);
  layout->addLayout(client);
  connect(identity, &QPushButton::clicked, this, &PreferencesWindow::fillClientConnection);

  QPushButton* save = addSaveRow(page, layout, preftext::saveProgramButton());
  connect(save, &QPushButton::clicked, this, [this] { saveProgramTab(); });

  // The photo-studio edition hides these controls instead of leaving them out. They stay in
  // controls_, so their loaded values are still applied and pass through values() into a save, and
  // the lookups by name keep working.
  if (photo_) {
    invoice->hide();
    controls_.value(QStringLiteral("chksellundef"))->hide();
    controls_.value(QStringLiteral("chkv1"))->hide();
  }
  return page;
}

// Builds the page for margins, copies, paper, logo, print options and the header and footer texts.
// It also creates sample_ and logo_, which showSample and showLogo use without a check, so it has
// to run before them.
QWidget* PreferencesWindow::buildPrintTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto check = [this, page](const char* name, const QString& caption) { return addCheck(page, name, caption); };
  // Margins, copies and distances: whole numbers, their absolute value once left.
  auto number = [this, page](const char* name, int length) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QLatin1String(name));
    e->setValidator(digitsValidator(length, true, false, e));
    e->setMaximumWidth(80);
    controls_.insert(QLatin1String(name), e);
    // The validator lets a minus through, and the sign is dropped only when the field is left, so
    // "-12" can be typed and becomes "12". Until then values() would still read the text with its
    // sign.
    connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(prefs::absoluteWholeNumber(e->text())); });
    return e;
  };

  auto* margins = new QGridLayout;
  margins->addWidget(new QLabel(preftext::rightMargin(), page), 0, 0);
  margins->addWidget(number("edtmargin", 9), 0, 1);
  margins->addWidget(new QLabel(preftext::leftMargin(), page), 0, 2);
  margins->addWidget(number("edtMarginLeft", 9), 0, 3);
  margins->addWidget(new QLabel(preftext::topMargin(), page), 1, 0);
  margins->addWidget(number("edttmargin", 9), 1, 1);
  margins->addWidget(new QLabel(preftext::bottomMargin(), page), 1, 2);
  margins->addWidget(number("edtbmargin", 9), 1, 3);
  margins->addWidget(new QLabel(preftext::copies(), page), 2, 0);
  auto* fixed = captioned(new QRadioButton(page), preftext::fixedCopies());
  // The fixed and variable buttons share one parent and so exclude each other. The count in edtfix
  // belongs to the fixed choice, and wireRules disables it while radvar is checked.
  fixed->setObjectName(QStringLiteral("radfix"));
  auto* variable = captioned(new QRadioButton(page), preftext::variableCopies());
  variable->setObjectName(QStringLiteral("radvar"));
  controls_.insert(fixed->objectName(), fixed);
  controls_.insert(variable->objectName(), variable);
  auto* copies = new QHBoxLayout;
  copies->addWidget(fixed);
  copies->addWidget(number("edtfix", 9));
  copies->addWidget(variable);
  margins->addLayout(copies, 2, 1, 1, 3);
  margins->setColumnStretch(4, 1);
  layout->addLayout(margins);
  // The custom paper of the run, which the print save stores as the default.
  auto* paper = captioned(new QPushButton(page), preftext::paperButton());
  paper->setObjectName(QStringLiteral("btnpg"));
  connect(paper, &QPushButton::clicked, this, guarded(this, [this] { choosePaper(); }));

  auto* font = new QHBoxLayout;
  auto* invoiceFont = captioned(new QPushButton(page), preftext::invoiceFontButton());
  sample_ = new QLabel(preftext::sampleText(), page);
  sample_->setStyleSheet(QStringLiteral("background: yellow; padding: 4px;"));
  font->addWidget(paper);
  font->addWidget(invoiceFont);
  font->addWidget(sample_, 1);
  layout->addLayout(font);
  connect(invoiceFont, &QPushButton::clicked, this, &PreferencesWindow::chooseInvoiceFont);

  auto* logo = new QGroupBox(preftext::chooseLogoButton(), page);
  auto* l = new QGridLayout(logo);
  logo_ = new QLabel(page);
  logo_->setFixedSize(120, 80);
  logo_->setFrameShape(QFrame::Box);
  // Any picture is stretched to the fixed 120 by 80 label, without keeping its proportions. A 200
  // by 200 logo looks widened here, which says nothing about how it prints.
  logo_->setScaledContents(true);
  auto* chooseLogo = captioned(new QPushButton(page), preftext::chooseLogoButton());
  auto* removeLogo = captioned(new QPushButton(page), preftext::deleteLogoButton());
  l->addWidget(logo_, 0, 0, 3, 1);
  l->addWidget(chooseLogo, 0, 1);
  l->addWidget(removeLogo, 1, 1);
  l->addWidget(new QLabel(preftext::logoLeft(), page), 0, 2);
  l->addWidget(number("edtleftspc", 9), 0, 3);
  l->addWidget(new QLabel(preftext::logoTop(), page), 1, 2);
  l->addWidget(number("edttopspc", 9), 1, 3);
  l->setColumnStretch(4, 1);
  layout->addWidget(logo);
  connect(chooseLogo, &QPushButton::clicked, this, &PreferencesWindow::chooseLogo);
  connect(removeLogo, &QPushButton::clicked, this, &PreferencesWindow::deleteLogo);

  auto* options = new QGridLayout;
  options->addWidget(check("chkprnpg", preftext::choosePaperEachPrint()), 0, 0);
  options->addWidget(check("chkwcode", preftext::printPersonCode()), 0, 1);
  options->addWidget(check("chkwtime", preftext::printTime()), 1, 0);
  options->addWidget(check("chkecmcode", preftext::printEconomicCode()), 1, 1);
  options->addWidget(check("chkprw", preftext::preview()), 2, 0);
  options->addWidget(check("chktltline", preftext::headerFrame()), 2, 1);
  options->addWidget(check("chkcolorhrd", preftext::colouredTitles()), 3, 0);
  options->addWidget(check("chkRoll", preftext::rollPaper()), 3, 1);
  options->addWidget(check("chkTotalItemInInvoice", preftext::totalItems()), 4, 0);
  options->addWidget(check("chkPrnPayment", preftext::printPayment()), 4, 1);
  options->addWidget(check("chkPrintDaraee", preftext::secondLayout()), 5, 0);
  layout->addLayout(options);

  auto* choices = new QFormLayout;
  auto* payment = new QComboBox(page);
  payment->setObjectName(QStringLiteral("cmbPaymentStyle"));
  payment->addItems({preftext::paymentSimple(), preftext::paymentPayable()});
  controls_.insert(payment->objectName(), payment);
  auto* articleCode = new QComboBox(page);
  articleCode->setObjectName(QStringLiteral("cmbArticleCodeIx"));
  articleCode->addItems({preftext::articleCodeSystem(), preftext::articleCodeBarcode(), preftext::articleCodeUser()});
  controls_.insert(articleCode->objectName(), articleCode);
  choices->addRow(preftext::paymentStyle(), payment);
  choices->addRow(preftext::articleCode(), articleCode);
  layout->addLayout(choices);

  auto* texts = new QGridLayout;
  auto* header = new QPlainTextEdit(page);
  header->setObjectName(QStringLiteral("Memo1"));
  auto* footer = new QPlainTextEdit(page);
  footer->setObjectName(QStringLiteral("Memo2"));
  controls_.insert(header->objectName(), header);
  controls_.insert(footer->objectName(), footer);
  for (QPlainTextEdit* m : {header, footer}) {
    m->setMinimumHeight(90);
    rightToLeftText(m);
  }
  texts->addWidget(new QLabel(preftext::header(), page), 0, 0);
  texts->addWidget(new QLabel(preftext::footer(), page), 0, 1);
  texts->addWidget(header, 1, 0);
  texts->addWidget(footer, 1, 1);
  auto* firstLine = new QLineEdit(page);
  firstLine->setObjectName(QStringLiteral("edtCFirstHL"));
  // Up to three digits without a sign. Unlike the number fields above, this one has no handler on
  // leaving it, so it may stay empty and values() then passes an empty text.
  firstLine->setValidator(digitsValidator(3, false, false, firstLine));
  firstLine->setMaximumWidth(60);
  controls_.insert(firstLine->objectName(), firstLine);
  auto* align = new QComboBox(page);
  align->setObjectName(QStringLiteral("cmbalign"));
  align->addItems({preftext::alignRight(), preftext::alignLeft(), preftext::alignCentre()});
  controls_.insert(align->objectName(), align);
  auto* headerFont = captioned(new QPushButton(page), preftext::headerFontButton());
  auto* footerFont = captioned(new QPushButton(page), preftext::footerFontButton());
  auto* hf = new QHBoxLayout;
  hf->addWidget(new QLabel(preftext::firstLineLarger(), page));
  hf->addWidget(firstLine);
  hf->addWidget(headerFont);
  texts->addLayout(hf, 2, 0);
  auto* ff = new QHBoxLayout;
  ff->addWidget(new QLabel(preftext::footerAlign(), page));
  ff->addWidget(align);
  ff->addWidget(footerFont);
  texts->addLayout(ff, 2, 1);
  layout->addLayout(texts);
  connect(headerFont, &QPushButton::clicked, this, [this] { chooseFont(QStringLiteral("headerFont")); });
  connect(footerFont, &QPushButton::clicked, this, [this] { chooseFont(QStringLiteral("footerFont")); });

  auto* row = new QHBoxLayout;
  auto* balanceFont = captioned(new QPushButton(page), preftext::balanceFontButton());
  auto* save = captioned(new QPushButton(page), preftext::savePrintButton());
  save->setObjectName(QStringLiteral("btnSavePrint"));
  row->addWidget(balanceFont);
  row->addStretch();
  row->addWidget(save);
  layout->addLayout(row);
  layout->addStretch();
  // The previous balance under the invoice prints in the receipt's middle-text font.
  connect(balanceFont, &QPushButton::clicked, this, [this] {
    chooseFont(QStringLiteral("middleFont"));
    savePhotoTab();
  });
  connect(save, &QPushButton::clicked, this, &PreferencesWindow::savePrintTabs);
  // Without these two buttons the photo-studio edition stores this page through the window's
  // save-all button.
  if (photo_) {
    balanceFont->hide();
    save->hide();
  }
  return page;
}

QWidget* PreferencesWindow::buildOtherPrintTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  // `length` 0: a text of the settings' table, as long as its column.
  auto text = [this, page](const char* name, int length) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QLatin1String(name));
    if (length > 0)
      e->setMaxLength(length);
    else
      limitToColumn(e, QStringLiteral("Pref_Mng"), QStringLiteral("aValue"));
    controls_.insert(QLatin1String(name), e);
    return e;
  };
  form->addRow(preftext::economicCode(), text("edtcode_economic", 25));
  form->addRow(preftext::namePrefix(), text("EdtPreName", 0));
  form->addRow(preftext::reportTitle(), text("edtReportTitle", 0));
  auto* currency = new QComboBox(page);
  currency->setObjectName(QStringLiteral("cmbcurr"));
  // Editable, so a currency other than the two offered can be typed in. That is why the box needs
  // the column's length limit just like the text fields above.
  currency->setEditable(true);
  limitToColumn(currency, QStringLiteral("Pref_Mng"), QStringLiteral("aValue"));
  currency->addItems({preftext::rial(), preftext::toman()});
  controls_.insert(currency->objectName(), currency);
  form->addRow(preftext::currency(), currency);
  layout->addLayout(form);
  addChecks(page, layout,
            {{"chkPrintInAlpha", preftext::printInWords()}, {"chkVATSeparately", preftext::vatSeparately()},
             {"chkPrnOwnerInfo", preftext::ownerInfo()}, {"chkPrnFullCustInfo", preftext::fullCustomerInfo()},
             {"chkPrintMarketer", preftext::printMarketer()}});
  // The business owner's details, offered while their block is printed.
  auto* owner = captioned(new QPushButton(page), preftext::ownerButton());
  owner->setObjectName(QStringLiteral("btnOwnerInfo"));
  auto* ownerRow = new QHBoxLayout;
  ownerRow->addWidget(owner);
  ownerRow->addStretch();
  layout->addLayout(ownerRow);
  // The box was registered by addChecks above, so the lookup must come after it. Nothing is loaded
  // yet and the box is still unticked, so the button starts hidden; applyValues ticks the box
  // later, and the toggled signal connected here then shows the button.
  auto* printOwner = qobject_cast<QCheckBox*>(control(QStringLiteral("chkPrnOwnerInfo")));
  owner->setVisible(printOwner->isChecked());
  connect(printOwner, &QCheckBox::toggled, owner, &QWidget::setVisible);
  connect(owner, &QPushButton::clicked, this, guarded(this, [] { WindowRegistry::open(kOwnerInfoWindow); }));
  QPushButton* save = addSaveRow(page, layout, preftext::savePrintButton());
  connect(save, &QPushButton::clicked, this, &PreferencesWindow::savePrintTabs);
  if (photo_) save->hide();
  return page;
}

// A page of checkboxes without rules of their own here. Two ties are made in wireRules:
// chkUpperLimit shows or hides chkNoCreditNoInvoice, and switching chkNewYearHint off asks for
// confirmation.
QWidget* PreferencesWindow::buildOtherTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  addChecks(page, layout,
            {{"chkautoupdate", preftext::autoRefresh()}, {"chkSellMore", preftext::sellMore()},
             {"chkUpperLimit", preftext::upperLimit()}, {"chkNoCreditNoInvoice", preftext::noCreditNoInvoice()},
             {"chkSecMonitor", preftext::secondMonitor()}, {"chkDistributionDiscount", preftext::distributionDiscount()},
             {"chkNewYearHint", preftext::newYearHint()}, {"chkAutoDLInstall", preftext::autoDownload()},
             {"chkOnlyGrid", preftext::onlyGrids()}});
  QPushButton* save = addSaveRow(page, layout, preftext::saveButton());
  connect(save, &QPushButton::clicked, this, &PreferencesWindow::saveOtherTab);
  return page;
}

// ---------------------------------------------------------------- values

void PreferencesWindow::applyValues(const prefs::Values& values) {
  // Walks the registered controls rather than the values, so a setting without a control is passed
  // over and a control without a setting keeps its state. The kinds of widget tested here must
  // match those in values(): a kind handled in one place only would be shown but not saved, or the
  // reverse.
  for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
    if (!values.contains(it.key())) continue;
    const QVariant v = values.value(it.key());
    QWidget* w = it.value();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      c->setChecked(v.toBool());
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      r->setChecked(v.toBool());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setText(v.toString());
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      m->setPlainText(v.toString());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // The field's format decides how a list is set. An index is clamped to the list, so in a box
      // of three entries 7 selects the last and -1 the first. A text goes into an editable box as
      // it is; in a fixed list it must match an entry, and otherwise findText gives -1 and nothing
      // is selected.
      const prefs::Field* f = prefs::findField(it.key());
      if (f && f->format == prefs::Format::Index)
        combo->setCurrentIndex(std::clamp(v.toInt(), 0, combo->count() - 1));
      else if (combo->isEditable())
        combo->setEditText(v.toString());
      else
        combo->setCurrentIndex(combo->findText(v.toString()));
    }
  }
  // The background path has no input control, only this label, so the loop above cannot reach it.
  backgroundPath_->setText(values.value(QStringLiteral("backgroundPicture")).toString());
}

prefs::Values PreferencesWindow::values() const {
  // Starts from a copy of loaded_ so that settings without a control, such as pgw, pgh and the
  // invoiceFont entries, travel with the rest. The controls then overwrite their own names, which
  // makes the screen win over what was loaded.
  prefs::Values v = loaded_;
  for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
    QWidget* w = it.value();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      v.insert(it.key(), c->isChecked());
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      v.insert(it.key(), r->isChecked());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      v.insert(it.key(), e->text());
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      v.insert(it.key(), m->toPlainText());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // For an index field the position itself is the value, so reordering the entries of such a
      // box would change the meaning of settings already stored. For the other boxes it is the
      // wording that must stay the same.
      const prefs::Field* f = prefs::findField(it.key());
      if (f && f->format == prefs::Format::Index)
        v.insert(it.key(), combo->currentIndex());
      else
        v.insert(it.key(), combo->currentText());
    }
  }
  return v;
}

// Ties controls to each other. Each rule first sets the state by hand and then connects, because
// toggled fires only on a change and would not report the state that applyValues left behind.
void PreferencesWindow::wireRules() {
  auto* password = qobject_cast<QLineEdit*>(control(QStringLiteral("edtpasssave")));
  auto* passwordBox = qobject_cast<QCheckBox*>(control(QStringLiteral("CheckBox2")));
  password->setEnabled(passwordBox->isChecked());
  connect(passwordBox, &QCheckBox::toggled, this, [this, password](bool on) {
    password->setEnabled(on);
    // The focus moves to the password only when the box is ticked in a window that is on screen.
    if (on && isVisible()) password->setFocus();
  });
  for (const auto& [box, combo] : {std::pair{"chksanmj", "cmbsanmj"}, std::pair{"chkbankmj", "cmbbankmj"}}) {
    auto* b = qobject_cast<QCheckBox*>(control(QLatin1String(box)));
    QWidget* c = control(QLatin1String(combo));
    c->setEnabled(b->isChecked());
    connect(b, &QCheckBox::toggled, c, &QWidget::setEnabled);
  }
  auto* picture = qobject_cast<QRadioButton*>(control(QStringLiteral("radPicture")));
  btnPicture_->setEnabled(picture->isChecked());
  connect(picture, &QRadioButton::toggled, btnPicture_, &QWidget::setEnabled);
  auto* variable = qobject_cast<QRadioButton*>(control(QStringLiteral("radvar")));
  QWidget* count = control(QStringLiteral("edtfix"));
  count->setEnabled(!variable->isChecked());
  connect(variable, &QRadioButton::toggled, count, [count](bool on) { count->setEnabled(!on); });
  auto* upper = qobject_cast<QCheckBox*>(control(QStringLiteral("chkUpperLimit")));
  QWidget* noCredit = control(QStringLiteral("chkNoCreditNoInvoice"));
  // The box depends on the upper limit and stays hidden in the photo-studio edition whatever the
  // limit says. Hiding does not clear it: values() still reads its state.
  noCredit->setVisible(!photo_ && upper->isChecked());
  connect(upper, &QCheckBox::toggled, noCredit, [this, noCredit](bool on) { noCredit->setVisible(!photo_ && on); });
  auto* hint = qobject_cast<QCheckBox*>(control(QStringLiteral("chkNewYearHint")));
  // Ticking the hint passes without a question; unticking has to be confirmed. If the user
  // declines, the box is ticked again with its signals blocked, so listeners are not told of this
  // correction as if it were a new choice.
  connect(hint, &QCheckBox::toggled, this, [this, hint](bool on) {
    if (on || confirmNoNewYearHint(this)) return;
    const QSignalBlocker block(hint);
    hint->setChecked(true);
  });
}

// ---------------------------------------------------------------- saves

bool PreferencesWindow::saveProgramTab() {
  try {
    // A false result means nothing is marked as saved, so the changes still count when the window
    // is closed. An exception has the same effect but is also reported.
    if (!prefs::saveProgramTab(context(), values(), fonts_)) return false;
    markSaved(prefs::Save::Program);
    return true;
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
    return false;
  }
}

// Stores both print pages, whose save buttons end here. Only values are passed: the invoice font
// is among them, but a font picked through chooseFont is not.
void PreferencesWindow::savePrintTabs() {
  try {
    prefs::savePrintTabs(context(), values());
    markSaved(prefs::Save::Print);
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
  }
}

void PreferencesWindow::saveOtherTab() {
  try {
    prefs::saveOtherTab(context(), values(), fonts_);
    markSaved(prefs::Save::Other);
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
  }
}

void PreferencesWindow::savePhotoTab() {
  try {
    prefs::savePhotoTab(context(), values(), fonts_);
    markSaved(prefs::Save::Photo);
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
  }
}

void PreferencesWindow::saveAll() {
  // Must come before values() is read, so that Persian digits typed into the fields are stored as
  // Latin ones. The markSaved calls below then read the same converted texts as their baseline.
  normalizeFormDigits(this);
  try {
    // A false result holds back only the program part, whose changes stay unsaved; the other three
    // groups are marked either way. If an exception is thrown, none of the marking is reached.
    if (prefs::saveAll(context(), values(), fonts_)) markSaved(prefs::Save::Program);
    for (prefs::Save save : {prefs::Save::Other, prefs::Save::Photo, prefs::Save::Print}) markSaved(save);
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
  }
}

// Moves the baseline forward for one save only. It copies the current values of the names that
// save covers into saved_ and clears its fonts, so a pending change that belongs to another save
// still triggers the question on closing.
void PreferencesWindow::markSaved(prefs::Save save) {
  const prefs::Values now = values();
  for (const QString& name : prefs::controlsOfSave(save))
    if (now.contains(name)) saved_.insert(name, now.value(name));
  for (const QString& font : prefs::fontsOfSave(save)) unsavedFonts_.remove(font);
}

// Values are compared by content: a field changed from 3 to 5 and back to 3 is not a change. Fonts
// are not part of values(), so they are tracked by name, and confirming the font dialog marks a
// font even if the same one was picked.
bool PreferencesWindow::hasUnsavedChanges() const { return values() != saved_ || !unsavedFonts_.isEmpty(); }

// Overrides the dialog's own reject, so Escape and the window's close button pass through here as
// well as btnClose. The base calls are qualified because a plain reject() would enter this method
// again.
void PreferencesWindow::reject() {
  // Nothing to keep: the window closes without asking.
  if (!hasUnsavedChanges()) {
    QDialog::reject();
    return;
  }
  switch (showDlg(2, windowTitle(), preftext::closeQuestion(), MB_YES | MB_NO | MB_CANCEL)) {
    case MR_YES:
      saveAll();
      QDialog::accept();
      break;
    case MR_NO:
      QDialog::reject();
      break;
    default:
      break;  // the window stays with its changes
  }
}

// ---------------------------------------------------------------- dialogs

void PreferencesWindow::chooseFont(const QString& font) {
  const FontSetting current = fonts_.fonts.value(font);
  // A stored size of zero or less cannot be given to QFont, so 9 points stand in as the dialog's
  // starting size. This alone changes nothing: the setting is replaced only when the user
  // confirms.
  QFont f(current.name, current.size > 0 ? current.size : 9);
  f.setBold(current.bold);
  f.setItalic(current.italic);
  f.setUnderline(current.underline);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, f, this);
  if (!ok) return;
  // Begins with the current setting so that whatever is not assigned below is kept. The result
  // stays in memory until a save that takes fonts_ runs.
  FontSetting s = current;
  s.name = chosen.family();
  s.size = chosen.pointSize();
  s.bold = chosen.bold();
  s.italic = chosen.italic();
  s.underline = chosen.underline();
  fonts_.fonts.insert(font, s);
  fonts_.confirmed.insert(font);
  unsavedFonts_.insert(font);
}

void PreferencesWindow::choosePaper() {
  if (!printerInstalled()) {
    fail(preftext::printCaption(), preftext::noPrinter());
    return;
  }
  // A missing or unreadable entry gives 0 through toInt, so the size dialog may start from 0 by 0.
  const PaperSize current{loaded_.value(QStringLiteral("pgw")).toInt(), loaded_.value(QStringLiteral("pgh")).toInt()};
  const std::optional<PaperSize> chosen = choosePaperSize(current, this);
  if (!chosen) return;
  // The new size goes two ways. In loaded_ it is carried by values() to the next save and counts
  // as an unsaved change; keepPaperSize gets it at once, and closing the window without saving
  // does not take that back.
  loaded_.insert(QStringLiteral("pgw"), QString::number(chosen->width));
  loaded_.insert(QStringLiteral("pgh"), QString::number(chosen->length));
  keepPaperSize(*chosen);
}

// The invoice font is held as single entries in loaded_, not in fonts_, so it travels with
// values() and is stored by a save that takes only those. Without an installed printer nothing is
// opened or changed.
void PreferencesWindow::chooseInvoiceFont() {
  if (!printerInstalled()) {
    fail(preftext::printCaption(), preftext::noPrinter());
    return;
  }
  QFont f(loaded_.value(QStringLiteral("invoiceFontName")).toString());
  const int size = loaded_.value(QStringLiteral("invoiceFontSize")).toInt();
  // With no usable stored size the font keeps Qt's default size as the starting point of the
  // dialog.
  if (size > 0) f.setPointSize(size);
  f.setBold(loaded_.value(QStringLiteral("invoiceFontBold")).toBool());
  f.setItalic(loaded_.value(QStringLiteral("invoiceFontItalic")).toBool());
  f.setUnderline(loaded_.value(QStringLiteral("invoiceFontUnderline")).toBool());
  f.setStrikeOut(loaded_.value(QStringLiteral("invoiceFontStrikeOut")).toBool());
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, f, this);
  if (!ok) return;
  loaded_.insert(QStringLiteral("invoiceFontName"), chosen.family());
  loaded_.insert(QStringLiteral("invoiceFontSize"), QString::number(chosen.pointSize()));
  loaded_.insert(QStringLiteral("invoiceFontBold"), chosen.bold());
  loaded_.insert(QStringLiteral("invoiceFontItalic"), chosen.italic());
  loaded_.insert(QStringLiteral("invoiceFontUnderline"), chosen.underline());
  loaded_.insert(QStringLiteral("invoiceFontStrikeOut"), chosen.strikeOut());
  showSample();
}

// Shows the invoice font on the yellow sample line, starting from the window's own font so that
// missing entries fall back to it. The sample is one point smaller than the setting: 12 is shown
// as 11, while a size of 1 or less leaves the window's size, since 0 is not a valid point size.
void PreferencesWindow::showSample() {
  const QString name = printFontNameSetting(loaded_.value(QStringLiteral("invoiceFontName")).toString());
  QFont f = font();
  if (!name.isEmpty()) f.setFamily(name);
  const int size = loaded_.value(QStringLiteral("invoiceFontSize")).toInt();
  if (size > 1) f.setPointSize(size - 1);
  f.setBold(loaded_.value(QStringLiteral("invoiceFontBold")).toBool());
  f.setItalic(loaded_.value(QStringLiteral("invoiceFontItalic")).toBool());
  f.setUnderline(loaded_.value(QStringLiteral("invoiceFontUnderline")).toBool());
  f.setStrikeOut(loaded_.value(QStringLiteral("invoiceFontStrikeOut")).toBool());
  sample_->setFont(f);
}

// Keeps only the path; the picture is neither opened nor copied here. Since the path goes into
// loaded_, it counts as an unsaved change and waits for a save. The radio button's caption serves
// as the dialog title, and its mnemonic mark is removed for that.
void PreferencesWindow::chooseBackground() {
  const QString file =
      chooseOpenFile(this, preftext::pictureBackground().remove(QLatin1Char('&')), preftext::pictureFilter());
  if (file.isEmpty()) return;
  loaded_.insert(QStringLiteral("backgroundPicture"), file);
  backgroundPath_->setText(file);
}

// Replaces the logo at once, independently of the save buttons and of the question on closing. The
// picked file is read completely, within kLogoFileBytes, before the stored one is opened for
// writing, so an unreadable choice leaves the current logo in place.
void PreferencesWindow::chooseLogo() {
  const QString file = chooseOpenFile(this, preftext::chooseLogoButton(), preftext::logoFilter());
  if (file.isEmpty()) return;
  QByteArray picture;
  try {
    picture = readPickedFile(file, kLogoFileBytes);
  } catch (const AppError& e) {
    fail(windowTitle(), preftext::logoCopyFailed() + QStringLiteral("\r\n") + e.text());
    return;
  }
  JudgedSaveFile out(logoPath());
  // The steps run in this order and stop at the first failure, so a failed write is never
  // committed. Success is reported only after commit.
  if (!out.open(QIODevice::WriteOnly) || out.write(picture) < 0 || !out.commit()) {
    fail(windowTitle(), preftext::logoCopyFailed());
    return;
  }
  showLogo();
  inform(windowTitle(), preftext::logoChanged());
}

void PreferencesWindow::deleteLogo() {
  // Tells a logo that is not there, which only earns a warning, from one that cannot be removed.
  // Like choosing a logo, deleting takes effect immediately.
  if (!QFileInfo::exists(logoPath())) {
    warn(windowTitle(), preftext::noLogo());
    return;
  }
  if (!QFile::remove(logoPath())) {
    fail(windowTitle(), preftext::pictureError() + QFile(logoPath()).errorString());
    return;
  }
  showLogo();
  inform(windowTitle(), preftext::logoDeleted());
}

// Reads the stored file again rather than using the picture just picked, so the label shows what
// is really on disk after a change. The same size limit applies as when a logo is chosen.
void PreferencesWindow::showLogo() {
  logo_->setPixmap(QPixmap::fromImage(readJudgedPicture(logoPath(), kLogoFileBytes)));
}

// Fills the two read-only fields on request. They are found by object name because they are not in
// controls_. Without a computer name neither field is touched, even if an address is known.
void PreferencesWindow::fillClientConnection() {
  const prefs::ComputerIdentity id = prefs::computerIdentity();
  if (id.name.isEmpty()) {
    inform(windowTitle(), preftext::noComputerName());
    return;
  }
  findChild<QLineEdit*>(QStringLiteral("edtsrvpath"))->setText(id.address);
  findChild<QLineEdit*>(QStringLiteral("edtpcname"))->setText(id.name);
}
