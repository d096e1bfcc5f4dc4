#pragma once
// PreferencesWindow — the preferences window: the program, print and other settings
// and the users page. Every control is named as the setting it shows; the
// loading and the four saves are the logic's (shell/preferences.h), this
// window only lays the controls out and moves values between them and it.
// In the photo-studio edition it is the studio's variant (its caption and the
// controls it hides).

#include <QDialog>
#include <QHash>
#include <initializer_list>
#include <utility>

#include "shell/preferences.h"

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class CardTerminalTab;
class UsersRightsTab;
class UsersStore;

class PreferencesWindow : public QDialog {
  Q_OBJECT
 public:
  PreferencesWindow(Database& main, Database& prefDb, UsersStore& users, bool photoStudio, QWidget* parent = nullptr);

  // The window of the installation's edition.
  static PreferencesWindow* getInstance(Database& main, Database& prefDb, UsersStore& users, QWidget* parent);

  // The values the controls hold now, over the values loaded.
  prefs::Values values() const;
  prefs::Fonts& fonts() { return fonts_; }
  // The control of a setting by its name.
  QWidget* control(const QString& name) const;

  // The save buttons.
  bool saveProgramTab();
  void savePrintTabs();
  void saveOtherTab();
  void savePhotoTab();
  void saveAll();
  // Whether a value or a font differs from what the stores hold: changed
  // since the window opened and not saved by its tab's save or by save all.
  bool hasUnsavedChanges() const;

  QTabWidget* tabs = nullptr;
  UsersRightsTab* usersTab = nullptr;
  CardTerminalTab* cardTerminalTab = nullptr;  // not in the photo-studio edition
  QPushButton* btnSaveAll = nullptr;
  QLabel* Label57 = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void reject() override;

 private:
  // A check box of a setting, kept among the controls by its name.
  QCheckBox* addCheck(QWidget* page, const char* name, const QString& caption);
  void addChecks(QWidget* page, QVBoxLayout* layout, std::initializer_list<std::pair<const char*, QString>> boxes);
  // A tab's save button at the end of its page.
  QPushButton* addSaveRow(QWidget* page, QVBoxLayout* layout, const QString& caption);
  QWidget* buildProgramTab();
  QWidget* buildPrintTab();
  QWidget* buildOtherPrintTab();
  QWidget* buildOtherTab();
  void applyValues(const prefs::Values& values);
  void wireRules();
  void chooseFont(const QString& font);
  // The paper button: the paper dialog on the custom paper of the run.
  void choosePaper();
  void chooseInvoiceFont();
  void showSample();
  void chooseBackground();
  void chooseLogo();
  void deleteLogo();
  void showLogo();
  void fillClientConnection();
  // The values and fonts a save wrote now count as stored.
  void markSaved(prefs::Save save);
  prefs::Context context() const;

  Database& main_;
  Database& prefDb_;
  bool photo_;
  prefs::Values loaded_;
  prefs::Fonts fonts_;
  prefs::Values saved_;
  QSet<QString> unsavedFonts_;
  QHash<QString, QWidget*> controls_;
  QLabel* sample_ = nullptr;
  QLabel* logo_ = nullptr;
  QLabel* backgroundPath_ = nullptr;
  QPushButton* btnPicture_ = nullptr;
};

