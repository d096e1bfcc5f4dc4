# Precompiled headers: most of a compile is spent reading the same Qt,
# GoogleTest and standard headers again. Each kind of target gets one
# precompiled header of those it uses most, compiled once by the first target
# of that kind and reused by every later one (their flags agree: same build
# type, -fPIC and Qt module macros; a macro one of them adds, such as
# QT_PRINTSUPPORT_LIB or DAFTAR_TEST_WIDGETS, appears in none of these
# headers, so GCC accepts the header; CMake adds -Winvalid-pch, so a header
# that GCC refuses is reported rather than silently read as text again):
#
#   daftar_precompiled_headers(<target> <kind>)
#
# with <kind> one of LOGIC (logic libraries: Qt Core, Gui and Sql, no widget),
# UI (window libraries and programs), TEST (logic test programs: LOGIC and
# GoogleTest) and TEST_UI (window test programs: UI, GoogleTest and QtTest).
# The headers only speed up the compile: every file still includes what it
# uses, and -DDAFTAR_PRECOMPILED_HEADERS=OFF builds without them.

option(DAFTAR_PRECOMPILED_HEADERS "Precompile the Qt, GoogleTest and standard headers" ON)

set(DAFTAR_PCH_STD <algorithm> <cmath> <functional> <memory> <optional> <stdexcept> <utility> <vector>)
set(DAFTAR_PCH_LOGIC ${DAFTAR_PCH_STD}
    <QAbstractTableModel> <QColor> <QDate> <QDir> <QFile> <QFileInfo> <QFont> <QHash> <QList> <QObject>
    <QRegularExpression> <QSet> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString> <QStringList>
    <QVariant>)
set(DAFTAR_PCH_UI ${DAFTAR_PCH_LOGIC}
    <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QEvent> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QItemSelectionModel> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea>
    <QMdiSubWindow> <QMenu> <QPlainTextEdit> <QPointer> <QPushButton> <QStackedWidget> <QTableView>
    <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
set(DAFTAR_PCH_TEST ${DAFTAR_PCH_LOGIC} <QTemporaryDir> <gtest/gtest.h>)
set(DAFTAR_PCH_TEST_UI ${DAFTAR_PCH_UI} <QTemporaryDir> <QTest> <gtest/gtest.h>)

function(daftar_precompiled_headers target kind)
  if(NOT DAFTAR_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY DAFTAR_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${DAFTAR_PCH_${kind}})
    set_property(GLOBAL PROPERTY DAFTAR_PCH_OWNER_${kind} ${target})
  endif()
endfunction()
