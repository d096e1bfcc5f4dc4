// The partial search of the goods and persons lists ([form2] `jozi` and
// `partialPerson` of the program's ini file) is one setting with two readers:
// the list's search box popup ticks it, the invoice window searches by it.
// Whatever text the file holds, both read it alike.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "invoicing/invoice_settings.h"
#include "printing/ui/list_window.h"
#include "support/temp_data_folder.h"
#include "support/ui/widget_test_helper.h"

namespace {

// A list with the search box item of the goods list or the persons list.
class PartialSearchList : public ListWindow {
 public:
  explicit PartialSearchList(const QString& iniKey) : ListWindow({QStringLiteral("anbar")}, Remember::Nothing) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchBox());
    layout->addWidget(view());
    addSearchBoxOption(QStringLiteral("جستجوي جزيي"), iniKey);
  }

 protected:
  void reload() override {}
};

// Opens the search box's popup as a right click does and gives whether its
// item is ticked; the popup is closed without a choice.
bool popupTicked(PartialSearchList& list) {
  bool ticked = false;
  bool shown = false;
  onNextModal([&](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    shown = true;
    ticked = menu->actions().first()->isChecked();
    menu->close();
  });
  QWidget* box = list.searchBox();
  const QPoint at = box->rect().center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
  QApplication::sendEvent(box, &click);
  EXPECT_TRUE(shown);
  return ticked;
}

struct StoredFlag {
  const char* text;  // nullptr: no key at all
  bool on;
};

TEST(PartialSearchSetting, TheListsAndTheInvoiceWindowReadEveryStoredTextAlike) {
  // "1" and "0" are what the program writes; the rest a hand-edited file may hold.
  const StoredFlag cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"00", false}, {" 0 ", false},
                              {"0x0", false}, {"2", true},  {"yes", true}, {"", true}};
  for (const char* key : {"jozi", "partialPerson"}) {
    for (const StoredFlag& c : cases) {
      SCOPED_TRACE(std::string(key) + " = " + (c.text ? c.text : "(none)"));
      TempDataFolder folder;
      if (c.text) IniFile::write(programIniPath(), QStringLiteral("form2"), QLatin1String(key), QString::fromUtf8(c.text));
      const InvoiceWindowPrefs invoice = loadInvoiceWindowPrefs(InvoiceKind::Sale);
      const bool invoiceReads = QLatin1String(key) == QLatin1String("jozi") ? invoice.partialArticleSearch
                                                                             : invoice.partialPersonSearch;
      PartialSearchList list{QLatin1String(key)};
      list.show();
      EXPECT_EQ(invoiceReads, c.on);
      EXPECT_EQ(popupTicked(list), c.on);
    }
  }
}

TEST(PartialSearchSetting, ThePopupWritesWhatTheInvoiceWindowReads) {
  TempDataFolder folder;
  IniFile::write(programIniPath(), QStringLiteral("form2"), QStringLiteral("jozi"), QStringLiteral("00"));
  PartialSearchList list{QStringLiteral("jozi")};
  list.show();
  // Off as read; choosing the item by keys turns it on, and both readers follow.
  onNextModal([](QWidget* popup) {
    ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
  });
  QWidget* box = list.searchBox();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &click);
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("form2"), QStringLiteral("jozi")), QStringLiteral("1"));
  EXPECT_TRUE(loadInvoiceWindowPrefs(InvoiceKind::Sale).partialArticleSearch);
  EXPECT_TRUE(popupTicked(list));
}

}  // namespace
