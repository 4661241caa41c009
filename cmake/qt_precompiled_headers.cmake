# The Qt and QCustomPlot headers are most of the compile time of a file that draws, holds a
# widget or tests one: about 7 of its 11 seconds. They are compiled once for the libraries, and
# once per folder of test programs (each program being a single file), instead of once per
# file. CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, to check that every file
# includes what it uses.

set(NELVO_QT_HEADERS <qcustomplot.h> <QtWidgets/QWidget>)
set(NELVO_QT_TEST_HEADERS ${NELVO_QT_HEADERS} <QtTest/QTest> <QtTest/QSignalSpy>)

# Compiles the Qt headers once for the files of target.
function(nelvo_precompile_qt_headers target)
  target_precompile_headers(${target} PRIVATE ${NELVO_QT_HEADERS})
endfunction()

# A library of the same Qt modules and flags reuses the headers another compiled:
# each compilation of them takes about 15 s of CPU.
function(nelvo_reuse_qt_headers target from)
  target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()

# Qt Test programs of one folder: the first compiles the headers (with Qt Test's), the
# others reuse them. They must share the folder, as Qt Test defines the folder's paths.
function(nelvo_precompile_qt_test_headers first)
  target_precompile_headers(${first} PRIVATE ${NELVO_QT_TEST_HEADERS})
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM ${first})
  endforeach()
endfunction()
