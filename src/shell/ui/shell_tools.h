#pragma once
// The main window's own tools: the preferences window with the users page,
// the reminder notes and their due check every 90 seconds, the consumables
// taken from and returned to stock, the query tool with the menu of saved
// queries, and the setup wizard. They are bound on the main window's actions
// and placed in its menus here.

#include <QObject>

class QMenu;
class QTimer;
class MainWindow;
class UsersStore;

class ShellTools : public QObject {
  Q_OBJECT
 public:
  ShellTools(MainWindow& form, UsersStore& users);
  ~ShellTools() override;

  // Binds the actions and puts them in the menus.
  void install();

  // The menu of saved queries (`mnuq`), built again from the files.
  QMenu* queriesMenu() const { return mnuq_; }
  void extractQueries();
  // Runs the saved query of number `number` in a result window.
  void runSavedQuery(int number);

  // The due check of the reminder notes (`Timer1`).
  QTimer* reminderTimer() const { return timer1_; }
  void setReminderTimer(bool on);
  // One tick: shows the first note due and not shown yet.
  void dueCheck();

  // The check of open installments due by today (`tmrChkGhest`): first after
  // `first` ms once the settings were read, then every `later` ms, while the
  // settings say so; a No to its question stops it until they are read again.
  QTimer* installmentTimer() const { return tmrChkGhest_; }
  void setInstallmentTimer(bool on);
  void setInstallmentCheckIntervals(int first, int later);
  void installmentCheck();
  // A tick of it, its failure shown.
  void installmentTick();

  void openPreferences();
  void openReminders();
  void openQueryEditor();
  void openQueryChooser();
  // The wizard, then the settings it wrote are read again. `automatic`: the
  // first run's wizard (shown while the setting says so).
  void openWizard();
  bool showWizardIfNeeded();

  // After the preferences window or the wizard: the settings read again and
  // the timers started or stopped as they say.
  void afterSettingsChanged();

 signals:
  // A wizard opened (the screenshot run closes it at once).
  void wizardShown(QWidget* wizard);

 private:
  MainWindow& form_;
  UsersStore& users_;
  QMenu* mnuq_;
  QTimer* timer1_;
  QTimer* tmrChkGhest_;
  int installmentFirstMs_ = 30 * 1000;
  int installmentLaterMs_ = 15 * 60 * 1000;
  bool dueBusy_ = false;
};
