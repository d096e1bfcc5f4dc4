#pragma once
// The main window's own commands: the cash box balance (F9) and the opening
// cash, the reconnection, the about window, the calculator and the text
// editor, help in the window and in the browser, the companion programs, the
// tax-terminal plug-in, the contract document, the consumer-price switch and
// the old-style VAT switch. They are bound on the main window's actions and
// placed in its menus here.

#include <QObject>
#include <QString>

#include "shell/program_launch.h"

class MainWindow;
class QMenu;

class ShellActions : public QObject {
  Q_OBJECT
 public:
  explicit ShellActions(MainWindow& form);

  // Binds the actions (when the main window is made).
  void install();
  // Puts them in the menus, after the subsystems have put theirs: the cash
  // box's and the tax system's submenus of the accounting menu, the related
  // programs, consumer price and professional submenus of the other options,
  // the studio, update and help menus.
  void placeInMenus();

  // The folder of the companion programs' folders: the program's own folder.
  void setProgramFolder(const QString& folder) { programFolder_ = folder; }
  const QString& programFolder() const { return programFolder_; }

  void showCashBalance();
  void initialCash();
  void reconnect();
  void showAbout();
  void startDesktopTool(DesktopTool tool);
  void helpInBrowser();
  void startCompanion(CompanionProgram which);
  void runTaxPlugin();
  void openContract();
  void chooseContract();
  void switchConsumerPrice();
  void switchOldStyleVat();

  // The items of programs that are missing on this computer are disabled
  // (run before their menus show, and after every login).
  void refreshProgramItems();

 private:
  MainWindow& form_;
  QString programFolder_;
};
