// The test program of the windows on a small screen: the offscreen platform given one screen
// of HALVANE_SCREEN (WIDTHxHEIGHT, 1024x600 unless told), so that the windows are placed and
// sized as on a chart-table laptop.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  QByteArray screen = qgetenv("HALVANE_SCREEN");
  if (screen.isEmpty()) screen = "1024x600";
  const QList<QByteArray> sides = screen.split('x');
  const QByteArray width = sides.value(0, "1024"), height = sides.value(1, "600");
  QTemporaryDir folder;
  const QString config = folder.path() + "/screen.json";
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 2;
  file.write("{\"screens\": [{\"name\": \"chart-table\", \"x\": 0, \"y\": 0, \"width\": " + width +
             ", \"height\": " + height +
             ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
             "\"dpr\": 1}]}\n");
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QDir::toNativeSeparators(config).toUtf8());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
