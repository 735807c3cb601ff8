// The test program of the windows and the serial adapter: one QApplication for every test,
// on the offscreen platform unless told otherwise, so the tests never need a display (also
// when ctest lists them at build time).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
